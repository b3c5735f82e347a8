/*
 * Reads a decimal number character by character into sign, significant digits and point position,
 * never through a floating-point value. leading scans a text once; of turns each kind of service
 * value into text and hands it to leading.
 */
#include "common/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The cap on an exponent's size, so that adding up its digits can never overflow.
constexpr long long kFarExponent = 1'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Space, tab, line feed, vertical tab, form feed and carriage return; no locale is consulted.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<DecimalNumber> DecimalNumber::leading(std::string_view text, Exponent exponent) {
    const auto digitAt = [&](std::size_t k) { return k < text.size() && isDigit(text[k]); };
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    DecimalNumber number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    // Only decimal digits start a number: not "inf", "nan", a second sign or a bare point.
    if (!digitAt(i) && !(i < text.size() && text[i] == '.' && digitAt(i + 1))) return std::nullopt;

    bool beforePoint = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && beforePoint) {
            beforePoint = false;
        } else if (!isDigit(c)) {
            break;
        } else if (!number.digits.empty() || c != '0') {
            number.digits += c;
            number.point += beforePoint;
        } else if (!beforePoint) {
            --number.point;  // a zero between the point and the first significant digit
        }
    }
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();

    if (exponent == Exponent::read && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        // Example: "2E-3" gives digits "2" with point 1 − 3 = −2, that is 0.002; with no exponent
        // digits the power is 0, so "1e" reads as 1.
        const bool below = k < text.size() && text[k] == '-';
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        long long power = 0;
        for (; digitAt(k); ++k) power = std::min(power * 10 + (text[k] - '0'), kFarExponent);
        number.point += below ? -power : power;
    }
    // Any zero, "-0" and "0e5" included, comes back as the default value: unsigned, with point 0.
    if (number.isZero()) return DecimalNumber();
    return number;
}

std::optional<DecimalNumber> DecimalNumber::of(const kit::Json& value) {
    if (value.is_string()) return leading(value.get_ref<const std::string&>());
    // Integers are written out in full, so even the largest keeps every digit.
    if (value.is_number_unsigned()) return leading(std::to_string(value.get<std::uint64_t>()));
    if (value.is_number_integer()) return leading(std::to_string(value.get<std::int64_t>()));
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real)) return std::nullopt;
        // The shortest text that reads back as the same real: at most 24 characters.
        std::array<char, 32> buffer{};
        // to_chars with no format writes the shortest text that reads back as the same double, so
        // 0.1 is read as 0.1 and not as its binary expansion.
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real);
        return leading(std::string_view(buffer.data(), written.ptr - buffer.data()));
    }
    return std::nullopt;
}
