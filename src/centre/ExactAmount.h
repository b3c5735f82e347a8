#pragma once
// Amounts of the wallet compared exactly and at any length: a balance, a share price, a number of
// shares, a withdrawal maximum. Cents (common/Cents.h) keep two decimals; a share price may have
// more, and a typed amount may be longer than any machine integer, so these are decimal digits.
//
// How a text is read (ExactAmount::leading): leading white space, an optional sign, then the
// decimal digits, optionally a point and more digits; the rest is ignored, and a text without a
// leading number reads as 0:
//   "150" → 150, " 150" → 150, "150.9" → 150.9, "12abc" → 12, "1e3" → 1, "" → 0, "abc" → 0.
#include "kit/foundation/Json.h"

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class ExactAmount {
public:
    ExactAmount() = default;  // 0

    static ExactAmount leading(std::string_view text);
    // A service value: a text read as above, an integer exactly, a real by the shortest decimal
    // that gives it back (300.9 → 300.9); anything else (and a real that is not finite) is 0.
    static ExactAmount of(const kit::Json& value);
    // A text of decimal digits alone ("3", "0012"), or nothing for any other text (a sign, a point,
    // a space, an empty text).
    static bool isDigits(std::string_view text);

    // The whole part: the fraction cut off ("150.9" → 150, "-2.5" → -2).
    ExactAmount whole() const;
    bool isZero() const { return digits_.empty(); }
    bool isPositive() const { return !digits_.empty() && !negative_; }
    // The plain decimal text: "150", "-2.5", "0.001", "0".
    std::string text() const;

    friend ExactAmount operator*(const ExactAmount& a, const ExactAmount& b);
    friend std::strong_ordering operator<=>(const ExactAmount& a, const ExactAmount& b);
    friend bool operator==(const ExactAmount& a, const ExactAmount& b) {
        return a.negative_ == b.negative_ && a.digits_ == b.digits_ && a.scale_ == b.scale_;
    }

private:
    void normalise();

    // The value is (negative_ ? -1 : 1) × digits_ / 10^scale_; digits_ has no leading zeros and,
    // where scale_ > 0, no trailing ones; zero is "" and never negative.
    bool negative_ = false;
    std::string digits_;
    std::size_t scale_ = 0;
};
