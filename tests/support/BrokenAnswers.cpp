/*
 * Builds the table of named broken shapes, each a function that takes the good answer and returns
 * the broken one. A few helpers do the work: mapLeaves rewrites every scalar of a parsed body,
 * dropMembers removes object members by kind, numbers and rawLeaves build on mapLeaves, and fixed
 * ignores the good answer. The table is built on the first call to brokenShapes; brokenShape and
 * shapeFrom read it.
 */
#include "support/BrokenAnswers.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <regex>
#include <stdexcept>

namespace support {
namespace {

using nlohmann::json;

// The answer's body as JSON; discarded (null) when it is none.
json parsed(const Answer& answer) { return json::parse(answer.body, nullptr, false); }

bool isNumericText(const json& value) {
    // Optional spaces around an optional minus, digits and an optional fraction: " -12.5 "
    // matches, while "1e3" and "+1" do not.
    static const std::regex number(R"(\s*-?\d+(\.\d+)?\s*)");
    return value.is_string() && std::regex_match(value.get_ref<const std::string&>(), number);
}

// Every scalar (and null) of `value`, at any depth, replaced by what `leaf` makes of it.
json mapLeaves(const json& value, const std::function<json(const json&)>& leaf) {
    // Object keys are never passed to leaf, only values.
    if (!value.is_structured()) return leaf(value);
    // For example, {"a":[1,"x"]} with a leaf that always returns true gives {"a":[true,true]}.
    json out = value.is_object() ? json::object() : json::array();
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (value.is_object())
            out[it.key()] = mapLeaves(*it, leaf);
        else
            out.push_back(mapLeaves(*it, leaf));
    }
    return out;
}

// Every object at any depth without the members `drop` picks.
json dropMembers(const json& value, bool structured) {
    // For example, {"status":1,"result":{"id":"7"}} gives {"result":{}} when structured is false
    // and {"status":1} when it is true.
    if (!value.is_structured()) return value;
    json out = value.is_object() ? json::object() : json::array();
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Array elements are always kept and walked into; an object member is kept only when its
        // kind differs from structured.
        if (!value.is_object()) {
            out.push_back(dropMembers(*it, structured));
        } else if (it->is_structured() != structured) {
            out[it.key()] = dropMembers(*it, structured);
        }
    }
    return out;
}

// The answer with a JSON body made from the good answer's body.
std::function<Answer(Answer)> body(std::function<json(const json&)> make) {
    return [make = std::move(make)](Answer answer) {
        // The body is parsed from the answer as it stands at the moment of each call.
        answer.body = make(parsed(answer)).dump();
        return answer;
    };
}

// The answer with a fixed body, status and type.
std::function<Answer(Answer)> fixed(std::string text, int status = 200, std::string type = "application/json") {
    // The good answer is ignored; fields not named here, such as headers, take their defaults.
    return [=](Answer) { return Answer{.status = status, .contentType = type, .body = text}; };
}

// Numbers and texts of digits replaced: numbers by `number`, texts by `text`.
std::function<Answer(Answer)> numbers(json number, std::string text) {
    return body([=](const json& good) {
        return mapLeaves(good, [&](const json& leaf) {
            if (leaf.is_number()) return number;
            // Only texts that isNumericText accepts become `text`; other texts stay as they were.
            if (isNumericText(leaf)) return json(text);
            return leaf;
        });
    });
}

// Texts (and numbers, as services send either) replaced by raw bytes written into the body as they
// are, which may make it anything but JSON.
std::function<Answer(Answer)> rawLeaves(std::string bytes, bool texts, bool numbers) {
    return [=](Answer answer) {
        const std::string mark = "\x01MARK\x01";
        const json marked = mapLeaves(parsed(answer), [&](const json& leaf) {
            return (texts && leaf.is_string()) || (numbers && leaf.is_number()) ? json(mark) : leaf;
        });
        // dump escapes the mark's control characters, and json(mark).dump() escapes them the same
        // way inside quotes. The search therefore finds each replaced leaf, quotes included, and
        // the bytes go in unquoted and unescaped: a number leaf with "NaN" gives {"a":NaN}.
        std::string text = marked.dump();
        const std::string quoted = json(mark).dump();
        // The search resumes after the inserted bytes, so bytes that contain the quoted mark are
        // not replaced again.
        for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + bytes.size()))
            text.replace(at, quoted.size(), bytes);
        answer.body = text;
        return answer;
    };
}

std::string longText() {
    // The size counts bytes, and each piece holds multibyte characters, so the text ends at or
    // just past 64 KiB.
    std::string text;
    while (text.size() < 64 * 1024) text += "长文本long-text ";
    return text;
}

std::string everyByte() {
    std::string bytes;
    // 512 bytes: every value from 0 to 255, twice over.
    for (int i = 0; i < 512; ++i) bytes += static_cast<char>(i % 256);
    return bytes;
}

const char* const kHtml = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                          "<body><h1>Bad Gateway</h1><script>alert(1)</script></body></html>";

std::vector<BrokenShape> makeShapes() {
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    // long_texts passes a string that is already dumped as JSON, so that body stays JSON. The
    // invalid_utf8 bytes carry their own quotes and sit where a string would. fails is true only
    // for the shapes that end in a non-2xx status, a cut connection or a stall.
    return {
        {"null", false, fixed("null")},
        {"empty_array", false, fixed("[]")},
        {"empty_object", false, fixed("{}")},
        {"bare_number", false, fixed("42")},
        {"bare_string", false, fixed(R"("ok")")},
        {"empty_body", false, fixed("")},
        {"scalars_dropped", false, body([](const json& good) { return dropMembers(good, false); })},
        {"structures_dropped", false, body([](const json& good) { return dropMembers(good, true); })},
        {"leaves_as_objects", false,
         body([](const json& good) { return mapLeaves(good, [](const json&) { return json::object({{"k", "v"}}); }); })},
        {"leaves_as_arrays", false,
         body([](const json& good) { return mapLeaves(good, [](const json&) { return json::array({1, "2"}); }); })},
        {"leaves_as_booleans", false, body([](const json& good) { return mapLeaves(good, [](const json&) { return json(true); }); })},
        {"members_as_arrays", false, body([](const json& good) {
             // A body that is neither object nor array becomes {}; in an array, each element is
             // replaced.
             json out = good.is_structured() ? good : json::object();
             for (auto& member : out) member = json::array();
             return out;
         })},
        {"huge_numbers", false, numbers(int64Max, "99999999999999999999999")},
        {"huge_floats", false, numbers(1.7e308, "1e308")},
        {"negative_numbers", false, numbers(int64Min, "-9223372036854775809")},
        {"nan_texts", false, numbers("NaN", "NaN")},
        {"nan_literals", false, rawLeaves("NaN", false, true)},
        {"long_texts", false, rawLeaves(json(longText()).dump(), true, false)},
        {"invalid_utf8", false, rawLeaves("\"\xff\xfe bad \xc3\x28 \xed\xa0\x80 \xf4\x90\x80\x80\"", true, false)},
        {"binary_body", false, fixed(everyByte(), 200, "application/octet-stream")},
        {"html_200", false, fixed(kHtml, 200, "text/html")},
        {"html_500", true, fixed(kHtml, 500, "text/html")},
        {"redirect_302", true,
         [](Answer) {
             return Answer{.status = 302, .contentType = "text/html", .body = kHtml, .headers = {{"Location", "/moved"}}};
         }},
        {"reset_mid_body", true,
         [](Answer answer) {
             // A body under two bytes is swapped for a small JSON answer, so that half of it is
             // still something.
             if (answer.body.size() < 2) answer.body = R"({"status":1,"result":{}})";
             // For example, a 24-byte body announces 24 bytes and sends 12.
             answer.cutAfter = answer.body.size() / 2;
             return answer;
         }},
        {"stall", true,
         [](Answer answer) {
             answer.stall = kStall;
             return answer;
         }},
    };
}

}  // namespace

const std::vector<BrokenShape>& brokenShapes() {
    // A function-local static: built once, with initialisation that is safe across threads.
    static const std::vector<BrokenShape> shapes = makeShapes();
    return shapes;
}

const BrokenShape& brokenShape(const std::string& name) {
    // Linear search by name; the first shape with that name wins.
    for (const auto& shape : brokenShapes())
        if (shape.name == name) return shape;
    throw std::out_of_range("no broken shape called " + name);
}

LoopbackService::Shape shapeFrom(const BrokenShape& shape) {
    // The request is ignored, and apply is copied into the shaper.
    return [apply = shape.apply](const RecordedRequest&, Answer answer) { return apply(std::move(answer)); };
}

}  // namespace support
