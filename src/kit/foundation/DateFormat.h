#pragma once
// Dates in the local time zone, read from the main run loop's clock.
//
// The local zone is the process's (the TZ environment variable, else the system's); a change of TZ
// takes effect at the next call. Patterns use the platform's date-format letters:
//   yyyy  year (four digits at least; "y" the same unpadded, "yy" the last two digits)
//   MM    month 01-12        M  1-12
//   dd    day 01-31          d  1-31
//   HH    hour 00-23         H  0-23
//   mm    minute 00-59       m  0-59
//   ss    second 00-59       s  0-59
//   SSS   fraction of a second, as many digits as letters
// Anything else is literal text; text in single quotes is literal too ('' is a quote).
#include "kit/foundation/Clock.h"

#include <optional>
#include <string>

namespace kit {

// Formats `t` in the local time zone with a pattern of the platform's date-format letters:
// yyyy MM dd HH mm ss (and literal text around them), e.g. "yyyy-MM-dd HH:mm:ss".
std::string formatDate(TimePoint t, const std::string& pattern);
// Parses a local date-time in such a pattern; nullopt when it does not match. The whole text must
// match; numeric fields accept their digits with or without padding ("2024-1-5" for
// "yyyy-MM-dd"); out-of-range fields (month 13, 31 February, 24:00) do not match, nor does a moment
// the clock cannot hold (it counts nanoseconds: from September 1677 to April 2262). Missing
// fields default to 1970-01-01 00:00:00.
std::optional<TimePoint> parseDate(const std::string& text, const std::string& pattern);
// The moment of a local date and time, e.g. localDateTime(2024, 5, 20, 23, 59). Fields out of their
// range carry over (day 32 is the next month's first); a wall-clock time that a daylight-saving
// change skips is moved on by the gap, as the platform does. A moment beyond what the clock holds
// is the nearest one it holds.
TimePoint localDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// formatDate(RunLoop::main().now(), pattern).
std::string formatNow(const std::string& pattern);

// The calendar split of the whole seconds from `from` to `to`: days, hours, minutes, seconds,
// each carrying the sign of the difference.
//
// Both times are first cut to whole seconds. Days are calendar days of the local zone (a day
// added to a local date-time keeps its wall-clock time, so a day across a daylight-saving change
// is 23 or 25 hours); the rest, less than a day, is split into hours, minutes and seconds.
// Days are not split further into months or years.
struct DateComponents {
    long day = 0, hour = 0, minute = 0, second = 0;
};
DateComponents dateDifference(TimePoint from, TimePoint to);

}  // namespace kit
