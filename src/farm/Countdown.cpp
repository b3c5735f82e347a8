#include "farm/Countdown.h"

#include "service/Time.h"

#include "kit/foundation/DateFormat.h"

#include <chrono>

namespace countdown {

namespace {

// Minutes and seconds with a leading zero below 10.
std::string twoDigits(long value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

std::optional<long> secondsUntil(const std::string& localDateTime) {
    const auto now = kit::parseDate(Time::getTime(), kDateTimePattern);
    const auto target = kit::parseDate(localDateTime, kDateTimePattern);
    if (!now || !target) return std::nullopt;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(*target - *now).count());
}

std::string localDateTime(long long epochSeconds) {
    return kit::formatDate(kit::TimePoint{} + std::chrono::seconds(epochSeconds), kDateTimePattern);
}

std::string hoursMinutesSeconds(long seconds) {
    return std::to_string(seconds / 3600) + "小时" + twoDigits(seconds / 60 % 60) + "分" + twoDigits(seconds % 60) + "秒";
}

}  // namespace countdown
