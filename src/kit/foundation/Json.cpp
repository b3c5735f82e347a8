#include "kit/foundation/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kit {

Json parseJson(std::string_view text) {
    // Without exceptions the library answers a parse error with a "discarded" value, which is not
    // null (is_null() is false, dump() gives "<discarded>"): turn it into the promised null.
    Json v = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded() || !v.is_structured()) return nullptr;
    return v;
}

const Json& nullJson() {
    static const Json null;
    return null;
}

const Json& member(const Json& v, std::string_view key) {
    if (!v.is_object()) return nullJson();
    auto it = v.find(key);
    return it == v.end() ? nullJson() : *it;
}

const Json& element(const Json& v, std::size_t i) {
    if (!v.is_array() || i >= v.size()) return nullJson();
    return v[i];
}

namespace {

// The leading decimal integer of a text, as the platform's integer parsing reads it.
std::int64_t leadingInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t value = 0;
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int digit = s[i] - '0';
        if (value > (max - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : max;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The leading decimal number of a text ("12.5kg" → 12.5, " -3" → -3); 0 when it has none. Only
// decimal notation with an optional exponent: no "inf", "nan" or hexadecimal.
double leadingReal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    auto digitAt = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    if (!digitAt(i) && !(i < s.size() && s[i] == '.' && digitAt(i + 1))) return 0.0;
    double out = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), out, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the nearest the type has.
        std::string_view number(s.data() + i, static_cast<std::size_t>(r.ptr - (s.data() + i)));
        std::size_t e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        out = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -out : out;
}

std::int64_t saturate(double d) {
    constexpr double limit = 9223372036854775808.0;  // 2^63, exactly representable
    if (std::isnan(d)) return 0;
    if (d >= limit) return std::numeric_limits<std::int64_t>::max();
    if (d <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t integerValue(const Json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) return saturate(v.get<double>());
    if (v.is_string()) return leadingInteger(v.get_ref<const std::string&>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

std::int32_t intValue(const Json& v) {
    auto n = integerValue(v);
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(n);
}

double doubleValue(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return leadingReal(v.get_ref<const std::string&>());
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    return 0.0;
}

std::string textOf(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", d);
            return buf;
        }
        return v.dump();  // shortest text that reads back as the same number
    }
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return {};
}

bool equalsLiteral(const Json& v, std::string_view literal) {
    return isScalar(v) && textOf(v) == literal;
}

bool isScalar(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

}  // namespace kit
