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

    friend constexpr Cents operator+(Cents a, Cents b) { return Cents(a.cents_ + b.cents_); }
    friend constexpr Cents operator-(Cents a, Cents b) { return Cents(a.cents_ - b.cents_); }
    // A product beyond 64 bits (a large price times a huge count) stays at the largest amount.
    friend constexpr Cents operator*(Cents a, std::int64_t n) {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(a.cents_, n, &product))
            return Cents(((a.cents_ < 0) != (n < 0) ? -1 : 1) * std::numeric_limits<std::int64_t>::max());
        return Cents(product);
    }
    friend constexpr auto operator<=>(Cents, Cents) = default;

private:
    std::int64_t cents_ = 0;
};
