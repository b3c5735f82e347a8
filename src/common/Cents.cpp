#include "common/Cents.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int64_t kLimit = Cents::kLimit;

// An amount read from a value: its cents, within ±kLimit, and whether it had to be cut to get there.
struct Reading {
    std::int64_t cents = 0;
    bool amount = false;  // the value holds a number at all
    bool beyond = false;  // the number lies beyond ±kLimit: `cents` is the limit
};

Reading clamped(std::int64_t cents) {
    if (cents > kLimit) return {kLimit, true, true};
    if (cents < -kLimit) return {-kLimit, true, true};
    return {cents, true, false};
}

// The leading decimal number of a text, in cents.
Reading parseCents(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsFrom = i;
    std::int64_t whole = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        whole = std::min<std::int64_t>(whole * 10 + (text[i++] - '0'), kLimit);
    }
    const bool wholeDigits = i > digitsFrom;
    std::int64_t fraction = 0;  // in thousandths, to round to cents
    bool fractionDigits = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fractionDigits = i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
        for (int digits = 0; digits < 3; ++digits) {
            const bool digit = i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
            fraction = fraction * 10 + (digit ? text[i++] - '0' : 0);
        }
    }
    Reading reading = clamped(whole * 100 + (fraction + 5) / 10);
    reading.amount = wholeDigits || fractionDigits;
    if (negative) reading.cents = -reading.cents;
    return reading;
}

Reading read(const kit::Json& value) {
    constexpr std::int64_t beyond = kLimit + 1;
    if (value.is_number_integer()) {
        const std::int64_t whole = kit::integerValue(value);  // saturated at the 64-bit range
        return clamped(whole > kLimit / 100 ? beyond : whole < -kLimit / 100 ? -beyond : whole * 100);
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return {};
        // Far beyond the limit, before it is scaled: 1e308 × 100 is no number of cents.
        if (std::fabs(number) >= 1e16) return clamped(number > 0 ? beyond : -beyond);
        return clamped(static_cast<std::int64_t>(std::round(number * 100)));
    }
    if (value.is_string()) return parseCents(value.get<std::string>());
    return {};
}

}  // namespace

Cents Cents::of(const kit::Json& value) { return Cents(read(value).cents); }

std::optional<Cents> Cents::exactly(const kit::Json& value) {
    const Reading reading = read(value);
    if (!reading.amount || reading.beyond) return std::nullopt;
    return Cents(reading.cents);
}

std::string Cents::fixed2() const {
    const std::int64_t magnitude = std::llabs(cents_);
    const std::int64_t fraction = magnitude % 100;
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
