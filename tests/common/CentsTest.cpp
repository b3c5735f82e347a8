// Money in cents: what the service's prices and maxima read as, and how amounts are written.
#include "common/Cents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts and numbers both read to cents, rounded half up: "12.345" gives 1235. A text reads only
// its leading number, after leading spaces, so " -3.05元" gives -305 and "7abc" gives 700.
// Non-numbers, and a 20-digit value too large to hold, read as 0.
TEST(Cents, ReadsServiceValuesExactly) {
    struct Case {
        kit::Json value;
        std::int64_t cents;
    };
    const Case cases[] = {
        {"100.00", 10000}, {"12.5", 1250},   {12.5, 1250},       {"0.1", 10},       {0.29, 29},
        {"12.345", 1235},  {"12.344", 1234}, {" -3.05元", -305}, {"7abc", 700},     {300, 30000},
        {"abc", 0},        {nullptr, 0},     {kit::Json::object(), 0}, {true, 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Cents::of(c.value).value(), c.cents);
    }
}

// exactly reports "no amount" as nullopt, while of reads the same inputs as 0. "10000000000.00"
// reads as kLimit and one cent more is no amount, so kLimit is 1,000,000,000,000 cents.
TEST(Cents, AnAmountCentsCannotHoldIsNoAmount) {
    constexpr std::int64_t limit = Cents::kLimit;
    struct Case {
        kit::Json value;
        std::optional<std::int64_t> exactly;  // nothing: no amount
        std::int64_t of;                      // what of() reads: 0 where there is no amount
    };
    const Case cases[] = {
        {"12.50", 1250, 1250},
        {-3, -300, -300},
        {".5", 50, 50},
        {"10000000000.00", limit, limit},
        {1e10, limit, limit},
        {"10000000000.01", std::nullopt, 0},
        {9e15, std::nullopt, 0},
        {9'000'000'000'000'000LL, std::nullopt, 0},
        {1e308, std::nullopt, 0},
        {-1e308, std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {nullptr, std::nullopt, 0},
        {kit::Json::array(), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const auto exactly = Cents::exactly(c.value);
        EXPECT_EQ(exactly.has_value(), c.exactly.has_value());
        if (exactly && c.exactly) {
            EXPECT_EQ(exactly->value(), *c.exactly);
        }
        EXPECT_EQ(Cents::of(c.value).value(), c.of);
    }
}

TEST(Cents, ReadsTheWholeNumberItsExponentIncluded) {
    constexpr std::int64_t limit = Cents::kLimit;
    struct Case {
        kit::Json value;
        std::optional<std::int64_t> cents;  // nothing: no amount, or none that cents hold
    };
    const Case cases[] = {
        // Written with an exponent, as a text or a number.
        {"1e3", 100000},
        {1e3, 100000},
        {"1.5e2", 15000},
        {"1E2", 10000},
        {"-2e1", -2000},
        {"+5e-1", 50},
        {".5e1", 500},
        {"1e2元", 10000},
        // Half up on the digits as written, after the point has moved.
        {"1.2345e1", 1235},
        {"1.2344e1", 1234},
        {"5e-3", 1},
        {"4.9e-3", 0},
        {"1e-400", 0},
        {"1e-99999999999999999999", 0},
        {"1.005", 101},
        {1.005, 101},
        // An exponent without digits is not part of the number.
        {"1e", 100},
        {"2E+", 200},
        // A text's leading number, as the service writes amounts with their unit.
        {"12.5abc", 1250},
        // Up to the limit and no further.
        {"1e10", limit},
        {"-1e10", -limit},
        {"1.00000000001e10", std::nullopt},
        {"1e308", std::nullopt},
        {1e308, std::nullopt},
        {-1e308, std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        // No amount at all.
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"e5", std::nullopt},
        {".e1", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const auto& c : cases) {
        // A text is traced as written, without the quotes dump would add.
        SCOPED_TRACE(c.value.is_string() ? c.value.get<std::string>() : c.value.dump());
        const auto exactly = Cents::exactly(c.value);
        EXPECT_EQ(exactly.has_value(), c.cents.has_value());
        if (exactly && c.cents) {
            EXPECT_EQ(exactly->value(), *c.cents);
        }
        // of falls back to 0 wherever exactly has no amount.
        EXPECT_EQ(Cents::of(c.value).value(), c.cents.value_or(0));
    }
}

// The largest price times the largest 32-bit count is far beyond 64 bits, so the product is held
// at the 64-bit maximum, or its negation for a negative count.
TEST(Cents, HugeOrderTotalsStayAtTheLargestAmount) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Cents price = Cents::of("10000000000.00");  // the largest price read
    EXPECT_EQ((price * std::numeric_limits<std::int32_t>::max()).value(), most);
    EXPECT_EQ((price * -3'000'000'000LL).value(), -most);
    EXPECT_EQ((price * -3'000'000'000LL).fixed2(), "-92233720368547758.07");
    EXPECT_EQ((Cents(1250) * 3).value(), 3750);
}

// Sums, differences and products at the ends of 64 bits: each stays at the largest amount of its
// sign, never wraps, never lands on the lowest 64-bit value (which has no negation).
TEST(Cents, ExtremeSumsDifferencesAndProductsStayAtTheLargestAmountOfTheirSign) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t count = std::numeric_limits<std::int32_t>::max();  // the largest count read
    const Cents price = Cents::of("10000000000.00"), lowPrice = Cents::of("-10000000000.00");
    // top and bottom are the largest amounts of each sign. bottom is one above the lowest 64-bit
    // value.
    const Cents top(most), bottom(-most);
    struct Case {
        const char* what;
        Cents result;
        std::int64_t cents;
    };
    const Case cases[] = {
        {"largest price × largest count", price * count, most},
        {"largest price × -largest count", price * -count, -most},
        {"lowest price × largest count", lowPrice * count, -most},
        {"lowest price × -largest count", lowPrice * -count, most},
        {"three lowest line totals", lowPrice * count + lowPrice * count + lowPrice * count, -most},
        {"held + held", top + top, most},
        {"held + 1", top + Cents(1), most},
        {"-held + -held", bottom + bottom, -most},
        {"-held + -1 (the lowest 64-bit value)", bottom + Cents(-1), -most},
        {"held + -held", top + bottom, 0},
        {"-held - largest price", bottom - price, -most},
        {"-held - held", bottom - top, -most},
        {"held - -held", top - bottom, most},
        {"0 - -held", Cents() - bottom, most},
        {"held - held", top - top, 0},
        {"lowest 64-bit value × -1", Cents(lowest) * -1, most},
        {"lowest 64-bit value + 0", Cents(lowest) + Cents(), -most},
        {"lowest 64-bit value - 1", Cents(lowest) - Cents(1), -most},
        {"0 - lowest 64-bit value", Cents() - Cents(lowest), most},
        {"ordinary sum", Cents(1250) + Cents(-305), 945},
        {"ordinary difference", Cents(1250) - Cents(2000), -750},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.value(), c.cents) << c.what;

    struct Written {
        std::int64_t cents;
        const char* fixed2;
        const char* plain;
    };
    // The lowest 64-bit value itself still writes with its own last digit, .08. lowest + 8 ends in
    // .00, which plain writes without a fraction.
    const Written written[] = {
        {most, "92233720368547758.07", "92233720368547758.07"},
        {-most, "-92233720368547758.07", "-92233720368547758.07"},
        {lowest, "-92233720368547758.08", "-92233720368547758.08"},
        {lowest + 8, "-92233720368547758.00", "-92233720368547758"},
    };
    for (const auto& w : written) {
        EXPECT_EQ(Cents(w.cents).fixed2(), w.fixed2) << w.cents;
        EXPECT_EQ(Cents(w.cents).plain(), w.plain) << w.cents;
    }
}

// A total of several parts is exact until it is read, then held once: its sign is the sign of the
// true total, and the order of the parts does not change it.
TEST(Cents, ATotalOfManyPartsKeepsTheSignOfItsTrueValueInAnyOrder) {
    // "ends on the largest amount" proves kMost is the 64-bit maximum: 1e12 × 9,223,372 +
    // 36,854,775,807 = 9,223,372,036,854,775,807.
    constexpr std::int64_t most = Cents::kMost;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t count = std::numeric_limits<std::int32_t>::max();  // the largest count read
    const std::int64_t price = Cents::of("10000000000.00").value();          // the largest price read
    using Part = std::pair<std::int64_t, std::int64_t>;                      // cents × count
    struct Case {
        const char* what;
        std::vector<Part> parts;
        std::int64_t total;
    };
    // "passes the largest and ends inside" shows the running total is not held while adding: 1e12
    // × 9,223,373 goes past kMost, yet subtracting one price lands inside at 9,223,372e12.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"ordinary lines", {{1250, 3}, {550, 2}, {-305, 1}}, 4545},
        {"two largest lines and a lowest one", {{price, count}, {price, count}, {-price, count}}, most},
        {"the same and one lowest price more", {{price, count}, {price, count}, {-price, count}, {-price, 1}}, most},
        {"three lowest lines", {{-price, count}, {-price, count}, {-price, count}}, -most},
        {"two lowest lines and a largest one", {{-price, count}, {-price, count}, {price, count}}, -most},
        {"lines that cancel", {{price, count}, {-price, count}, {price, 1}}, price},
        {"ends on the largest amount", {{price, 9'223'372}, {36'854'775'807, 1}}, most},
        {"ends one past the largest amount", {{price, 9'223'372}, {36'854'775'808, 1}}, most},
        {"ends on the lowest amount", {{-price, 9'223'372}, {-36'854'775'807, 1}}, -most},
        {"ends one past the lowest amount", {{-price, 9'223'372}, {-36'854'775'808, 1}}, -most},
        {"passes the largest and ends inside", {{price, 9'223'373}, {-price, 1}}, 9'223'372'000'000'000'000},
        {"passes 128 bits and comes back to 0",
         {{lowest, lowest}, {lowest, lowest}, {lowest, lowest}, {lowest, lowest}, {lowest, most}, {lowest, most},
          {lowest, most}, {lowest, most}, {lowest, 1}, {lowest, 1}, {lowest, 1}, {lowest, 1}},
         0},
        {"ends on minus 2^128",
         {{lowest, most}, {lowest, most}, {lowest, most}, {lowest, most}, {lowest, 1}, {lowest, 1}, {lowest, 1},
          {lowest, 1}},
         -most},
        {"a subtracted lowest 64-bit value", {{lowest, -1}}, most},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every rotation of the parts, forwards and backwards.
        for (const bool reversed : {false, true}) {
            std::vector<Part> parts = c.parts;
            if (reversed) std::reverse(parts.begin(), parts.end());
            // Taking max with 1 runs the empty case once.
            for (std::size_t turn = 0; turn < std::max<std::size_t>(parts.size(), 1); ++turn) {
                CentsTotal total;
                for (const auto& [cents, times] : parts) total.add(Cents(cents), times);
                EXPECT_EQ(total.held().value(), c.total) << "turn " << turn << (reversed ? " reversed" : "");
                // Rotating by one part each turn tries every starting part. An empty list rotates
                // by 0.
                std::rotate(parts.begin(), parts.begin() + (parts.empty() ? 0 : 1), parts.end());
            }
        }
    }
    CentsTotal difference;
    // add returns the total itself, so calls chain. price × count − price − (−kMost) is far above
    // kMost and is held there.
    difference.add(Cents(price), count).subtract(Cents(price)).subtract(Cents(-most));
    EXPECT_EQ(difference.held().value(), most);
}

TEST(Cents, WritesTwoDecimalsOrPlain) {
    struct Case {
        std::int64_t cents;
        const char* fixed2;
        const char* plain;
    };
    const Case cases[] = {{0, "0.00", "0"},       {5, "0.05", "0.05"},   {1250, "12.50", "12.5"},
                          {28000, "280.00", "280"}, {-305, "-3.05", "-3.05"}, {9999, "99.99", "99.99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cents(c.cents).fixed2(), c.fixed2);
        EXPECT_EQ(Cents(c.cents).plain(), c.plain);
    }
}

}  // namespace
