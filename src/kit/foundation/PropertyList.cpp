/*
 * Reads property lists into shared trees and hands out nodes of them. readFile checks the file's
 * kind and size, then passes its bytes to fromBytes, which parses them through detail::readPlist
 * and gives the root to a shared_ptr that frees it with PlistFree. Every PropertyList taken from
 * that root by member, element or elements holds the same shared_ptr, so the tree lives until its
 * last node is dropped. Values come out through detail::scalarOf, and dictionaries are only
 * searched by key.
 */
#include "kit/foundation/PropertyList.h"

#include "kit/foundation/Files.h"
#include "kit/foundation/PlistSupport.h"

#include <system_error>

namespace kit {
namespace {

// Gives a value only when the node's kind matches T exactly: an integer node asked for a double
// gives nullopt.
template <class T>
std::optional<T> scalar(plist_t node) {
    auto value = detail::scalarOf(node);
    if (!value) return std::nullopt;
    if (const T* v = std::get_if<T>(&*value)) return *v;
    return std::nullopt;
}

}  // namespace

PropertyList PropertyList::readFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked before reading and again after, because the file may change in between.
    if (ec || size > kMaxFileSize) return {};
    auto bytes = kit::readFile(file);
    if (!bytes || bytes->size() > kMaxFileSize) return {};
    return fromBytes(*bytes);
}

PropertyList PropertyList::fromBytes(const Bytes& bytes) {
    detail::PlistPtr root = detail::readPlist(bytes);
    if (!root) return {};
    void* node = root.get();
    // The shared_ptr takes the root over from the unique_ptr. It is both the tree's owner and the
    // returned node.
    std::shared_ptr<void> tree(root.release(), detail::PlistFree{});
    return PropertyList(std::move(tree), node);
}

PropertyList::Kind PropertyList::kind() const {
    if (!node_) return Kind::Nothing;
    switch (plist_get_node_type(node_)) {
    case PLIST_DICT: return Kind::Dictionary;
    case PLIST_ARRAY: return Kind::Array;
    case PLIST_STRING: return Kind::String;
    case PLIST_UINT: return Kind::Integer;
    case PLIST_REAL: return Kind::Real;
    case PLIST_BOOLEAN: return Kind::Boolean;
    case PLIST_DATA: return Kind::Data;
    default: return Kind::Other;
    }
}

PropertyList PropertyList::member(const std::string& key) const { return child(detail::dictionaryItem(node_, key)); }

std::size_t PropertyList::count() const { return isArray() ? plist_array_get_size(node_) : 0; }

PropertyList PropertyList::element(std::size_t index) const {
    // count() is 0 for a non-array, so any index on another kind gives nothing.
    if (index >= count()) return {};
    return child(plist_array_get_item(node_, static_cast<std::uint32_t>(index)));
}

std::vector<PropertyList> PropertyList::elements() const {
    std::vector<PropertyList> out;
    const std::size_t n = count();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(element(i));
    return out;
}

std::optional<std::string> PropertyList::string() const { return scalar<std::string>(node_); }
std::optional<std::int64_t> PropertyList::integer() const { return scalar<std::int64_t>(node_); }
std::optional<double> PropertyList::real() const { return scalar<double>(node_); }
std::optional<bool> PropertyList::boolean() const { return scalar<bool>(node_); }
std::optional<Bytes> PropertyList::data() const { return scalar<Bytes>(node_); }

}  // namespace kit
