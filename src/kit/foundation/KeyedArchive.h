#pragma once
// A keyed archive: values encoded by key into a property list (binary format) and decoded back.
//
// The archive is a binary property list whose root dictionary is
//   { "$archiver": "kit.KeyedArchiver", "$version": 1, "$top": { key: value, ... } }
// with 32-bit integers as integers, doubles as reals, texts as strings and data as data. Encoding a
// key again replaces its value. Decoding never trusts the bytes: anything that is not such an
// archive (garbage, truncated or altered bytes, another property list) opens as nullopt.
#include "kit/foundation/Bytes.h"
#include "kit/foundation/UserDefaults.h"  // kept: older code takes kit::Bytes from here

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

class KeyedArchiver {
public:
    void encodeInt32(const std::string& key, std::int32_t value);
    void encodeDouble(const std::string& key, double value);
    // An absent text: don't call. A property-list string ends at an embedded NUL character; a byte
    // that is not well-formed UTF-8 is kept as U+FFFD.
    void encodeString(const std::string& key, const std::string& value);
    void encodeData(const std::string& key, const Bytes& value);
    // The encoded archive.
    Bytes finish() const;
    // How many keys are encoded.
    std::size_t count() const;

private:
    using Entry = std::variant<std::int32_t, double, std::string, Bytes>;
    void put(const std::string& key, Entry value);
    std::vector<std::pair<std::string, Entry>> entries_;  // in the order first encoded
};

class KeyedUnarchiver {
public:
    // Fails (nullopt) when the bytes are not an archive.
    static std::optional<KeyedUnarchiver> open(const Bytes& archive);
    // Absent keys decode as 0 / 0.0 / nullopt. Numbers convert between integer and real (a real is
    // cut to its integer part, saturating at the 32-bit range); a value of another kind decodes
    // as absent.
    std::int32_t decodeInt32(const std::string& key) const;
    double decodeDouble(const std::string& key) const;
    std::optional<std::string> decodeString(const std::string& key) const;
    std::optional<Bytes> decodeData(const std::string& key) const;
    bool containsKey(const std::string& key) const;

private:
    KeyedUnarchiver() = default;
    void* item(const std::string& key) const;
    std::shared_ptr<void> root_;  // the parsed property list (copies share it; it is never changed)
    void* top_ = nullptr;         // its "$top" dictionary, owned by root_
};

}  // namespace kit
