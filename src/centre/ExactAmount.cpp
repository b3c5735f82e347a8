#include "centre/ExactAmount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Compares two digit strings without leading zeros as whole numbers.
std::strong_ordering compareMagnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    const int order = a.compare(b);
    return order < 0 ? std::strong_ordering::less : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace

ExactAmount ExactAmount::leading(std::string_view text) {
    ExactAmount amount;
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) amount.negative_ = text[i++] == '-';
    while (i < text.size() && isDigit(text[i])) amount.digits_ += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            amount.digits_ += text[i++];
            ++amount.scale_;
        }
    }
    amount.normalise();
    return amount;
}

ExactAmount ExactAmount::of(const kit::Json& value) {
    if (value.is_string()) return leading(value.get_ref<const std::string&>());
    if (value.is_number_unsigned()) return leading(std::to_string(value.get<std::uint64_t>()));
    if (value.is_number_integer()) return leading(std::to_string(value.get<std::int64_t>()));
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real)) return {};
        // The shortest fixed-point text that reads back as the same real: at most 309 digits before
        // the point and 330 after it.
        std::array<char, 700> buffer{};
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real, std::chars_format::fixed);
        if (written.ec != std::errc()) return {};
        return leading(std::string_view(buffer.data(), written.ptr - buffer.data()));
    }
    return {};
}

bool ExactAmount::isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

ExactAmount ExactAmount::whole() const {
    ExactAmount cut = *this;
    cut.digits_.resize(digits_.size() > scale_ ? digits_.size() - scale_ : 0);
    cut.scale_ = 0;
    cut.normalise();
    return cut;
}

std::string ExactAmount::text() const {
    if (digits_.empty()) return "0";
    std::string digits = digits_;
    if (digits.size() <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
    if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
    return (negative_ ? "-" : "") + digits;
}

void ExactAmount::normalise() {
    while (scale_ > 0 && !digits_.empty() && digits_.back() == '0') {
        digits_.pop_back();
        --scale_;
    }
    const auto first = digits_.find_first_not_of('0');
    digits_.erase(0, first == std::string::npos ? digits_.size() : first);
    if (digits_.empty()) {
        scale_ = 0;
        negative_ = false;
    }
}

ExactAmount operator*(const ExactAmount& a, const ExactAmount& b) {
    ExactAmount product;
    if (a.isZero() || b.isZero()) return product;
    // Long multiplication, least significant digit first.
    std::vector<unsigned> sum(a.digits_.size() + b.digits_.size(), 0);
    for (std::size_t i = 0; i < a.digits_.size(); ++i) {
        const unsigned x = a.digits_[a.digits_.size() - 1 - i] - '0';
        if (x == 0) continue;
        unsigned carry = 0;
        std::size_t j = 0;
        for (; j < b.digits_.size(); ++j) {
            const unsigned cell = sum[i + j] + x * (b.digits_[b.digits_.size() - 1 - j] - '0') + carry;
            sum[i + j] = cell % 10;
            carry = cell / 10;
        }
        for (std::size_t k = i + j; carry != 0; ++k) {
            const unsigned cell = sum[k] + carry;
            sum[k] = cell % 10;
            carry = cell / 10;
        }
    }
    product.digits_.reserve(sum.size());
    for (auto digit = sum.rbegin(); digit != sum.rend(); ++digit) product.digits_ += static_cast<char>('0' + *digit);
    product.scale_ = a.scale_ + b.scale_;
    product.negative_ = a.negative_ != b.negative_;
    product.normalise();
    return product;
}

std::strong_ordering operator<=>(const ExactAmount& a, const ExactAmount& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    // Same sign: compare the magnitudes at one scale.
    std::string x = a.digits_;
    std::string y = b.digits_;
    if (!x.empty() && a.scale_ < b.scale_) x.append(b.scale_ - a.scale_, '0');
    if (!y.empty() && b.scale_ < a.scale_) y.append(a.scale_ - b.scale_, '0');
    const auto magnitude = compareMagnitude(x, y);
    return a.negative_ ? 0 <=> magnitude : magnitude;
}
