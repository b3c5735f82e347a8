/*
 * Tests date formatting, parsing and differences in the local time zone. A zone is set by
 * ScopedTimeZone for the length of a block, and the current time comes from the fixture's settable
 * clock_. formatNow reads the run loop's clock, so advancing RunLoop::main() moves "now" as well.
 * Shanghai is used as a fixed UTC+8 zone, and an EST5EDT rule string covers daylight saving
 * without zone data. Times are 64-bit nanosecond counts, which bounds what can be formatted and
 * parsed to roughly 292 years either side of 1970.
 */
#include "FoundationFixture.h"

#include "kit/foundation/DateFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::test {
namespace {

using namespace std::chrono_literals;

// The FoundationTest base supplies clock_ and the main run loop used by formatNow.
class DateFormatTest : public FoundationTest {};

TEST_F(DateFormatTest, FormatsPatternsInTheLocalZone) {
    // UTC+8, so the 23:08 UTC moment below is 07:08 the next local day.
    ScopedTimeZone zone(shanghaiZone());
    // 2024-03-05 07:08:09.123456 in Shanghai is 2024-03-04 23:08:09.123456 UTC.
    const TimePoint t = utc(2024, 3, 4, 23, 8, 9) + std::chrono::microseconds(123456);
    const std::vector<std::pair<std::string, std::string>> table = {
        {"yyyy-MM-dd", "2024-03-05"},
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {"yyyyMMddHHmmss", "20240305070809"},
        {"HH:mm", "07:08"},
        {"y-M-d H:m:s", "2024-3-5 7:8:9"},
        {"yy/MM/dd", "24/03/05"},
        {"dd.MM.yyyy", "05.03.2024"},
        {"yyyy年MM月dd日", "2024年03月05日"},
        {"yyyy-MM-dd'T'HH:mm:ss", "2024-03-05T07:08:09"},
        {"'It''s' HH 'o''clock'", "It's 07 o'clock"},
        {"ss.SSS", "09.123"},
        {"ss.S", "09.1"},
        {"'no fields'", "no fields"},
        {" -:/,", " -:/,"},
        {"", ""},
    };
    // Each failure is labelled with its pattern, since the table runs inside one test.
    for (const auto& [pattern, expected] : table) EXPECT_EQ(formatDate(t, pattern), expected) << pattern;
}

TEST_F(DateFormatTest, TheTimeZoneEnvironmentIsHonoured) {
    const TimePoint t = utc(2024, 3, 4, 23, 8, 9);
    {
        // Each block sets one zone, and it ends with the block, so the zones never overlap.
        ScopedTimeZone zone("UTC");
        EXPECT_EQ(formatDate(t, "yyyy-MM-dd HH:mm:ss"), "2024-03-04 23:08:09");
    }
    {
        ScopedTimeZone zone(shanghaiZone());
        EXPECT_EQ(formatDate(t, "yyyy-MM-dd HH:mm:ss"), "2024-03-05 07:08:09");
    }
    {
        // This moment falls before the spring change, so the offset is five hours: 23:08 UTC is
        // 18:08 local.
        ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");  // a rule: no zone data needed
        EXPECT_EQ(formatDate(t, "yyyy-MM-dd HH:mm:ss"), "2024-03-04 18:08:09");
    }
}

TEST_F(DateFormatTest, ARequestAt2359AndOneAt0001CarryDifferentDates) {
    ScopedTimeZone zone(shanghaiZone());
    // 23:59 and 00:01 Shanghai time: the same UTC date (15:59 and 16:01), different local dates.
    clock_->set(utc(2024, 3, 5, 15, 59, 0));
    const std::string before = formatNow("yyyy-MM-dd");
    EXPECT_EQ(formatNow("yyyy-MM-dd HH:mm:ss"), "2024-03-05 23:59:00");
    // Advancing the run loop by 120 seconds moves the clock that formatNow reads: 23:59 becomes
    // 00:01 on the next local day.
    RunLoop::main().advance(120.0);
    const std::string after = formatNow("yyyy-MM-dd");
    EXPECT_EQ(formatNow("yyyy-MM-dd HH:mm:ss"), "2024-03-06 00:01:00");
    EXPECT_EQ(before, "2024-03-05");
    EXPECT_EQ(after, "2024-03-06");
    EXPECT_NE(before, after);
}

TEST_F(DateFormatTest, FormatNowReadsTheRunLoopClock) {
    ScopedTimeZone zone("UTC");
    clock_->set(utc(2030, 12, 31, 23, 59, 59) + 999ms);
    // The 999 ms are dropped because the pattern has no fraction field.
    EXPECT_EQ(formatNow("yyyy-MM-dd HH:mm:ss"), "2030-12-31 23:59:59");  // cut, not rounded
    // One more millisecond reaches the next whole second, which also starts a new year.
    RunLoop::main().advance(0.001);
    EXPECT_EQ(formatNow("yyyy-MM-dd HH:mm:ss"), "2031-01-01 00:00:00");
}

TEST_F(DateFormatTest, TimesBefore1970) {
    ScopedTimeZone zone("UTC");
    // Times before 1970 round down: one millisecond before 1970 is second 59 with 999 ms, not a
    // rounded value.
    EXPECT_EQ(formatDate(TimePoint{} - 1s, "yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
    EXPECT_EQ(formatDate(TimePoint{} - 1ms, "yyyy-MM-dd HH:mm:ss.SSS"), "1969-12-31 23:59:59.999");
    EXPECT_EQ(parseDate("1969-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss"), TimePoint{} - 1s);
}

TEST_F(DateFormatTest, MomentsBeyondTheClockStayAtItsEnds) {
    ScopedTimeZone zone("UTC");
    // Calendar values beyond the 64-bit range are held at the ends of the clock, so they format as
    // the first or last year it can hold.
    EXPECT_GT(localDateTime(9999, 12, 31), utc(2262, 4, 10));
    EXPECT_EQ(formatDate(localDateTime(9999, 12, 31), "yyyy"), "2262");
    EXPECT_LT(localDateTime(1, 1, 1), utc(1677, 9, 22));
    EXPECT_EQ(formatDate(localDateTime(1, 1, 1), "yyyy"), "1677");
}

TEST_F(DateFormatTest, ParsesWhatItFormats) {
    ScopedTimeZone zone(shanghaiZone());
    const TimePoint t = utc(2024, 2, 29, 16, 30, 5);  // 2024-03-01 00:30:05 in Shanghai
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss", "dd/MM/yyyy H:m:s", "yyyy-MM-dd'T'HH:mm:ss"}) {
        // Each pattern, including the unpadded H:m:s one, must parse its own output back to the
        // same instant.
        auto back = parseDate(formatDate(t, pattern), pattern);
        ASSERT_TRUE(back) << pattern;
        EXPECT_EQ(*back, t) << pattern;
    }
    EXPECT_EQ(parseDate("2024-03-01", "yyyy-MM-dd"), utc(2024, 2, 29, 16));
    // SSS is read as milliseconds, so ".250" adds 250 ms to the whole-second result.
    EXPECT_EQ(parseDate("09.250", "ss.SSS"), parseDate("09", "ss").value() + 250ms);
}

TEST_F(DateFormatTest, ParseTable) {
    ScopedTimeZone zone("UTC");
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<TimePoint> expected;
    };
    // Rejected rows cover out-of-range month, day, hour, minute and second fields; leap days in
    // years that have none (such as a century year not divisible by 400); wrong separators;
    // trailing or missing text; and a leading sign. An empty text with an empty pattern gives the
    // 1970 epoch. The clock's last instant lies within second 16 of the final minute listed, so
    // that whole second parses but ".9" past it does not.
    const std::vector<Case> cases = {
        {"2024-03-05 07:08:09", "yyyy-MM-dd HH:mm:ss", utc(2024, 3, 5, 7, 8, 9)},
        {"2024-1-5", "yyyy-MM-dd", utc(2024, 1, 5)},  // padding optional
        {"2024-02-29", "yyyy-MM-dd", utc(2024, 2, 29)},
        {"2000-02-29", "yyyy-MM-dd", utc(2000, 2, 29)},
        {"20240305", "yyyyMMdd", utc(2024, 3, 5)},
        {"07:08", "HH:mm", utc(1970, 1, 1, 7, 8)},  // missing fields: 1970-01-01
        {"2024年03月05日", "yyyy年MM月dd日", utc(2024, 3, 5)},
        {"2024-03-05T01:02:03", "yyyy-MM-dd'T'HH:mm:ss", utc(2024, 3, 5, 1, 2, 3)},
        {"2024-13-01", "yyyy-MM-dd", std::nullopt},
        {"2024-00-10", "yyyy-MM-dd", std::nullopt},
        {"2024-02-30", "yyyy-MM-dd", std::nullopt},
        {"2023-02-29", "yyyy-MM-dd", std::nullopt},
        {"1900-02-29", "yyyy-MM-dd", std::nullopt},
        {"2024-04-31", "yyyy-MM-dd", std::nullopt},
        {"2024-03-05 24:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2024-03-05 23:60:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2024-03-05 23:59:60", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2024/03/05", "yyyy-MM-dd", std::nullopt},
        {"2024-03-05x", "yyyy-MM-dd", std::nullopt},
        {"2024-03-", "yyyy-MM-dd", std::nullopt},
        {"abc", "yyyy-MM-dd", std::nullopt},
        {"", "yyyy-MM-dd", std::nullopt},
        {"-2024-03-05", "yyyy-MM-dd", std::nullopt},
        {"2024-03-05", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"", "", utc(1970, 1, 1)},
        // The clock counts nanoseconds in 64 bits: later or earlier moments do not match.
        {"2262-04-10 23:59:59", "yyyy-MM-dd HH:mm:ss", utc(2262, 4, 10, 23, 59, 59)},
        {"1677-09-22", "yyyy-MM-dd", utc(1677, 9, 22)},
        {"2262-04-11 23:47:16", "yyyy-MM-dd HH:mm:ss", utc(2262, 4, 11, 23, 47, 16)},  // the last second
        {"2262-04-11 23:47:16.9", "yyyy-MM-dd HH:mm:ss.S", std::nullopt},
        {"2262-04-11 23:47:17", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2262-04-12", "yyyy-MM-dd", std::nullopt},
        {"4048-05-06 07:08:09", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"9999-12-31", "yyyy-MM-dd", std::nullopt},
        {"1677-09-20", "yyyy-MM-dd", std::nullopt},
        {"0001-01-01", "yyyy-MM-dd", std::nullopt},
    };
    // Each failure is labelled with both the text and the pattern.
    for (const auto& c : cases) EXPECT_EQ(parseDate(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

TEST_F(DateFormatTest, ParsingHonoursTheTimeZone) {
    std::optional<TimePoint> inUtc, inShanghai;
    {
        ScopedTimeZone zone("UTC");
        inUtc = parseDate("2024-03-05 00:00:00", "yyyy-MM-dd HH:mm:ss");
    }
    {
        ScopedTimeZone zone(shanghaiZone());
        // The same wall-clock text is parsed under UTC and under UTC+8.
        inShanghai = parseDate("2024-03-05 00:00:00", "yyyy-MM-dd HH:mm:ss");
    }
    ASSERT_TRUE(inUtc && inShanghai);
    // The same wall time in UTC+8 is an instant eight hours earlier than in UTC.
    EXPECT_EQ(*inUtc - *inShanghai, 8h);
}

TEST_F(DateFormatTest, TwoDigitYearsLandNearThePresent) {
    ScopedTimeZone zone("UTC");
    // The two-digit year window follows the clock: with now in 2025, "45" still lands in this
    // century and "46" in the one before.
    clock_->set(utc(2025, 6, 1));
    EXPECT_EQ(parseDate("24-03-05", "yy-MM-dd"), utc(2024, 3, 5));
    EXPECT_EQ(parseDate("45-03-05", "yy-MM-dd"), utc(2045, 3, 5));
    EXPECT_EQ(parseDate("46-03-05", "yy-MM-dd"), utc(1946, 3, 5));
}

TEST_F(DateFormatTest, DateDifferenceSplitsIntoDaysHoursMinutesSeconds) {
    ScopedTimeZone zone(shanghaiZone());
    const TimePoint from = utc(2024, 3, 5, 2, 0, 0);
    // Checks all four fields of one difference measured from the fixed start.
    auto check = [&](TimePoint to, long d, long h, long m, long s) {
        DateComponents c = dateDifference(from, to);
        EXPECT_EQ(c.day, d);
        EXPECT_EQ(c.hour, h);
        EXPECT_EQ(c.minute, m);
        EXPECT_EQ(c.second, s);
    };
    check(from, 0, 0, 0, 0);
    check(from + 1s, 0, 0, 0, 1);
    check(from + 3h + 4min + 5s, 0, 3, 4, 5);
    check(from + 23h + 59min + 59s, 0, 23, 59, 59);
    check(from + 24h, 1, 0, 0, 0);
    check(from + 24h + 1h + 1min + 1s, 1, 1, 1, 1);
    // Larger spans stay in days; nothing is carried into months.
    check(from + 40 * 24h + 5h, 40, 5, 0, 0);  // days are not split into months
    // Negative: every component carries the sign.
    check(from - 1s, 0, 0, 0, -1);
    check(from - (24h + 1h + 1min + 1s), -1, -1, -1, -1);
    check(from - (2h + 30min), 0, -2, -30, 0);
}

TEST_F(DateFormatTest, DateDifferenceUsesWholeSeconds) {
    ScopedTimeZone zone("UTC");
    const TimePoint base = utc(2024, 3, 5);
    // 0.9 s and 2.1 s are whole seconds 0 and 2 apart.
    DateComponents c = dateDifference(base + 900ms, base + 2100ms);
    EXPECT_EQ(c.second, 2);
    c = dateDifference(base + 100ms, base + 900ms);
    EXPECT_EQ(c.second, 0);
}

TEST_F(DateFormatTest, DateDifferenceCountsCalendarDaysAcrossDaylightSaving) {
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");  // clocks go forward on 2024-03-10
    const TimePoint from = *parseDate("2024-03-09 12:00:00", "yyyy-MM-dd HH:mm:ss");
    const TimePoint to = *parseDate("2024-03-10 12:00:00", "yyyy-MM-dd HH:mm:ss");
    // Only 23 hours pass across the forward change, yet the difference counts one calendar day and
    // zero hours.
    EXPECT_EQ(to - from, 23h);
    DateComponents c = dateDifference(from, to);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 0);
    c = dateDifference(to, from);
    EXPECT_EQ(c.day, -1);
    EXPECT_EQ(c.hour, 0);
    // A local time the change skips still parses, moved on by the gap.
    EXPECT_TRUE(parseDate("2024-03-10 02:30:00", "yyyy-MM-dd HH:mm:ss"));
}

TEST_F(DateFormatTest, CountdownAsTheScreensComputeIt) {
    // Now and target as "yyyy-MM-dd HH:mm:ss" texts parsed back, then split.
    ScopedTimeZone zone(shanghaiZone());
    // 15:59:30.7 UTC is 23:59:30.7 local. formatNow drops the 0.7, so now parses back as 23:59:30.
    // From there to 01:02:03 two calendar days later is 1 day, 1 h, 2 min and 33 s.
    clock_->set(utc(2024, 3, 5, 15, 59, 30) + 700ms);
    const std::string pattern = "yyyy-MM-dd HH:mm:ss";
    auto now = parseDate(formatNow(pattern), pattern);
    auto target = parseDate("2024-03-07 01:02:03", pattern);
    ASSERT_TRUE(now && target);
    DateComponents c = dateDifference(*now, *target);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 1);
    EXPECT_EQ(c.minute, 2);
    EXPECT_EQ(c.second, 33);
}

}  // namespace
}  // namespace kit::test
