#pragma once
// The keychain item store: secret items by name, kept in one file in <home>/Library/Keychain that
// only the user may read (mode 0600), written atomically.
#include <optional>
#include <string>

namespace kit {

class Keychain {
public:
    static bool set(const std::string& service, const std::string& value);
    static std::optional<std::string> get(const std::string& service);
    static bool remove(const std::string& service);
};

}  // namespace kit
