// Money in cents: what the service's prices and maxima read as, and how amounts are written.
#include "common/Cents.h"

#include <gtest/gtest.h>

#include <limits>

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
