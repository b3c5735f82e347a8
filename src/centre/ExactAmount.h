#pragma once
// Amounts of the wallet compared exactly and at any length: a balance, a share price, a number of
// shares, a withdrawal maximum. Cents (common/Cents.h) keep two decimals; a share price may have
// more, and a typed amount may be longer than any machine integer, so these are decimal digits.
//
// A service value is read as every screen reads it (common/DecimalNumber.h), exponent included
// ("1e3" is 1000), and, as with Cents, a value beyond the largest amount is no amount. What a person
// types is read by its leading decimal number alone, at any length: leading white space, an
// optional sign, the decimal digits, optionally a point and more digits; the rest is ignored (the
// phone's keyboard has no e), and a text without a leading number reads as 0:
//   "150" → 150, " 150" → 150, "150.9" → 150.9, "12abc" → 12, "1e3" → 1, "" → 0, "abc" → 0.
#include "common/DecimalNumber.h"
#include "kit/foundation/Json.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

class ExactAmount {
public:
    ExactAmount() = default;  // 0

    // A typed text, read as above.
    static ExactAmount leading(std::string_view text);
    // A service value: a text, an integer or a real (by the shortest decimal that gives it back:
    // 300.9 → 300.9), exponent included. Nothing for a value that is no amount (null, a boolean, a
    // text with no leading number, a real that is not finite) or that lies beyond Cents::kLimit once
    // rounded to the cent: the same values Cents reads, meaning the same numbers.
    static std::optional<ExactAmount> exactly(const kit::Json& value);
    // The same, where a value that gives nothing counts 0.
    static ExactAmount of(const kit::Json& value) { return exactly(value).value_or(ExactAmount()); }
    // A text of decimal digits alone ("3", "0012"), or nothing for any other text (a sign, a point,
    // a space, an empty text).
    static bool isDigits(std::string_view text);

    // The whole part: the fraction cut off ("150.9" → 150, "-2.5" → -2).
    ExactAmount whole() const;
    bool isZero() const { return number_.isZero(); }
    bool isPositive() const { return !number_.isZero() && !number_.negative; }
    // The plain decimal text, every digit written out: "150", "-2.5", "0.001", "0".
    std::string text() const;

    friend ExactAmount operator*(const ExactAmount& a, const ExactAmount& b);
    friend std::strong_ordering operator<=>(const ExactAmount& a, const ExactAmount& b);
    friend bool operator==(const ExactAmount& a, const ExactAmount& b) = default;

private:
    explicit ExactAmount(DecimalNumber number) : number_(std::move(number)) {}

    // Never more digits than were read or multiplied: a comparison or a product never writes out
    // the zeros an exponent stands for.
    DecimalNumber number_;
};
