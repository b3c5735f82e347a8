#pragma once
// User defaults: a small key-value store kept as a property-list file in
// <home>/Library/Preferences/mivo.plist, written atomically (temporary file, then rename).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kit {

using Bytes = std::vector<std::uint8_t>;

class UserDefaults {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string, Bytes>;

    // The application's store, read from its file on first use (or after reload()).
    static UserDefaults& standard();

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void setData(const std::string& key, const Bytes& value);
    void removeObjectForKey(const std::string& key);

    // Absent or another type reads as false / 0 / nullopt, like the platform's store.
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Bytes> dataForKey(const std::string& key) const;
    std::optional<Value> objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Writes the store to its file now; returns whether it was written.
    bool synchronize();
    // Drops what is in memory and reads the file again (the harness's "restart").
    void reload();
    std::filesystem::path file() const;
};

}  // namespace kit
