#include "kit/foundation/DateFormat.h"

#include "kit/foundation/RunLoop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kit {
namespace {

// One piece of a pattern: a run of one field letter, or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string text;
};

bool isFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'S';
}

std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    auto literal = [&](const std::string& s) {
        if (s.empty()) return;
        if (!tokens.empty() && tokens.back().letter == 0) tokens.back().text += s;
        else tokens.push_back(Token{0, 0, s});
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {  // '' is a quote
                literal("'");
                i += 2;
                continue;
            }
            std::string quoted;
            std::size_t j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        quoted += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                quoted += pattern[j];
            }
            literal(quoted);
            i = j < pattern.size() ? j + 1 : j;
            continue;
        }
        if (isFieldLetter(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        literal(std::string(1, c));
        ++i;
    }
    return tokens;
}

std::string padded(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

std::time_t wholeSeconds(TimePoint t) {
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

// The whole seconds the clock holds (it counts nanoseconds in 64 bits: from 1677 to 2262).
constexpr std::time_t kEarliest = std::chrono::ceil<std::chrono::seconds>(Duration::min()).count();
constexpr std::time_t kLatest = std::chrono::floor<std::chrono::seconds>(Duration::max()).count();

// A moment beyond what the clock holds is the nearest one it holds.
TimePoint fromTimeT(std::time_t t) {
    return TimePoint{} + std::chrono::seconds(std::clamp(t, kEarliest, kLatest));
}

bool localTime(std::time_t t, std::tm& out) {
    ::tzset();  // so that a TZ set since the last call counts
    return ::localtime_r(&t, &out) != nullptr;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The local date-time `t` moved by `days` calendar days (same wall-clock time).
std::time_t addDays(std::time_t t, long days) {
    std::tm tm{};
    if (!localTime(t, tm)) return t + days * 86400;
    tm.tm_mday += static_cast<int>(days);
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The seconds since 1970 of a local date-time; fields out of their range carry over.
std::time_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    ::tzset();
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace

std::string formatDate(TimePoint t, const std::string& pattern) {
    const std::time_t secs = wholeSeconds(t);
    std::tm tm{};
    if (!localTime(secs, tm)) return {};
    const auto fraction = t - fromTimeT(secs);  // in [0, 1 s)
    std::string out;
    for (const Token& token : tokenize(pattern)) {
        const int n = token.count;
        switch (token.letter) {
        case 0: out += token.text; break;
        case 'y': {
            long long year = tm.tm_year + 1900LL;
            out += n == 2 ? padded(((year % 100) + 100) % 100, 2) : padded(year, n);
            break;
        }
        case 'M': out += padded(tm.tm_mon + 1, n); break;
        case 'd': out += padded(tm.tm_mday, n); break;
        case 'H': out += padded(tm.tm_hour, n); break;
        case 'm': out += padded(tm.tm_min, n); break;
        case 's': out += padded(tm.tm_sec, n); break;
        case 'S': {
            // The first n digits of the fraction (cut, not rounded).
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(fraction).count();
            std::string digits = padded(ns, 9);
            digits.resize(static_cast<std::size_t>(n), '0');
            out += digits;
            break;
        }
        }
    }
    return out;
}

std::optional<TimePoint> parseDate(const std::string& text, const std::string& pattern) {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    long long nanos = 0;
    std::size_t pos = 0;
    for (const Token& token : tokenize(pattern)) {
        if (token.letter == 0) {
            if (text.compare(pos, token.text.size(), token.text) != 0) return std::nullopt;
            pos += token.text.size();
            continue;
        }
        // Digits: up to the field's natural width (4 for a year, the letter count for a
        // fraction, 2 otherwise), at least one.
        std::size_t maxDigits = token.letter == 'S' ? static_cast<std::size_t>(token.count)
                                : token.letter == 'y' ? (token.count == 2 ? 2 : std::max(4, token.count))
                                                      : static_cast<std::size_t>(std::max(2, token.count));
        std::size_t start = pos;
        long long value = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        const std::size_t digits = pos - start;
        if (digits == 0) return std::nullopt;
        switch (token.letter) {
        case 'y':
            if (token.count == 2 && digits <= 2) {
                // Two-digit years: the century that puts the year within 80 years before and 20
                // after the present, as the platform does.
                std::tm now{};
                int current = localTime(wholeSeconds(RunLoop::main().now()), now) ? now.tm_year + 1900 : 2000;
                int candidate = static_cast<int>((current / 100) * 100 + value);
                if (candidate > current + 20) candidate -= 100;
                else if (candidate <= current - 80) candidate += 100;
                year = candidate;
            } else {
                year = static_cast<int>(value);
            }
            break;
        case 'M': month = static_cast<int>(value); break;
        case 'd': day = static_cast<int>(value); break;
        case 'H': hour = static_cast<int>(value); break;
        case 'm': minute = static_cast<int>(value); break;
        case 's': second = static_cast<int>(value); break;
        case 'S': {
            nanos = value;
            for (std::size_t k = digits; k < 9; ++k) nanos *= 10;
            break;
        }
        }
    }
    if (pos != text.size()) return std::nullopt;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The fields are checked above, so the conversion cannot fail (a time_t of 64 bits); what the
    // clock cannot hold does not match.
    const std::time_t t = localSeconds(year, month, day, hour, minute, second);
    if (t < kEarliest || t > kLatest) return std::nullopt;
    const TimePoint whole = fromTimeT(t);
    const auto fraction = std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(nanos));
    if (t > 0 && TimePoint::max() - whole < fraction) return std::nullopt;  // past the last second's end
    return whole + fraction;
}

TimePoint localDateTime(int year, int month, int day, int hour, int minute, int second) {
    return fromTimeT(localSeconds(year, month, day, hour, minute, second));
}

std::string formatNow(const std::string& pattern) { return formatDate(RunLoop::main().now(), pattern); }

DateComponents dateDifference(TimePoint from, TimePoint to) {
    const std::time_t a = wholeSeconds(from);
    const std::time_t b = wholeSeconds(to);
    DateComponents out;
    if (a == b) return out;
    const long sign = b > a ? 1 : -1;
    auto passes = [&](std::time_t t) { return sign > 0 ? t > b : t < b; };
    // Whole calendar days from `a` towards `b`: start from the 24-hour estimate and correct it
    // for days that are not 24 hours long.
    long days = static_cast<long>((b - a) / 86400) * sign;
    while (days > 0 && passes(addDays(a, sign * days))) --days;
    while (!passes(addDays(a, sign * (days + 1)))) ++days;
    const std::time_t rest = b - addDays(a, sign * days);
    out.day = sign * days;
    out.hour = static_cast<long>(rest / 3600);
    out.minute = static_cast<long>((rest % 3600) / 60);
    out.second = static_cast<long>(rest % 60);
    return out;
}

}  // namespace kit
