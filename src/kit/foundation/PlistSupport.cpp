#include "kit/foundation/PlistSupport.h"

#include <cstring>
#include <limits>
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
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;  // not a container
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

PlistPtr parsePlist(const Bytes& bytes) {
    if (startsWithBinaryMagic(bytes)) return parseBinaryPlist(bytes);
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;  // BOM
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    if (i >= bytes.size() || bytes[i] != '<') return nullptr;
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    return PlistPtr(root);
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
        plist_t operator()(const std::string& s) const { return plist_new_string(s.c_str()); }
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
        return PlistScalar(p ? std::string(p, static_cast<std::size_t>(length)) : std::string());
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
