// Wallet amounts: how a text or a service value is read, and exact products and comparisons at any
// length.
#include "centre/ExactAmount.h"
#include "common/Cents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(ExactAmountTest, ATextIsReadByItsLeadingDecimalNumber) {
    struct Case {
        const char* text;
        const char* value;
        const char* whole;
    };
    const Case cases[] = {
        {"150", "150", "150"},      {" 150", "150", "150"},     {"150.9", "150.9", "150"},
        {"150.00", "150", "150"},   {"12abc", "12", "12"},      {"1e3", "1", "1"},
        {"", "0", "0"},             {"abc", "0", "0"},          {"-2.5", "-2.5", "-2"},
        {"+007.250", "7.25", "7"},  {".5", "0.5", "0"},         {"-0.0", "0", "0"},
        {"0.001", "0.001", "0"},    {"\t\n42 ", "42", "42"},
        {"99999999999999999999999.5", "99999999999999999999999.5", "99999999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ExactAmount amount = ExactAmount::leading(c.text);
        EXPECT_EQ(amount.text(), c.value);
        EXPECT_EQ(amount.whole().text(), c.whole);
    }
}

TEST(ExactAmountTest, AServiceValueIsReadAsItCame) {
    struct Case {
        kit::Json value;
        const char* read;
    };
    const Case cases[] = {
        {150, "150"},         {-3, "-3"},       {300.9, "300.9"},    {"100.5", "100.5"},
        {0.001, "0.001"},     {nullptr, "0"},   {kit::Json::object(), "0"},  {true, "0"},
        // Beyond the largest amount: no amount, as with Cents.
        {1e20, "0"},          {18446744073709551615u, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(ExactAmount::of(c.value).text(), c.read);
    }
}

// A service value means the same number in the wallet as in Cents, exponent included; the wallet
// keeps the decimals Cents round away. Written out and read by Cents, the wallet's number gives
// Cents' own amount; where one gives no amount, so does the other.
TEST(ExactAmountTest, AServiceValueMeansWhatCentsReadItAs) {
    struct Case {
        kit::Json value;
        const char* wallet;  // nullptr: no amount
        std::optional<std::int64_t> cents;
    };
    const Case cases[] = {
        {"1e3", "1000", 100000},
        {1e3, "1000", 100000},
        {"1.5e2", "150", 15000},
        {1.5e2, "150", 15000},
        {"1e-2", "0.01", 1},
        {1e-2, "0.01", 1},
        {"1.5E2元", "150", 15000},
        {"-2e1", "-20", -2000},
        {"1e", "1", 100},
        {"12.345", "12.345", 1235},
        {"1.2345e1", "12.345", 1235},
        {300.9, "300.9", 30090},
        {"10000000000.004", "10000000000.004", Cents::kLimit},
        {"1e10", "10000000000", Cents::kLimit},
        {"1.00000000001e10", nullptr, std::nullopt},
        {"10000000000.005", nullptr, std::nullopt},
        {"1e2000000000", nullptr, std::nullopt},
        {"1e99999999999999999999", nullptr, std::nullopt},
        {1e308, nullptr, std::nullopt},
        {1e20, nullptr, std::nullopt},
        // Numbers as a service's JSON writes them (one past a double's range fails the whole
        // answer; one below it reads as 0).
        {kit::parseJson("[1.5E2]")[0], "150", 15000},
        {kit::parseJson("[1e-2]")[0], "0.01", 1},
        {kit::parseJson("[1e-2000000000]")[0], "0", 0},
        {"abc", nullptr, std::nullopt},
        {"e5", nullptr, std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const auto wallet = ExactAmount::exactly(c.value);
        const auto cents = Cents::exactly(c.value);
        ASSERT_EQ(wallet.has_value(), c.wallet != nullptr);
        ASSERT_EQ(cents.has_value(), c.cents.has_value());
        if (!wallet) continue;
        EXPECT_EQ(wallet->text(), c.wallet);
        EXPECT_EQ(*wallet, ExactAmount::leading(c.wallet));
        EXPECT_EQ(cents->value(), *c.cents);
        EXPECT_EQ(Cents::exactly(kit::Json(wallet->text())), cents);
    }

    // Far below a cent: Cents read 0, the wallet a positive amount below any it compares with; the
    // exponent writes out none of its zeros.
    for (const kit::Json& tiny : {kit::Json("1e-2000000000"), kit::Json("1e-99999999999999999999")}) {
        SCOPED_TRACE(tiny.dump());
        EXPECT_EQ(Cents::exactly(tiny), Cents());
        const auto wallet = ExactAmount::exactly(tiny);
        ASSERT_TRUE(wallet);
        EXPECT_TRUE(wallet->isPositive());
        EXPECT_LT(*wallet, ExactAmount::leading("0.0000000000000000000001"));
        EXPECT_GT(*wallet * ExactAmount::leading("99999999999999999999"), ExactAmount());
        EXPECT_TRUE(wallet->whole().isZero());
    }
}

TEST(ExactAmountTest, ProductsAndComparisonsAreExact) {
    struct Case {
        const char* balance;
        const char* count;
        const char* price;
        bool affordable;  // balance >= count × price
    };
    const Case cases[] = {
        {"300", "3", "100", true},
        {"299.99", "3", "100", false},
        {"301", "3", "100.5", false},
        {"301.5", "3", "100.5", true},
        {"0.999", "3", "0.333", true},
        {"0.998", "3", "0.333", false},
        {"300.9", "3", "100.3", true},
        {"1000000000000000000000000", "9999999999999999999999999", "1", false},
        {"1", "1", "0.0000000000000000000000001", true},
        {"-1", "1", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.balance) + " vs " + c.count + " x " + c.price);
        const ExactAmount cost = ExactAmount::leading(c.count) * ExactAmount::leading(c.price);
        EXPECT_EQ(ExactAmount::leading(c.balance) >= cost, c.affordable);
    }
    EXPECT_EQ((ExactAmount::leading("12345678901234567890") * ExactAmount::leading("98765432109876543210")).text(),
              "1219326311370217952237463801111263526900");
    EXPECT_EQ((ExactAmount::leading("-2.5") * ExactAmount::leading("0.4")).text(), "-1");
    EXPECT_EQ((ExactAmount::leading("0") * ExactAmount::leading("-7")).text(), "0");
    EXPECT_LT(ExactAmount::leading("-3"), ExactAmount::leading("-2.5"));
    EXPECT_LT(ExactAmount::leading("0"), ExactAmount::leading("0.001"));
    EXPECT_EQ(ExactAmount::leading("5"), ExactAmount::leading("5.000"));
    EXPECT_LT(ExactAmount::leading("0.05"), ExactAmount::leading("0.5"));
    EXPECT_LT(ExactAmount::leading("9.99"), ExactAmount::leading("10"));
    EXPECT_LT(ExactAmount::leading("-10"), ExactAmount::leading("-9.99"));
    EXPECT_LT(ExactAmount::leading("-0.001"), ExactAmount::leading("0"));
    EXPECT_EQ((ExactAmount::leading("0.25") * ExactAmount::leading("4")).text(), "1");
    EXPECT_EQ((ExactAmount::leading("0.002") * ExactAmount::leading("0.005")).text(), "0.00001");
}

TEST(ExactAmountTest, DigitsAlone) {
    for (const char* text : {"3", "0012", "0"}) EXPECT_TRUE(ExactAmount::isDigits(text)) << text;
    for (const char* text : {"", "2.5", "3abc", "-5", "+5", " 3", "3 ", "１"})
        EXPECT_FALSE(ExactAmount::isDigits(text)) << text;
}

}  // namespace
