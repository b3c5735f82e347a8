#pragma once
// User defaults: a small key-value store kept as a property-list file in
// <home>/Library/Preferences/mivo.plist, written atomically (temporary file, then rename).
//
// - The file is a binary property list whose root is a dictionary (an XML one is read as well).
//   It is readable by the user alone (mode 0600).
// - Setters change the store in memory only; synchronize() writes the file. What was never
//   synchronised is lost when the application "restarts" (reload()).
// - The store follows the home folder: every call checks AppPaths::preferences(), and when the home
//   has changed (AppPaths::setHome in a new test) the store drops what it holds, unsaved values
//   included, and reads the new home's file. So a test that sets a fresh home gets a fresh store
//   without doing anything else; reload() is only needed to simulate a restart.
// - Thread-safe (one mutex); the application uses it from the main thread.
#include "kit/foundation/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kit {

class UserDefaults {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string, Bytes>;

    // The application's store, read from its file on first use (or after reload()).
    static UserDefaults& standard();

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    // A property-list string ends at an embedded NUL character; a byte that is not well-formed
    // UTF-8 is kept as U+FFFD.
    void setString(const std::string& key, const std::string& value);
    void setData(const std::string& key, const Bytes& value);
    void removeObjectForKey(const std::string& key);

    // Absent values read as false / 0 / nullopt. Numbers, booleans and texts convert as the
    // platform's store converts them:
    //  - boolForKey: a number is true when not zero; a text is true when it is "YES" or "true"
    //    (any case) or its leading integer is not zero.
    //  - integerForKey / doubleForKey: true is 1; a real is cut to its integer part (saturating);
    //    a text gives its leading decimal number ("12abc" → 12).
    //  - stringForKey: a number gives its text form (12, 12.5); true/false give "1"/"0".
    //  - dataForKey: data only.
    // Data (and any other kind of value) reads as false / 0 / nullopt through the others.
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Bytes> dataForKey(const std::string& key) const;
    // The value as stored; nullopt when absent (or of a kind the store does not hand out).
    std::optional<Value> objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Writes the store to its file now; returns whether it was written.
    bool synchronize();
    // Drops what is in memory and reads the file again (the harness's "restart").
    void reload();
    std::filesystem::path file() const;

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    UserDefaults();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kit
