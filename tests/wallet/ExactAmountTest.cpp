// Wallet amounts: how a text or a service value is read, and exact products and comparisons at any
// length.
#include "centre/ExactAmount.h"

#include <gtest/gtest.h>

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
        {150, "150"},         {-3, "-3"},       {300.9, "300.9"},    {1e20, "100000000000000000000"},
        {"100.5", "100.5"},   {0.001, "0.001"}, {nullptr, "0"},      {kit::Json::object(), "0"},
        {true, "0"},          {18446744073709551615u, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(ExactAmount::of(c.value).text(), c.read);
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
}

TEST(ExactAmountTest, DigitsAlone) {
    for (const char* text : {"3", "0012", "0"}) EXPECT_TRUE(ExactAmount::isDigits(text)) << text;
    for (const char* text : {"", "2.5", "3abc", "-5", "+5", " 3", "3 ", "１"})
        EXPECT_FALSE(ExactAmount::isDigits(text)) << text;
}

}  // namespace
