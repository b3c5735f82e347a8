// Money in cents: what the service's prices and maxima read as, and how amounts are written.
#include "common/Cents.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(Cents, ReadsServiceValuesExactly) {
    struct Case {
        kit::Json value;
        std::int64_t cents;
    };
    const Case cases[] = {
        {"100.00", 10000}, {"12.5", 1250},   {12.5, 1250},       {"0.1", 10},       {0.29, 29},
        {"12.345", 1235},  {"12.344", 1234}, {" -3.05元", -305}, {"7abc", 700},     {300, 30000},
        {"abc", 0},        {nullptr, 0},     {kit::Json::object(), 0}, {true, 0},
        {"99999999999999999999", 1'000'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Cents::of(c.value).value(), c.cents);
    }
}

TEST(Cents, AnAmountCentsCannotHoldIsNoAmount) {
    constexpr std::int64_t limit = Cents::kLimit;
    struct Case {
        kit::Json value;
        std::optional<std::int64_t> exactly;  // nothing: no amount
        std::int64_t of;                      // what of() reads, never 0 for a huge number
    };
    const Case cases[] = {
        {"12.50", 1250, 1250},
        {-3, -300, -300},
        {".5", 50, 50},
        {"10000000000.00", limit, limit},
        {1e10, limit, limit},
        {"10000000000.01", std::nullopt, limit},
        {9e15, std::nullopt, limit},
        {9'000'000'000'000'000LL, std::nullopt, limit},
        {1e308, std::nullopt, limit},
        {-1e308, std::nullopt, -limit},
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

TEST(Cents, HugeOrderTotalsStayAtTheLargestAmount) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Cents price = Cents::of("99999999999999999999");
    EXPECT_EQ((price * std::numeric_limits<std::int32_t>::max()).value(), most);
    EXPECT_EQ((price * -3'000'000'000LL).value(), -most);
    EXPECT_EQ((price * -3'000'000'000LL).fixed2(), "-92233720368547758.07");
    EXPECT_EQ((Cents(1250) * 3).value(), 3750);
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
