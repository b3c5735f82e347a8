#pragma once
// Reading service answers without trusting their shape. Values are kept as the service sent them
// (text or number); readers use a value as its integer value or compare its text form with a
// literal. Nothing here throws on a missing member or a wrong type.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kit {

using Json = nlohmann::json;

// How deep arrays and objects may nest in a text from outside (an answer, a link): `[]` is one
// level, `[[]]` two. Deeper texts are refused before anything is built from them, so no reader,
// copy or printer of a value ever walks more levels than this.
inline constexpr std::size_t kJsonDepthLimit = 128;

// The outcome of reading a text from outside.
struct JsonRead {
    Json value;            // as parseJson gives it
    bool tooDeep = false;  // refused: nested deeper than kJsonDepthLimit (`value` is null)
};

// Parses a body into an object or an array, as the platform's JSON reader does by default:
// anything else (not JSON, or a bare text, number, true, false or null) gives null, and so does a
// text nested deeper than kJsonDepthLimit; readJson tells the two apart.
JsonRead readJson(std::string_view text);
Json parseJson(std::string_view text);

// A shared null, for "absent".
const Json& nullJson();
// The member `key` of an object, or null when `v` is not an object or has no such member.
const Json& member(const Json& v, std::string_view key);
// Element `i` of an array, or null.
const Json& element(const Json& v, std::size_t i);

// The integer value: a number's integer part, a text's leading decimal integer (leading spaces and
// a sign allowed, as "12abc" → 12), true → 1; 0 for anything else. Saturates at the 32-bit range.
std::int32_t intValue(const Json& v);
// The same in 64 bits.
std::int64_t integerValue(const Json& v);
// A number's value, or a text's leading decimal number; 0 otherwise.
double doubleValue(const Json& v);

// The text form: a text as it is; an integer in decimal; a real in its shortest form ("12.5",
// "3" for 3.0); true/false as "1"/"0"; "" for null, objects and arrays.
std::string textOf(const Json& v);
// A present value (text or number) whose text form equals `literal`. Null matches nothing.
bool equalsLiteral(const Json& v, std::string_view literal);
// Whether `v` is a text or a number (a value a record may hold).
bool isScalar(const Json& v);

// Fills a record's fields from an answer object, each with the member of its key as it is (null
// when absent):  copyMembers(m, entry, {{&CommodityModel::cid, "id"}, {&CommodityModel::img, "img"}});
template <class Record>
void copyMembers(Record& record, const Json& source,
                 std::initializer_list<std::pair<Json std::type_identity_t<Record>::*, std::string_view>> fields) {
    for (const auto& [field, key] : fields) record.*field = member(source, key);
}

}  // namespace kit
