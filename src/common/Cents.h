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

struct DecimalNumber;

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
    // The amount a decimal number stands for, by the same rule: rounded half up to the cent, nothing
    // beyond kLimit.
    static std::optional<Cents> rounded(const DecimalNumber& number);
    // The same, where a value that gives nothing counts 0: the amount of a line or a total that
    // the service gave no usable amount for.
    static Cents of(const kit::Json& value) { return exactly(value).value_or(Cents()); }

    constexpr std::int64_t value() const { return cents_; }
    // Two decimals: "12.50", "0.00", "-3.05".
    std::string fixed2() const;
    // Without trailing zeros: "12.5", "280", "0.05".
    std::string plain() const;

    // The largest amount either way. A sum or difference of two amounts, or a product, beyond it (a
    // huge price times a huge count) stays at the largest amount of its sign: none wraps or changes
    // sign. A total of more than two amounts is summed with CentsTotal, which holds only its end.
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

// A total of several amounts: the lines of a cart (unit price × quantity), or a price × count less
// its deductions. Summing two at a time and holding each step would make the total depend on the
// order of its parts (the largest amount plus the largest amount holds at the largest; minus the
// largest then gives 0). So the total is kept exact while its parts are added and held at the
// largest amount of its sign once, when it is read: its sign is the sign of the true total, whatever
// the order of the parts.
class CentsTotal {
public:
    // Adds amount × count; a count of -1 subtracts the amount.
    CentsTotal& add(Cents amount, std::int64_t count = 1);
    CentsTotal& subtract(Cents amount) { return add(amount, -1); }
    // The total, held at the largest amount of its sign (±Cents::kMost).
    Cents held() const;

private:
    // The total is high_ × 2^128 + low_. A part (a product of two 64-bit numbers) fits in 128 bits
    // with its sign, and each part moves high_ by at most one, so no number of parts overflows it.
    unsigned __int128 low_ = 0;
    std::int64_t high_ = 0;
};
