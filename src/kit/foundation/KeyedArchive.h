#pragma once
// A keyed archive: values encoded by key into a property list (binary format) and decoded back.
#include "kit/foundation/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

class KeyedArchiver {
public:
    void encodeInt32(const std::string& key, std::int32_t value);
    void encodeDouble(const std::string& key, double value);
    void encodeString(const std::string& key, const std::string& value);  // an absent text: don't call
    void encodeData(const std::string& key, const Bytes& value);
    // The encoded archive.
    Bytes finish() const;
    std::size_t count() const;
};

class KeyedUnarchiver {
public:
    // Fails (nullopt) when the bytes are not an archive.
    static std::optional<KeyedUnarchiver> open(const Bytes& archive);
    // Absent keys decode as 0 / 0.0 / nullopt.
    std::int32_t decodeInt32(const std::string& key) const;
    double decodeDouble(const std::string& key) const;
    std::optional<std::string> decodeString(const std::string& key) const;
    std::optional<Bytes> decodeData(const std::string& key) const;
    bool containsKey(const std::string& key) const;
};

}  // namespace kit
