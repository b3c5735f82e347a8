#include "account/PassWordUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RuleCase {
    const char* text;
    bool passes;
};

TEST(PassWordUtilsTest, PasswordRule) {
    const RuleCase cases[] = {
        {"abc123", true},               // six characters, letters and digits
        {"A1b2C3d4E5f6G7h8", true},     // sixteen
        {"A1b2C3d4E5f6G7h8i", false},   // seventeen
        {"ab12c", false},               // five
        {"", false},
        {"123456", false},              // digits only
        {"abcdef", false},              // letters only
        {"abc 123", false},             // a space
        {"abc_123", false},             // a symbol
        {"abc123密码", false},          // a Chinese character
        {"ａｂｃ１２３", false},         // full-width letters and digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassWordUtils::judgePassWordLegal(c.text), c.passes) << '"' << c.text << '"';
    }
}

TEST(PassWordUtilsTest, MobileRule) {
    // Every prefix of every group passes with 11 digits.
    const char* const prefixes[] = {
        "134", "135", "136", "137", "138", "139", "147", "150", "151", "152", "157", "158", "159", "178",
        "182", "183", "184", "187", "188", "1705",                       // group 1
        "130", "131", "132", "145", "155", "156", "176", "185", "186", "1709",  // group 2
        "133", "153", "177", "180", "181", "189"};                       // group 3
    for (const std::string prefix : prefixes) {
        const std::string number = prefix + std::string(11 - prefix.size(), '7');
        EXPECT_TRUE(PassWordUtils::valiMobile(number)) << number;
    }

    const RuleCase cases[] = {
        {"138 0013 8000", true},    // spaces are removed first
        {" 13800138000 ", true},
        {"1380013800", false},      // 10 digits
        {"138001380001", false},    // 12 digits
        {"14000138000", false},     // prefix in no group
        {"17000138000", false},     // 170 only with 1705 or 1709
        {"17010138000", false},
        {"1380013800a", false},
        {"138\t00138000", false},   // other white space stays
        {"１3800138000", false},    // a full-width digit
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassWordUtils::valiMobile(c.text), c.passes) << '"' << c.text << '"';
    }
}

}  // namespace
