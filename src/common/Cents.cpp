#include "common/Cents.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

constexpr std::int64_t kLimit = Cents::kLimit;
// Cents with more whole digits than kLimit lie beyond it.
constexpr long long kLimitDigits = 13;
// An exponent beyond this puts any number far beyond kLimit, or far below a cent.
constexpr long long kFarExponent = 1'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The cents of an unsigned decimal number as std::from_chars finds it ("12.5", "7.", ".5",
// "1.5e2", "2E-3"), rounded half up. The digits are shifted by the exponent as they are written,
// not through a double, so that "1.005" rounds to 101 and "1.2345e1" to 1235. Nothing beyond
// kLimit.
std::optional<std::int64_t> centsOf(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = number.substr(e + 1);
        if (power.front() == '+') power.remove_prefix(1);
        const auto read = std::from_chars(power.data(), power.data() + power.size(), exponent);
        if (read.ec != std::errc()) exponent = power.front() == '-' ? -kFarExponent : kFarExponent;
        exponent = std::clamp(exponent, -kFarExponent, kFarExponent);
        number = number.substr(0, e);
    }
    // The significant digits, and how many of them stand before the point (below zero: how many
    // zeros stand between the point and the first of them).
    std::string digits;
    long long whole = 0;
    bool beforePoint = true;
    for (const char c : number) {
        if (c == '.') {
            beforePoint = false;
        } else if (!digits.empty() || c != '0') {
            digits += c;
            whole += beforePoint;
        } else if (!beforePoint) {
            --whole;  // a zero between the point and the first significant digit
        }
    }
    if (digits.empty()) return 0;
    // How many digits of `digits` are whole cents; the next one rounds.
    const long long inCents = whole + exponent + 2;
    if (inCents > kLimitDigits) return std::nullopt;
    if (inCents < 0) return 0;
    const auto digit = [&](long long k) {
        return k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0;
    };
    std::int64_t cents = 0;
    for (long long k = 0; k < inCents; ++k) cents = cents * 10 + digit(k);
    if (digit(inCents) >= 5) ++cents;
    if (cents > kLimit) return std::nullopt;
    return cents;
}

// A text's leading decimal number (after spaces and a sign), in cents.
std::optional<Cents> leadingAmount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const auto digitAt = [&](std::size_t k) { return k < text.size() && isDigit(text[k]); };
    // Only decimal digits start an amount: not "inf", "nan", a second sign or a bare point.
    if (!digitAt(i) && !(i < text.size() && text[i] == '.' && digitAt(i + 1))) return std::nullopt;
    const char* from = text.data() + i;
    double number = 0;
    // Where the number ends, its exponent included; a number too large for a double ends there too.
    const char* end = std::from_chars(from, text.data() + text.size(), number).ptr;
    const auto cents = centsOf({from, static_cast<std::size_t>(end - from)});
    if (!cents) return std::nullopt;
    return Cents(negative ? -*cents : *cents);
}

}  // namespace

std::optional<Cents> Cents::exactly(const kit::Json& value) {
    // A number is read as the decimal it was written as: its shortest text ("12.8", "1e+308");
    // a NaN or an infinity writes as null.
    if (value.is_number()) return leadingAmount(value.dump());
    if (value.is_string()) return leadingAmount(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::string Cents::fixed2() const {
    // Unsigned, so that the lowest 64-bit value has a magnitude too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(cents_);
    if (cents_ < 0) magnitude = 0 - magnitude;
    const std::uint64_t fraction = magnitude % 100;
    std::string text = cents_ < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += fraction < 10 ? ".0" : ".";
    text += std::to_string(fraction);
    return text;
}

std::string Cents::plain() const {
    std::string text = fixed2();
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}
