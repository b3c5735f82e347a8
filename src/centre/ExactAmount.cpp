/*
 * Implements ExactAmount over a DecimalNumber: a sign, a digit string whose first digit is never
 * 0, and a point that counts the whole places. Reading goes through DecimalNumber, typed text with
 * the exponent ignored and service values gated by Cents rounding. The whole part, the text, the
 * product and the comparison then work on the digits directly, never through a machine number.
 */
#include "centre/ExactAmount.h"

#include "common/Cents.h"

#include <algorithm>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ExactAmount ExactAmount::leading(std::string_view text) {
    // A text with no leading number gives a default DecimalNumber, which is 0.
    return ExactAmount(DecimalNumber::leading(text, DecimalNumber::Exponent::ignored).value_or(DecimalNumber()));
}

std::optional<ExactAmount> ExactAmount::exactly(const kit::Json& value) {
    auto number = DecimalNumber::of(value);
    // Cents::rounded only gates the range; the number kept is the unrounded one.
    if (!number || !Cents::rounded(*number)) return std::nullopt;
    return ExactAmount(std::move(*number));
}

bool ExactAmount::isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

ExactAmount ExactAmount::whole() const {
    // With a point of 0 or below the magnitude is under 1: 0.75 has digits 75 and point 0, so its
    // whole part is 0.
    if (number_.point <= 0) return {};
    DecimalNumber cut = number_;
    // Keeping the first point digits cuts toward zero: digits 1509 with point 3 keep 150, then the
    // trailing 0 goes, leaving digits 15 and point 3, still 150.
    cut.digits.resize(std::min(cut.digits.size(), static_cast<std::size_t>(number_.point)));
    while (cut.digits.back() == '0') cut.digits.pop_back();  // the first digit is never 0
    return ExactAmount(std::move(cut));
}

std::string ExactAmount::text() const {
    if (isZero()) return "0";
    const auto& [negative, digits, point] = number_;
    std::string text = digits;
    const auto count = static_cast<long long>(digits.size());
    // Digits 1 with point -2 write 0.001; digits 15 with point 3 write 150; digits 25 with point 1
    // write 2.5.
    if (point <= 0) {
        text.insert(0, "0." + std::string(static_cast<std::size_t>(-point), '0'));
    } else if (point >= count) {
        text.append(static_cast<std::size_t>(point - count), '0');
    } else {
        text.insert(static_cast<std::size_t>(point), 1, '.');
    }
    return (negative ? "-" : "") + text;
}

ExactAmount operator*(const ExactAmount& a, const ExactAmount& b) {
    if (a.isZero() || b.isZero()) return {};
    const std::string& x = a.number_.digits;
    const std::string& y = b.number_.digits;
    // Long multiplication, least significant digit first.
    std::vector<unsigned> sum(x.size() + y.size(), 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const unsigned digit = x[x.size() - 1 - i] - '0';
        unsigned carry = 0;
        std::size_t j = 0;
        for (; j < y.size(); ++j) {
            const unsigned cell = sum[i + j] + digit * (y[y.size() - 1 - j] - '0') + carry;
            sum[i + j] = cell % 10;
            carry = cell / 10;
        }
        // The carry left after a row ripples into the higher cells.
        for (std::size_t k = i + j; carry != 0; ++k) {
            const unsigned cell = sum[k] + carry;
            sum[k] = cell % 10;
            carry = cell / 10;
        }
    }
    // Written with x.size() + y.size() digits, the product has as many whole places as its factors
    // together; each leading zero dropped takes one away.
    DecimalNumber product;
    product.negative = a.number_.negative != b.number_.negative;
    product.point = a.number_.point + b.number_.point;
    // 0.2 × 0.3: the sum is 06, so one leading zero goes and the point drops from 0 to -1, leaving
    // digits 6, that is 0.06.
    while (sum.back() == 0) {
        sum.pop_back();
        --product.point;
    }
    for (auto place = sum.rbegin(); place != sum.rend(); ++place) product.digits += static_cast<char>('0' + *place);
    while (product.digits.back() == '0') product.digits.pop_back();
    return ExactAmount(std::move(product));
}

std::strong_ordering operator<=>(const ExactAmount& a, const ExactAmount& b) {
    const auto sign = [](const DecimalNumber& n) { return n.isZero() ? 0 : n.negative ? -1 : 1; };
    const int signA = sign(a.number_), signB = sign(b.number_);
    // Different signs, or both zero, are settled by the sign alone.
    if (signA != signB || signA == 0) return signA <=> signB;
    // The same sign: the magnitude with more whole places is larger; with as many, the digits
    // compare as written (neither has trailing zeros).
    auto magnitude = a.number_.point <=> b.number_.point;
    if (magnitude == 0) magnitude = a.number_.digits.compare(b.number_.digits) <=> 0;
    // For negatives the larger magnitude is the smaller amount, so the order turns around.
    return signA < 0 ? 0 <=> magnitude : magnitude;
}
