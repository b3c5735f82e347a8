/*
 * Checks account input as plain text. It provides ASCII letter and digit tests, a password rule on
 * length and character classes, and a mobile rule that strips spaces and matches fixed carrier
 * prefixes. It also counts UTF-16 length and checks a new password against the password rule.
 */
#include "account/PassWordUtils.h"

#include "kit/ui/Utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// These tests are ASCII only, whatever the locale, unlike std::isdigit and std::isalpha.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The carrier prefixes, group by group: three digits then 8 digits, or four digits then 7.
constexpr std::array<std::string_view, 34> kThreeDigitPrefixes = {
    // group 1
    "134", "135", "136", "137", "138", "139", "147", "150", "151", "152", "157", "158", "159", "178",
    "182", "183", "184", "187", "188",
    // group 2
    "130", "131", "132", "145", "155", "156", "176", "185", "186",
    // group 3
    "133", "153", "177", "180", "181", "189"};
constexpr std::array<std::string_view, 2> kFourDigitPrefixes = {"1705" /* group 1 */, "1709" /* group 2 */};

// Returns true when text starts with any listed prefix.
template <std::size_t N>
bool startsWithOneOf(std::string_view text, const std::array<std::string_view, N>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [text](std::string_view prefix) { return text.starts_with(prefix); });
}

}  // namespace

bool PassWordUtils::judgePassWordLegal(const std::string& password) {
    // Any byte outside ASCII letters and digits (a byte of a multi-byte character too) fails, so
    // counting bytes here counts characters.
    if (password.size() < 6 || password.size() > 16) return false;
    if (!std::all_of(password.begin(), password.end(), [](char c) { return isDigit(c) || isLetter(c); })) return false;
    return std::any_of(password.begin(), password.end(), isDigit) &&
           std::any_of(password.begin(), password.end(), isLetter);
}

bool PassWordUtils::valiMobile(const std::string& mobile) {
    std::string digits = mobile;
    // Only spaces are removed: "139 1234 5678" becomes 13912345678, which has 11 digits and the
    // prefix 139, so it passes.
    std::erase(digits, ' ');
    if (digits.size() != 11 || !std::all_of(digits.begin(), digits.end(), isDigit)) return false;
    // 17012345678 fails, because 170 alone is not listed; only 1705 and 1709 are.
    return startsWithOneOf(digits, kThreeDigitPrefixes) || startsWithOneOf(digits, kFourDigitPrefixes);
}

bool PassWordUtils::hasPasswordLength(const std::string& password) {
    // A character outside the Basic Multilingual Plane counts as two units.
    const auto length = kit::ui::utf16Length(password);
    return length >= 6 && length <= 16;
}

PassWordUtils::NewPasswordProblem PassWordUtils::checkNewPassword(const std::string& password,
                                                                  const std::string& repeat) {
    // The rule is checked before equality, so two different passwords that both break the rule
    // report rule, not differ.
    if (!judgePassWordLegal(password) && !judgePassWordLegal(repeat)) return NewPasswordProblem::rule;
    if (password != repeat) return NewPasswordProblem::differ;
    return NewPasswordProblem::none;
}
