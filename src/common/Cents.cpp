#include "common/Cents.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// Large enough for any price or coin maximum the service may send.
constexpr std::int64_t kLimit = 1'000'000'000'000;  // cents

std::int64_t clampCents(std::int64_t cents) {
    return cents > kLimit ? kLimit : cents < -kLimit ? -kLimit : cents;
}

// The leading decimal number of a text, in cents.
std::int64_t parseCents(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t whole = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        whole = std::min<std::int64_t>(whole * 10 + (text[i++] - '0'), kLimit);
    }
    std::int64_t fraction = 0;  // in thousandths, to round to cents
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (int digits = 0; digits < 3; ++digits) {
            const bool digit = i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
            fraction = fraction * 10 + (digit ? text[i++] - '0' : 0);
        }
    }
    const std::int64_t cents = clampCents(whole * 100 + (fraction + 5) / 10);
    return negative ? -cents : cents;
}

}  // namespace

Cents Cents::of(const kit::Json& value) {
    if (value.is_number_integer()) {
        const std::int64_t whole = kit::integerValue(value);
        return Cents(whole > kLimit / 100 ? kLimit : whole < -kLimit / 100 ? -kLimit : whole * 100);
    }
    if (value.is_number()) {
        const double cents = std::round(value.get<double>() * 100);
        if (!std::isfinite(cents)) return Cents(0);
        return Cents(static_cast<std::int64_t>(std::fmax(std::fmin(cents, double(kLimit)), -double(kLimit))));
    }
    if (value.is_string()) return Cents(parseCents(value.get<std::string>()));
    return Cents(0);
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
