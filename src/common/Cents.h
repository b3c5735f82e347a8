#pragma once
// Money kept exact: a whole number of cents. Prices and coin maxima come from the service as texts
// or numbers ("100.00", 12.5, "1e2"); sums, differences and comparisons are done on cents, never on
// floating-point values.
#include "kit/foundation/Json.h"

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

class Cents {
public:
    constexpr Cents() = default;
    constexpr explicit Cents(std::int64_t cents) : cents_(cents) {}

    // Amounts are held up to this many cents either way (ten thousand million yuan).
    static constexpr std::int64_t kLimit = 1'000'000'000'000;

    // The amount a service value stands for: a number, or a text's leading decimal number with its
    // exponent, if any ("12.5" → 1250, "1.5e2" → 15000, "12.5元" → 1250), rounded half up to the
    // cent on the decimal as written ("12.345" → 1235). Nothing for a value that is no amount (no
    // number, no leading digits, "inf", "nan") or that lies beyond kLimit (1e308, "1e400", 9e15):
    // such a value is never read as some other amount.
    static std::optional<Cents> exactly(const kit::Json& value);
    // The same, where a value that gives nothing counts 0: the amount of a line or a total that
    // the service gave no usable amount for.
    static Cents of(const kit::Json& value) { return exactly(value).value_or(Cents()); }

    constexpr std::int64_t value() const { return cents_; }
    // Two decimals: "12.50", "0.00", "-3.05".
    std::string fixed2() const;
    // Without trailing zeros: "12.5", "280", "0.05".
    std::string plain() const;

    // The largest amount either way. A sum, difference or product beyond it (a huge price times a
    // huge count, a sum of such totals) stays at the largest amount of its sign: no total wraps or
    // changes sign.
    static constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

    friend constexpr Cents operator+(Cents a, Cents b) {
        std::int64_t sum = 0;
        return __builtin_add_overflow(a.cents_, b.cents_, &sum) ? most(b.cents_ < 0) : held(sum);
    }
    friend constexpr Cents operator-(Cents a, Cents b) {
        std::int64_t difference = 0;
        return __builtin_sub_overflow(a.cents_, b.cents_, &difference) ? most(b.cents_ > 0) : held(difference);
    }
    friend constexpr Cents operator*(Cents a, std::int64_t n) {
        std::int64_t product = 0;
        return __builtin_mul_overflow(a.cents_, n, &product) ? most((a.cents_ < 0) != (n < 0)) : held(product);
    }
    friend constexpr auto operator<=>(Cents, Cents) = default;

private:
    static constexpr Cents most(bool negative) { return Cents(negative ? -kMost : kMost); }
    // The lowest 64-bit value lies one beyond -kMost.
    static constexpr Cents held(std::int64_t cents) { return Cents(cents < -kMost ? -kMost : cents); }

    std::int64_t cents_ = 0;
};
