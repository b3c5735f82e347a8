#include "kit/foundation/PlistSupport.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::detail {
namespace {

std::uint64_t bigEndian(const std::uint8_t* p, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

constexpr char kBinaryMagic[] = "bplist00";

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none (a stray or
// missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8SequenceAt(const std::uint8_t* text, std::size_t size, std::size_t i) {
    const std::uint8_t c = text[i];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (size - i < length || text[i + 1] < low || text[i + 1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((text[i + k] & 0xC0) != 0x80) return 0;
    return length;
}

bool isUtf8(const std::uint8_t* text, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        // Runs of ASCII (most of an XML list) eight bytes at a time.
        while (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i == size) break;
        const std::size_t length = utf8SequenceAt(text, size, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Big-endian UTF-16 whose surrogates come in pairs.
bool isUtf16(const std::uint8_t* text, std::uint64_t units) {
    for (std::uint64_t k = 0; k < units; ++k) {
        const unsigned unit = static_cast<unsigned>(text[2 * k] << 8 | text[2 * k + 1]);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (++k == units) return false;
            const unsigned next = static_cast<unsigned>(text[2 * k] << 8 | text[2 * k + 1]);
            if (next < 0xDC00 || next > 0xDFFF) return false;
        }
    }
    return true;
}

// Whether the <array> and <dict> elements of an XML property list nest at most `maxDepth` deep.
// Counted on the raw text (a tag inside a comment counts too), which errs on the safe side.
bool xmlNestingWithin(const Bytes& xml, int maxDepth) {
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view tag = text.substr(at + 1);
        const bool closing = tag.starts_with('/');
        const std::string_view name = tag.substr(closing ? 1 : 0);
        if (!name.starts_with("array") && !name.starts_with("dict")) continue;
        const auto end = text.find('>', at);
        if (end == std::string_view::npos) break;
        if (closing) {
            --depth;
        } else if (text[end - 1] != '/' && ++depth > maxDepth) {
            return false;
        }
    }
    return true;
}

// A text as libplist can write it: its writer makes an unreadable file of a string that is not
// UTF-8, so each ill-formed byte becomes U+FFFD.
std::string wellFormedUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceAt(bytes, text.size(), i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

bool startsWithBinaryMagic(const Bytes& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kBinaryMagic, 8) == 0;
}

}  // namespace

bool binaryPlistLooksSafe(const std::uint8_t* d, std::size_t n, int maxDepth) {
    if (maxDepth < 1 || maxDepth > 255) return false;
    if (n < 8 + 32 || std::memcmp(d, kBinaryMagic, 8) != 0) return false;
    if (n > std::numeric_limits<std::uint32_t>::max()) return false;  // libplist takes a 32-bit size
    const std::uint8_t* trailer = d + n - 32;
    const unsigned offsetSize = trailer[6];
    const unsigned refSize = trailer[7];
    const std::uint64_t count = bigEndian(trailer + 8, 8);
    const std::uint64_t top = bigEndian(trailer + 16, 8);
    const std::uint64_t table = bigEndian(trailer + 24, 8);
    const std::uint64_t tableEnd = n - 32;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) return false;
    if (count == 0 || count > n || top >= count) return false;
    if (table < 8 || table > tableEnd || (tableEnd - table) / offsetSize < count) return false;

    // Depth-first over the containers reachable from the top object. An object is explored again
    // only when reached deeper than before, so the work is bounded by maxDepth times the
    // references, and a cycle ends by passing maxDepth.
    std::vector<std::uint8_t> exploredAt(count, 0);
    std::vector<std::pair<std::uint64_t, int>> stack{{top, 1}};
    std::uint64_t budget = 8'000'000;
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        if (depth > maxDepth) return false;
        if (exploredAt[object] >= depth) continue;
        exploredAt[object] = static_cast<std::uint8_t>(depth);
        const std::uint64_t offset = bigEndian(d + table + object * offsetSize, offsetSize);
        if (offset < 8 || offset >= table) return false;
        const std::uint8_t marker = d[offset];
        const unsigned kind = marker >> 4;
        const bool container = kind == 0xA || kind == 0xC || kind == 0xD;
        const bool text = kind == 0x5 || kind == 0x6;  // ASCII or UTF-16
        if (!container && !text) continue;
        std::uint64_t items = marker & 0x0F;
        std::uint64_t pos = offset + 1;
        if (items == 0x0F) {  // the count follows as an integer object
            if (pos >= table) return false;
            const std::uint8_t intMarker = d[pos];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) return false;
            const unsigned width = 1u << (intMarker & 0x0F);
            if (table - pos - 1 < width) return false;
            items = bigEndian(d + pos + 1, width);
            pos += 1 + width;
        }
        if (items > n) return false;
        if (text) {
            // libplist hands out the bytes of an ASCII string as they are, and writes a string
            // that is not UTF-8 into a file it cannot read: such a text makes the file damaged.
            const std::uint64_t bytes = kind == 0x6 ? items * 2 : items;
            if (bytes > table - pos) return false;
            if (kind == 0x5) {
                for (std::uint64_t k = 0; k < bytes; ++k)
                    if (d[pos + k] >= 0x80) return false;
            } else if (!isUtf16(d + pos, items)) {
                return false;
            }
            continue;
        }
        const std::uint64_t refs = kind == 0xD ? items * 2 : items;
        if (refs > (table - pos) / refSize) return false;
        if (refs > budget) return false;
        budget -= refs;
        for (std::uint64_t k = 0; k < refs; ++k) {
            const std::uint64_t child = bigEndian(d + pos + k * refSize, refSize);
            if (child >= count) return false;
            stack.emplace_back(child, depth + 1);
        }
    }
    return true;
}

PlistPtr parseBinaryPlist(const Bytes& bytes) {
    if (!startsWithBinaryMagic(bytes) || !binaryPlistLooksSafe(bytes.data(), bytes.size())) return nullptr;
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    return PlistPtr(root);
}

namespace {

// The XML property list in `bytes` as libplist reads it, when the bytes pass the checks that keep
// its parser and the tree safe: UTF-8 text, containers nested at most 32 deep. Null otherwise.
PlistPtr parseXmlPlist(const Bytes& bytes) {
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;  // BOM
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    if (i >= bytes.size() || bytes[i] != '<') return nullptr;
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    // libplist keeps the bytes of the XML texts as they are (see binaryPlistLooksSafe), and frees
    // and writes a tree recursively (deep nesting overflows the stack).
    if (!isUtf8(bytes.data(), bytes.size()) || !xmlNestingWithin(bytes, 32)) return nullptr;
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    return PlistPtr(root);
}

// Whether the XML text holds a character reference ("&#...;"): the one way its texts can come out
// of libplist's parser as something other than the well-formed UTF-8 they were written in (a
// reference to a lone surrogate is kept as its three bytes).
bool hasCharacterReference(const Bytes& xml) {
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    return text.find("&#") != std::string_view::npos;
}

}  // namespace

PlistPtr parsePlist(const Bytes& bytes) {
    if (startsWithBinaryMagic(bytes)) return parseBinaryPlist(bytes);
    PlistPtr tree = parseXmlPlist(bytes);
    // What is read is what can be written again.
    if (tree && toBinaryPlist(tree.get()).empty()) return nullptr;
    return tree;
}

PlistPtr readPlist(const Bytes& bytes) {
    if (startsWithBinaryMagic(bytes)) return parseBinaryPlist(bytes);
    PlistPtr tree = parseXmlPlist(bytes);
    // Texts taken from well-formed UTF-8 as they are always write back; only a list with a
    // character reference needs the written form checked.
    if (tree && hasCharacterReference(bytes) && toBinaryPlist(tree.get()).empty()) return nullptr;
    return tree;
}

Bytes toBinaryPlist(plist_t node) {
    char* buffer = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &buffer, &length);
    Bytes out;
    if (buffer) {
        out.assign(reinterpret_cast<const std::uint8_t*>(buffer), reinterpret_cast<const std::uint8_t*>(buffer) + length);
        plist_to_bin_free(buffer);
    }
    // Never hand out a file that would not be read back: a store written so would be lost whole.
    if (!out.empty() && !parseBinaryPlist(out)) out.clear();
    return out;
}

bool isDictionary(plist_t node) { return node && plist_get_node_type(node) == PLIST_DICT; }

plist_t dictionaryItem(plist_t dict, const std::string& key) {
    if (!isDictionary(dict)) return nullptr;
    return plist_dict_get_item(dict, key.c_str());
}

plist_t newNode(const PlistScalar& value) {
    struct Maker {
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(std::int64_t i) const { return plist_new_uint(static_cast<std::uint64_t>(i)); }
        plist_t operator()(double r) const { return plist_new_real(r); }
        // A property-list string is a C string: an embedded NUL ends it.
        plist_t operator()(const std::string& s) const { return plist_new_string(wellFormedUtf8(s.c_str()).c_str()); }
        plist_t operator()(const Bytes& b) const {
            static const char empty = 0;
            return plist_new_data(b.empty() ? &empty : reinterpret_cast<const char*>(b.data()), b.size());
        }
    };
    return std::visit(Maker{}, value);
}

std::optional<PlistScalar> scalarOf(plist_t node) {
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PlistScalar(b != 0);
    }
    case PLIST_UINT: {
        // Binary property lists keep integers as signed 64-bit values; libplist hands them out
        // as their unsigned bit pattern.
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return PlistScalar(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
        double r = 0;
        plist_get_real_val(node, &r);
        return PlistScalar(r);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* p = plist_get_string_ptr(node, &length);
        // A text read ends at an embedded NUL character, as a text written does (a UTF-16 string may
        // hold U+0000).
        return PlistScalar(p ? std::string(p, ::strnlen(p, static_cast<std::size_t>(length))) : std::string());
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        Bytes b;
        if (p && length) b.assign(reinterpret_cast<const std::uint8_t*>(p), reinterpret_cast<const std::uint8_t*>(p) + length);
        return PlistScalar(std::move(b));
    }
    default:
        return std::nullopt;
    }
}

}  // namespace kit::detail
