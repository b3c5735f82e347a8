#pragma once
// Internal to kit/foundation: property lists through libplist's C interface. Code outside the
// foundation reads property-list files through PropertyList.h, which keeps to the rules below.
//
// Why the C interface and only look-ups by key: Debian 12's libplist 2.2 aborts the process (an
// assert in plist_get_key_val) when it lists the keys of a dictionary read from crafted bytes, and
// its C++ wrapper (libplist++) lists every key while it wraps a parsed dictionary. Its binary parser
// also recurses without a depth limit. So stored bytes are checked by binaryPlistLooksSafe() first,
// and dictionaries read from bytes are only ever searched by key (plist_dict_get_item), never
// listed.
//
// Its writer turns a string that is not UTF-8 into a file it cannot read back (the whole store would
// be lost at the next start). So a list holding such a text is refused as damaged, texts written are
// made well-formed first, and toBinaryPlist() hands out only bytes that read back.
#include "kit/foundation/Bytes.h"

#include <plist/plist.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kit::detail {

struct PlistFree {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
// Owns a property-list node (and the tree below it).
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The value kinds the foundation stores.
using PlistScalar = std::variant<bool, std::int64_t, double, std::string, Bytes>;

// A structural check of a binary property list ("bplist00") before libplist parses it: the trailer,
// offset table and container references are in bounds, containers nest at most `maxDepth` deep
// (which also rules out reference cycles), and the texts are ASCII or well-formed UTF-16.
bool binaryPlistLooksSafe(const std::uint8_t* data, std::size_t size, int maxDepth = 32);

// A binary property list; null when the bytes are not one (or fail the check above).
PlistPtr parseBinaryPlist(const Bytes& bytes);
// A binary or XML property list; null when the bytes are neither (an XML one must be UTF-8, nest
// its containers at most 32 deep and be writable again).
PlistPtr parsePlist(const Bytes& bytes);
// The same for a list that is only read: it accepts and refuses the same bytes, and checks an XML
// list's written form only where its texts could differ from the well-formed UTF-8 of the file.
PlistPtr readPlist(const Bytes& bytes);
// The binary form of a tree; empty when libplist cannot write it so that it reads back.
Bytes toBinaryPlist(plist_t node);

bool isDictionary(plist_t node);
// The member `key` of a dictionary (borrowed: owned by the dictionary), or null.
plist_t dictionaryItem(plist_t dict, const std::string& key);

// A new node for a value (owned by the caller until it is put into a container). A text ends at an
// embedded NUL character, and each byte of it that is not well-formed UTF-8 becomes U+FFFD.
plist_t newNode(const PlistScalar& value);
// The value of a boolean, integer, real, string or data node (a string ends at an embedded NUL
// character); nullopt for other kinds.
std::optional<PlistScalar> scalarOf(plist_t node);

}  // namespace kit::detail
