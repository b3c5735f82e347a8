#pragma once
// Property lists read from files or bytes (XML or binary), as the platform's dictionary- and
// array-from-file readers give them: the application's data files among its resources.
//
// A PropertyList is one node of a tree read whole. It shares the tree, so a member or an element
// taken from it stays valid while any node of that tree is held, and copies are cheap. An empty
// PropertyList ("nothing") stands for a missing file, unreadable content, a key that is not there
// or an index out of range; asking it for more gives nothing again.
//
// Values are found by key or by index only. A dictionary's keys are never listed: Debian 12's
// libplist aborts on some damaged input when it lists them (see PlistSupport.h). Binary content
// passes the same structural check as the stored files before it is parsed.
#include "kit/foundation/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class PropertyList {
public:
    enum class Kind { Nothing, Dictionary, Array, String, Integer, Real, Boolean, Data, Other };

    // Files larger than this are not read (the whole tree is built in memory).
    static constexpr std::uintmax_t kMaxFileSize = 16u << 20;

    PropertyList() = default;

    // The property list in `file`; nothing when the file is missing, not a regular file, larger
    // than kMaxFileSize, unreadable or not a property list.
    static PropertyList readFile(const std::filesystem::path& file);
    // The property list in `bytes` (XML or binary); nothing when they are not one.
    static PropertyList fromBytes(const Bytes& bytes);

    Kind kind() const;
    explicit operator bool() const { return node_ != nullptr; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }

    // The member `key` of a dictionary; nothing for another kind or a key that is not there.
    PropertyList member(const std::string& key) const;
    // The number of elements of an array; 0 for another kind.
    std::size_t count() const;
    // The element at `index` of an array; nothing for another kind or an index out of range.
    PropertyList element(std::size_t index) const;
    // All elements of an array, in order; none for another kind.
    std::vector<PropertyList> elements() const;

    // The value of a node of that kind; nullopt for any other kind (no conversion).
    std::optional<std::string> string() const;
    std::optional<std::int64_t> integer() const;
    std::optional<double> real() const;
    std::optional<bool> boolean() const;
    std::optional<Bytes> data() const;

private:
    PropertyList(std::shared_ptr<void> tree, void* node) : tree_(std::move(tree)), node_(node) {}
    PropertyList child(void* node) const { return node ? PropertyList(tree_, node) : PropertyList(); }

    std::shared_ptr<void> tree_;  // the root of the tree, freed with the last node held
    void* node_ = nullptr;        // a node inside that tree (plist_t)
};

}  // namespace kit
