/*
 * Pins down the lenient accessors over Json. intValue and integerValue read a number from the
 * front of a text, truncate doubles toward zero and saturate at the 32-bit or 64-bit bounds.
 * doubleValue gives 0 for spelled-out infinities and NaN. textOf renders scalars and gives an
 * empty text for containers. parseJson and readJson turn anything but an object or array into
 * null, and readJson also flags nesting past kJsonDepthLimit; the two agree on every case. member
 * and element give null instead of failing on the wrong shape, so lookups can be chained.
 */
#include "kit/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kit {
namespace {

// These are the saturation bounds the tables below expect when a value does not fit.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// One row of the intValue table: the input and the 32-bit result it must give.
struct IntCase {
    Json value;
    std::int32_t expected;
};

TEST(JsonTest, IntValueTable) {
    // A text is read from its leading number after optional spaces and a sign, and whatever
    // follows is ignored ("12abc" gives 12). A text with no digits gives 0, as do null, arrays and
    // objects. Booleans give 1 or 0, doubles drop their fraction toward zero, and anything out of
    // range saturates, so 3000000000 gives 2147483647.
    const std::vector<IntCase> cases = {
        {12, 12},
        {"12", 12},
        {"12abc", 12},
        {" -3", -3},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {3.9, 3},
        {-3.9, -3},
        {nullptr, 0},
        {true, 1},
        {false, 0},
        {Json::array({1}), 0},
        {Json::object({{"a", 1}}), 0},
        {3000000000LL, kMax32},
        {-3000000000LL, kMin32},
        {std::numeric_limits<std::uint64_t>::max(), kMax32},
        {1e20, kMax32},
        {-1e20, kMin32},
        {"99999999999999999999", kMax32},
        {"-99999999999999999999", kMin32},
    };
    // dump() in the message names the failing row.
    for (const auto& c : cases) EXPECT_EQ(intValue(c.value), c.expected) << c.value.dump();
}

TEST(JsonTest, IntegerValueSaturatesAtSixtyFourBits) {
    EXPECT_EQ(integerValue(Json(std::numeric_limits<std::uint64_t>::max())), kMax64);
    EXPECT_EQ(integerValue(Json("99999999999999999999")), kMax64);
    EXPECT_EQ(integerValue(Json("-99999999999999999999")), kMin64);
    // These two texts are exactly the int64 minimum and maximum, so they must parse exactly rather
    // than go through the overflow path.
    EXPECT_EQ(integerValue(Json("-9223372036854775808")), kMin64);
    EXPECT_EQ(integerValue(Json("9223372036854775807")), kMax64);
    // 1e19 lies beyond the int64 range of about 9.22e18 and saturates, while 9.2e18 fits and
    // converts exactly.
    EXPECT_EQ(integerValue(Json(1e19)), kMax64);
    EXPECT_EQ(integerValue(Json(-1e19)), kMin64);
    EXPECT_EQ(integerValue(Json(9.2e18)), 9200000000000000000LL);  // large but in range: exact
    // NaN has no integer value, so it gives 0 rather than either bound.
    EXPECT_EQ(integerValue(Json(std::nan(""))), 0);
    // Eleven digits exceed 32 bits but fit in 64, which is the case integerValue covers beside
    // intValue.
    EXPECT_EQ(integerValue(Json("13800138000")), 13800138000LL);
}

TEST(JsonTest, DoubleValue) {
    EXPECT_DOUBLE_EQ(doubleValue(Json(12)), 12.0);
    EXPECT_DOUBLE_EQ(doubleValue(Json(12.5)), 12.5);
    EXPECT_DOUBLE_EQ(doubleValue(Json("12.5kg")), 12.5);
    EXPECT_DOUBLE_EQ(doubleValue(Json(" -3.5")), -3.5);
    EXPECT_DOUBLE_EQ(doubleValue(Json(".5")), 0.5);
    EXPECT_DOUBLE_EQ(doubleValue(Json("abc")), 0.0);
    // Spelled-out inf and nan give 0, while an exponent that overflows still yields infinity and
    // one that underflows yields 0.
    EXPECT_DOUBLE_EQ(doubleValue(Json("inf")), 0.0);
    EXPECT_DOUBLE_EQ(doubleValue(Json("nan")), 0.0);
    EXPECT_TRUE(std::isinf(doubleValue(Json("1e999"))));
    EXPECT_DOUBLE_EQ(doubleValue(Json("1e-999")), 0.0);
    EXPECT_DOUBLE_EQ(doubleValue(Json(true)), 1.0);
    EXPECT_DOUBLE_EQ(doubleValue(Json(nullptr)), 0.0);
}

TEST(JsonTest, TextOfTable) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {12, "12"},
        {-7, "-7"},
        {12.5, "12.5"},
        {3.0, "3"},
        {-0.25, "-0.25"},
        {0.1, "0.1"},
        {"x", "x"},
        {"", ""},
        {nullptr, ""},
        {true, "1"},
        {false, "0"},
        {Json::array({1, 2}), ""},
        {Json::object({{"a", 1}}), ""},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(textOf(value), text) << value.dump();
}

TEST(JsonTest, EqualsLiteralNeverMatchesAnAbsentValue) {
    // The answer mixes a number, a numeric string, a whole double, an empty string and a null, so
    // every kind of member is compared through its text.
    const Json answer = parseJson(R"({"status": 0, "code": "220", "price": 1.0, "empty": "", "none": null})");
    // The comparison goes through the text form: the number 0 matches "0" and the double 1.0
    // matches "1".
    EXPECT_TRUE(equalsLiteral(member(answer, "status"), "0"));
    EXPECT_TRUE(equalsLiteral(member(answer, "code"), "220"));
    EXPECT_TRUE(equalsLiteral(member(answer, "price"), "1"));
    EXPECT_TRUE(equalsLiteral(member(answer, "empty"), ""));
    EXPECT_FALSE(equalsLiteral(member(answer, "code"), "244"));
    // Absent and null match nothing, not even "" or "0".
    EXPECT_FALSE(equalsLiteral(member(answer, "missing"), ""));
    EXPECT_FALSE(equalsLiteral(member(answer, "missing"), "0"));
    EXPECT_FALSE(equalsLiteral(member(answer, "none"), ""));
    EXPECT_FALSE(equalsLiteral(member(answer, "none"), "0"));
    // member on something that is not an object gives null, and null matches nothing.
    EXPECT_FALSE(equalsLiteral(member(Json("not an object"), "status"), "0"));
    EXPECT_FALSE(equalsLiteral(Json::array(), ""));
}

TEST(JsonTest, ParseJsonGivesNullForAnythingThatIsNotAnObjectOrArray) {
    // Invalid JSON, and valid JSON with a scalar at the top, must both come back as null.
    for (const char* text : {"<html><body>error</body></html>", "", "{", "{\"a\":}", "nul", "[1,2",  // not JSON
                             "1", "\"ok\"", "true", "null"}) {  // JSON, but no container at the top
        const Json v = parseJson(text);
        EXPECT_TRUE(v.is_null()) << text;
        // A failed parse must be turned into a plain null, never left as the library's discarded
        // value.
        EXPECT_FALSE(v.is_discarded()) << text;
        EXPECT_EQ(v.dump(), "null") << text;
    }
    EXPECT_TRUE(parseJson(R"({"a": 1})").is_object());
    EXPECT_EQ(intValue(member(parseJson(R"({"status": "1"})"), "status")), 1);
    EXPECT_TRUE(parseJson("[1]").is_array());
}

// `levels` arrays or objects nested in one another, innermost `core`.
std::string nested(std::size_t levels, bool objects, const std::string& core = "1") {
    // For levels 2 with objects the text is {"a":{"a":1}}; with arrays it is [[1]].
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += objects ? "{\"a\":" : "[";
    text += core;
    for (std::size_t i = 0; i < levels; ++i) text += objects ? "}" : "]";
    return text;
}

TEST(JsonTest, TextsNestedPastTheLimitAreRefusedAndToldApartFromBrokenOnes) {
    struct Case {
        std::string name;
        std::string text;
        bool structured;
        bool tooDeep;
    };
    // Each array or object level counts toward the depth, and nested(limit, ...) sits exactly at
    // the limit and is accepted.
    const std::size_t limit = kJsonDepthLimit;
    // structured says whether the value is an object or array, and tooDeep is expected only when
    // nesting past the limit is what stops the read. Brackets inside a string do not count,
    // objects and arrays add to the same depth, and a text broken before it gets deep is reported
    // as broken, not too deep.
    const Case cases[] = {
        {"arrays at the limit", nested(limit, false), true, false},
        {"objects at the limit", nested(limit, true), true, false},
        {"arrays one past", nested(limit + 1, false), false, true},
        {"objects one past", nested(limit + 1, true), false, true},
        {"mixed one past", nested(limit / 2, true, nested(limit / 2 + 1, false)), false, true},
        {"wide but shallow", [] {
             // Each of the 200 items is one level short of the limit, and the outer array brings
             // each to exactly the limit, so width does not add to depth.
             std::string wide = "[";
             for (int i = 0; i < 200; ++i) wide += nested(limit - 1, false) + ",";
             return wide + "1]";
         }(), true, false},
        {"brackets inside a text do not count", "[\"" + std::string(100000, '[') + "\"]", true, false},
        // 600 KB of openings, never closed: refused at once, without building 300,000 levels
        {"deep and unfinished", std::string(600 * 1024, '['), false, true},
        {"deep and finished", nested(300000, false), false, true},
        {"broken, not deep", "[[1]", false, false},
        {"past the limit after a broken start", "{x" + nested(limit + 1, false), false, false},
    };
    // Every case also checks that parseJson returns the same value as readJson.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonRead read = readJson(c.text);
        EXPECT_EQ(read.value.is_structured(), c.structured);
        EXPECT_EQ(read.tooDeep, c.tooDeep);
        // A refused or broken text gives null, never part of a structure.
        if (!c.structured) {
            EXPECT_TRUE(read.value.is_null());
        }
        EXPECT_EQ(parseJson(c.text), read.value);
    }
}

TEST(JsonTest, MemberAndElementOfTheWrongShapeAreNull) {
    // member, element and member chain down to the id inside the second list item, and intValue
    // turns "15" into 15.
    const Json v = parseJson(R"({"list": [1, {"id": "15"}], "n": 3})");
    EXPECT_EQ(intValue(member(element(member(v, "list"), 1), "id")), 15);
    // Index 2 is past the end of a two-item list.
    EXPECT_TRUE(element(member(v, "list"), 2).is_null());
    EXPECT_TRUE(element(member(v, "n"), 0).is_null());
    EXPECT_TRUE(member(member(v, "n"), "x").is_null());
    EXPECT_TRUE(member(nullJson(), "x").is_null());
    EXPECT_TRUE(element(Json::array(), 0).is_null());
}

TEST(JsonTest, IsScalar) {
    EXPECT_TRUE(isScalar(Json(1)));
    EXPECT_TRUE(isScalar(Json("1")));
    EXPECT_TRUE(isScalar(Json(1.5)));
    EXPECT_TRUE(isScalar(Json(true)));
    // Null counts as no scalar, even though it is not a container either.
    EXPECT_FALSE(isScalar(Json(nullptr)));
    EXPECT_FALSE(isScalar(Json::array()));
    EXPECT_FALSE(isScalar(Json::object()));
}

}  // namespace
}  // namespace kit
