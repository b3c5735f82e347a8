/*
 * Encodes typed values under keys into a binary property list with a fixed root layout, and
 * decodes such archives back. KeyedArchiver only collects entries; finish builds the dictionary
 * from them, so order and repeated keys are settled in memory first. KeyedUnarchiver::open checks
 * the root and its "$archiver" marker once. Each decode then looks its key up in the kept "$top"
 * dictionary. Decoders convert between integer, real and boolean, and fall back to zero or nullopt
 * for anything else.
 */
#include "kit/foundation/KeyedArchive.h"

#include "kit/foundation/PlistSupport.h"

#include <cmath>
#include <limits>

namespace kit {
namespace {

constexpr const char* kArchiver = "kit.KeyedArchiver";
constexpr std::int64_t kVersion = 1;

std::int32_t clampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN gives 0, and anything at or beyond
// the 32-bit limits saturates, 1e10 giving 2147483647.
std::int32_t realToInt32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

}  // namespace

// --- KeyedArchiver ---

void KeyedArchiver::put(const std::string& key, Entry value) {
    // A linear search keeps each key once: a repeated key takes the new value but keeps the
    // position where it was first encoded.
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

void KeyedArchiver::encodeInt32(const std::string& key, std::int32_t value) { put(key, value); }
void KeyedArchiver::encodeDouble(const std::string& key, double value) { put(key, value); }
void KeyedArchiver::encodeString(const std::string& key, const std::string& value) { put(key, value); }
void KeyedArchiver::encodeData(const std::string& key, const Bytes& value) { put(key, value); }

std::size_t KeyedArchiver::count() const { return entries_.size(); }

Bytes KeyedArchiver::finish() const {
    detail::PlistPtr root(plist_new_dict());
    plist_t top = plist_new_dict();
    for (const auto& [key, value] : entries_) {
        detail::PlistScalar scalar = std::visit(
            [](const auto& v) -> detail::PlistScalar {
                using T = std::decay_t<decltype(v)>;
                // The property-list scalar carries integers as std::int64_t, so int32 values widen
                // here; the other kinds pass through unchanged.
                if constexpr (std::is_same_v<T, std::int32_t>) return std::int64_t{v};
                else return v;
            },
            value);
        plist_dict_set_item(top, key.c_str(), detail::newNode(scalar));
    }
    plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiver));
    plist_dict_set_item(root.get(), "$version", plist_new_uint(kVersion));
    // plist_dict_set_item hands each node to its dictionary, so top belongs to root after this,
    // and freeing root frees the whole tree.
    plist_dict_set_item(root.get(), "$top", top);
    return detail::toBinaryPlist(root.get());
}

// --- KeyedUnarchiver ---

std::optional<KeyedUnarchiver> KeyedUnarchiver::open(const Bytes& archive) {
    detail::PlistPtr root = detail::parseBinaryPlist(archive);
    // Garbage or truncated bytes give a null or non-dictionary root and fail here, before any key
    // is read.
    if (!detail::isDictionary(root.get())) return std::nullopt;
    auto archiver = detail::scalarOf(detail::dictionaryItem(root.get(), "$archiver"));
    if (!archiver || !std::holds_alternative<std::string>(*archiver) || std::get<std::string>(*archiver) != kArchiver)
        return std::nullopt;
    plist_t top = detail::dictionaryItem(root.get(), "$top");
    if (!detail::isDictionary(top)) return std::nullopt;
    KeyedUnarchiver u;
    u.top_ = top;
    // Ownership moves to a shared pointer with the plist deleter. Copies of the unarchiver then
    // share one tree, and top_, which points inside it, stays valid while any copy lives.
    u.root_ = std::shared_ptr<void>(root.release(), detail::PlistFree{});
    return u;
}

void* KeyedUnarchiver::item(const std::string& key) const { return detail::dictionaryItem(top_, key); }

bool KeyedUnarchiver::containsKey(const std::string& key) const { return item(key) != nullptr; }

std::int32_t KeyedUnarchiver::decodeInt32(const std::string& key) const {
    auto v = detail::scalarOf(item(key));
    if (!v) return 0;
    // A stored integer is clamped to 32 bits, so 5000000000 decodes as 2147483647.
    if (auto* i = std::get_if<std::int64_t>(&*v)) return clampToInt32(*i);
    if (auto* d = std::get_if<double>(&*v)) return realToInt32(*d);
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    return 0;
}

double KeyedUnarchiver::decodeDouble(const std::string& key) const {
    auto v = detail::scalarOf(item(key));
    if (!v) return 0.0;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    // Integers beyond 2^53 in magnitude lose precision in this conversion.
    if (auto* i = std::get_if<std::int64_t>(&*v)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    return 0.0;
}

std::optional<std::string> KeyedUnarchiver::decodeString(const std::string& key) const {
    auto v = detail::scalarOf(item(key));
    // Data or a number under the key decodes as absent here; it is not converted to text.
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(std::move(*v));
}

std::optional<Bytes> KeyedUnarchiver::decodeData(const std::string& key) const {
    auto v = detail::scalarOf(item(key));
    if (!v || !std::holds_alternative<Bytes>(*v)) return std::nullopt;
    return std::get<Bytes>(std::move(*v));
}

}  // namespace kit
