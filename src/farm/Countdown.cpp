#include "farm/Countdown.h"

#include "service/Time.h"

#include "kit/foundation/DateFormat.h"

#include <algorithm>
#include <chrono>

namespace countdown {

namespace {

// Minutes and seconds with a leading zero below 10.
std::string twoDigits(long value) {
    std::string text = std::to_string(value);
    if (value <= 9) text.insert(text.begin(), '0');
    return text;
}

}  // namespace

std::optional<long> secondsUntil(const std::string& localDateTime) {
    const auto now = kit::parseDate(Time::getTime(), kDateTimePattern);
    const auto target = kit::parseDate(localDateTime, kDateTimePattern);
    if (!now || !target) return std::nullopt;
    using std::chrono::floor, std::chrono::seconds;
    return static_cast<long>(floor<seconds>(target->time_since_epoch()).count() -
                             floor<seconds>(now->time_since_epoch()).count());
}

std::string localDateTime(long long epochSeconds) {
    // A clock moment holds a few centuries from 1970 on: an earlier moment is taken as 1970 (passed
    // all the same), a later one as the farthest the clock holds, rather than overflowing.
    constexpr long long limit = std::chrono::floor<std::chrono::seconds>(kit::TimePoint::duration::max()).count();
    return kit::formatDate(kit::TimePoint{} + std::chrono::seconds(std::clamp(epochSeconds, 0LL, limit)),
                           kDateTimePattern);
}

std::string hoursMinutesSeconds(long seconds) {
    return std::to_string(seconds / 3600) + "小时" + twoDigits(seconds / 60 % 60) + "分" + twoDigits(seconds % 60) + "秒";
}

}  // namespace countdown
