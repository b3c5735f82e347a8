#pragma once
// The keychain item store: secret items by name, kept in one file in <home>/Library/Keychain that
// only the user may read (mode 0600), written atomically.
//
// The file, <home>/Library/Keychain/keychain.plist, is a binary property list: a dictionary from
// service name to the item's bytes (data). Every call reads the file afresh (nothing is cached), so
// the store follows AppPaths::setHome and survives a restart. The values never go to the debug log.
// Thread-safe.
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

class Keychain {
public:
    // Stores (or replaces) the item; false when the file could not be written.
    static bool set(const std::string& service, const std::string& value);
    // The item, or nullopt when absent (or when the file is missing or unreadable).
    static std::optional<std::string> get(const std::string& service);
    // Deletes the item; false when there was none or the file could not be written.
    static bool remove(const std::string& service);
    // The file of the current home.
    static std::filesystem::path file();
    // Opens the keychain file ahead of its first use: what writes cut short by a kill left beside
    // it goes now (each of set, get and remove does the same once per file).
    static void open();
};

}  // namespace kit
