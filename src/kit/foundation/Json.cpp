/*
 * Parses outside JSON text under a nesting limit and reads values leniently: numbers, texts and
 * booleans convert to integers, reals or text instead of failing. readJson drives the library's
 * SAX parser through DepthLimitedReader. That reader builds the same tree as the library, but
 * stops the parse as soon as a level opens past kJsonDepthLimit. member and element return a
 * shared static null for anything absent, so lookups chain without checks. The numeric readers
 * saturate at their type's range rather than overflow.
 */
#include "kit/foundation/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kit {

namespace {

// The library's own reader (the one Json::parse uses) with a depth count: opening a level past the
// limit stops the parse at once.
class DepthLimitedReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // With allow_exceptions false, a syntax error ends the parse with a false result instead of
    // throwing.
    explicit DepthLimitedReader(Json& root) : json_sax_dom_parser(root, /*allow_exceptions=*/false) {}

    // Each opening checks the depth before the base class builds anything, so a refused level
    // never reaches the tree.
    bool start_object(std::size_t elements) { return enter() && json_sax_dom_parser::start_object(elements); }
    bool start_array(std::size_t elements) { return enter() && json_sax_dom_parser::start_array(elements); }
    bool end_object() { return leave() && json_sax_dom_parser::end_object(); }
    bool end_array() { return leave() && json_sax_dom_parser::end_array(); }

    bool tooDeep = false;

private:
    bool enter() {
        // The count rises before the test: with a limit of 128, the 128th level opens, and the
        // 129th sets tooDeep and makes the parser stop.
        if (++depth_ <= kJsonDepthLimit) return true;
        tooDeep = true;
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }
    std::size_t depth_ = 0;
};

}  // namespace

JsonRead readJson(std::string_view text) {
    JsonRead read;
    Json value;
    DepthLimitedReader reader(value);
    // strict true makes trailing content after the first value a failure, so "{} x" gives null.
    const bool complete = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json,
                                          /*strict=*/true);
    // tooDeep is tested first because the stopped parse also reports failure; only this flag tells
    // the two causes apart.
    if (reader.tooDeep) {
        read.tooDeep = true;
    } else if (complete && !reader.is_errored() && value.is_structured()) {
        // Anything else, including a bare text, number, true, false or null, gives null.
        read.value = std::move(value);
    }
    return read;
}

Json parseJson(std::string_view text) { return readJson(text).value; }

const Json& nullJson() {
    static const Json null;
    return null;
}

// Returning a reference to the shared null lets callers chain member(member(v, "a"), "b") with no
// copies or null checks.
const Json& member(const Json& v, std::string_view key) {
    if (!v.is_object()) return nullJson();
    auto it = v.find(key);
    return it == v.end() ? nullJson() : *it;
}

const Json& element(const Json& v, std::size_t i) {
    // The bounds test comes first because operator[] on a const array does not check the index.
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
        // The test runs before the multiplication, so value never overflows. Once another digit
        // would pass the 64-bit maximum, the result is the maximum, or the minimum for a negative
        // text.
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
    // A digit, or a point followed by a digit, must come next, so "-", "." and "e5" give 0. This
    // also means from_chars never sees a sign.
    if (!digitAt(i) && !(i < s.size() && s[i] == '.' && digitAt(i + 1))) return 0.0;
    double out = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), out, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the nearest the type has.
        std::string_view number(s.data() + i, static_cast<std::size_t>(r.ptr - (s.data() + i)));
        // from_chars still sets ptr past the number when it is out of range. A negative exponent,
        // as in "1e-400", gives 0. Any other case, as in "1e400", gives infinity before the sign
        // is applied.
        std::size_t e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        out = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -out : out;
}

std::int64_t saturate(double d) {
    // As a double, 2^63 is one past the int64 maximum. Values at or beyond it saturate, and
    // everything smaller converts by truncation, 3.9 giving 3.
    constexpr double limit = 9223372036854775808.0;  // 2^63, exactly representable
    if (std::isnan(d)) return 0;
    if (d >= limit) return std::numeric_limits<std::int64_t>::max();
    if (d <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t integerValue(const Json& v) {
    if (v.is_number_integer()) {
        // An unsigned value above the int64 maximum, such as 18446744073709551615, saturates to
        // the maximum instead of wrapping negative.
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
    // Clamps the 64-bit result, so the text "3000000000" gives 2147483647.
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
        // A whole real below 1e15 in magnitude prints without a fraction, so 3.0 gives "3" rather
        // than the library's "3.0".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", d);
            return buf;
        }
        return v.dump();  // shortest text that reads back as the same number
    }
    // Booleans print as "1" or "0", so equalsLiteral(v, "1") matches true as well as the number 1
    // and the text "1".
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return {};
}

bool equalsLiteral(const Json& v, std::string_view literal) {
    // The scalar test keeps null, objects and arrays, whose text form is empty, from matching an
    // empty literal.
    return isScalar(v) && textOf(v) == literal;
}

bool isScalar(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

}  // namespace kit
