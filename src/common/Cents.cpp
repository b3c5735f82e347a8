#include "common/Cents.h"

#include "common/DecimalNumber.h"

namespace {

// Cents with more whole digits than Cents::kLimit lie beyond it.
constexpr long long kLimitDigits = 13;

}  // namespace

std::optional<Cents> Cents::exactly(const kit::Json& value) {
    const auto number = DecimalNumber::of(value);
    return number ? rounded(*number) : std::nullopt;
}

std::optional<Cents> Cents::rounded(const DecimalNumber& number) {
    // How many of the digits are whole cents; the next one rounds. The digits are taken as they
    // are written, never through a double, so that "1.005" rounds to 101 and "1.2345e1" to 1235.
    const long long inCents = number.point + 2;
    if (inCents > kLimitDigits) return std::nullopt;
    if (inCents < 0) return Cents();
    const auto digit = [&](long long k) {
        return k < static_cast<long long>(number.digits.size()) ? number.digits[static_cast<std::size_t>(k)] - '0' : 0;
    };
    std::int64_t cents = 0;
    for (long long k = 0; k < inCents; ++k) cents = cents * 10 + digit(k);
    if (digit(inCents) >= 5) ++cents;
    if (cents > kLimit) return std::nullopt;
    return Cents(number.negative ? -cents : cents);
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

CentsTotal& CentsTotal::add(Cents amount, std::int64_t count) {
    const __int128 part = static_cast<__int128>(amount.value()) * count;  // at most 2^126 either way
    const unsigned __int128 before = low_;
    low_ += static_cast<unsigned __int128>(part);
    // A carry out of low_ adds one to high_; a negative part is 2^128 too much in low_.
    high_ += (low_ < before ? 1 : 0) - (part < 0 ? 1 : 0);
    return *this;
}

Cents CentsTotal::held() const {
    constexpr auto most = static_cast<unsigned __int128>(Cents::kMost);
    if (high_ == 0) return Cents(low_ > most ? Cents::kMost : static_cast<std::int64_t>(low_));
    if (high_ == -1 && low_ != 0) {
        const unsigned __int128 magnitude = 0 - low_;  // the total is low_ - 2^128
        return Cents(magnitude > most ? -Cents::kMost : -static_cast<std::int64_t>(magnitude));
    }
    return Cents(high_ > 0 ? Cents::kMost : -Cents::kMost);
}
