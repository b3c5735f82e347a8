#pragma once
// The orchard's countdowns (the care countdown of the tree panel, the ripeness countdown of the
// friends' trees): whole seconds of local time from now to a target, shown in hours, minutes and
// seconds. The hour figure counts every hour left, whole days included (1 day 2 hours shows 26),
// so a target a day or more away never looks reached.
#include "kit/foundation/Clock.h"

#include <optional>
#include <string>

namespace countdown {

// The pattern of the countdowns' date-times: "yyyy-MM-dd HH:mm:ss".
inline constexpr const char* kDateTimePattern = "yyyy-MM-dd HH:mm:ss";

// Seconds from now (Time::getTime) to a local date-time in kDateTimePattern; negative once it has
// passed; nullopt when the text is not such a date-time.
std::optional<long> secondsUntil(const std::string& localDateTime);
// The moment `epochSeconds` after 1970-01-01 00:00 UTC as a local date-time in kDateTimePattern; one
// beyond what the clock holds (some centuries on) as the farthest it holds, one before 1970 as 1970.
std::string localDateTime(long long epochSeconds);
// "H小时MM分SS秒": the hours in full, minutes and seconds with a leading zero below 10.
std::string hoursMinutesSeconds(long seconds);

}  // namespace countdown
