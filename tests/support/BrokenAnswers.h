#pragma once
// Broken answers: the shapes an answer of the web service can take when something is wrong on the
// service's side or on the way. Each shape is made from the answer the service would have given
// (so "every number huge" keeps the answer's structure), and the loopback service can give every
// answer in one shape:
//
//   service.shapeAnswers(support::shapeFrom(support::brokenShape("html_500")));
//
// tests/roads walks every road of the application under each shape (docs/hostile-answers.md).
#include "support/LoopbackService.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace support {

struct BrokenShape {
    std::string name;  // letters, digits and '_' (it names test cases)
    // Whether the client sees a failed request (transport error, time-out, status outside 2xx)
    // rather than a 2xx answer it reads.
    bool fails;
    std::function<Answer(Answer)> apply;
};

// The RequestTimeout a test sets while answers are broken, so that the stalled shape fails fast,
// and how long the stalled shape holds an answer back (well past that time-out).
inline constexpr const char* kShortRequestTimeout = "0.5";
inline constexpr std::chrono::milliseconds kStall{3000};

// null, [], {}, a bare number, a bare string, an empty body; members dropped or of the wrong type;
// huge, negative and "NaN" numbers; 64 KiB texts; non-UTF-8 bytes; HTML with 200, 500 and 302; a
// reset in the middle of the body; an answer held back past the time-out.
const std::vector<BrokenShape>& brokenShapes();
// The shape of that name; throws std::out_of_range for an unknown one.
const BrokenShape& brokenShape(const std::string& name);
// The shape as a whole service's answer shaper (LoopbackService::shapeAnswers).
LoopbackService::Shape shapeFrom(const BrokenShape& shape);

}  // namespace support
