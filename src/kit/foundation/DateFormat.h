#pragma once
// Dates in the local time zone, read from the main run loop's clock.
#include "kit/foundation/Clock.h"

#include <string>

namespace kit {

// Formats `t` in the local time zone with a pattern of the platform's date-format letters:
// yyyy MM dd HH mm ss (and literal text around them), e.g. "yyyy-MM-dd HH:mm:ss".
std::string formatDate(TimePoint t, const std::string& pattern);
// Parses a local date-time in such a pattern; nullopt when it does not match.
std::optional<TimePoint> parseDate(const std::string& text, const std::string& pattern);
// formatDate(RunLoop::main().now(), pattern).
std::string formatNow(const std::string& pattern);

// The calendar split of the whole seconds from `from` to `to`: days, hours, minutes, seconds,
// each carrying the sign of the difference.
struct DateComponents {
    long day = 0, hour = 0, minute = 0, second = 0;
};
DateComponents dateDifference(TimePoint from, TimePoint to);

}  // namespace kit
