#pragma once
// The service settings: where the web service lives, the words that sign requests and the keys of
// the SMS and WeChat layers. Nothing secret is compiled in.
//
// Read from a settings file of `Name = value` lines, then from environment variables `MIVO_<Name>`,
// which win. A value is everything after the first `=`, trimmed, `#` included; a line whose first
// non-blank character is `#` is a comment, and blank lines are skipped. The file is the one given to load(),
// else $MIVO_SETTINGS, else <home>/settings; it is read once. The environment is looked at on every
// current(), so a variable set while the application runs (as the test harness does) counts from
// the next request on; the settings are made again only when its MIVO_ variables have changed. A
// missing value reads as an empty text.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class Settings {
public:
    std::string ServiceBaseAddress;  // scheme and host of the web service, e.g. http://127.0.0.1:8080
    std::string ServiceToken;        // sent as `to` or `ap` by a few operations
    std::string RegisterSignSuffix;  // appended before hashing the registration's sign
    std::string PasswordSignSuffix;  // appended before hashing the password requests' sign
    std::string SmsAppKey;
    std::string SmsAppSecret;
    std::string SmsServiceAddress;
    std::string WeChatAppId;
    std::string WeChatAppSecret;
    std::string WeChatApiAddress;
    std::string WeChatInstalled;  // "true" where the WeChat app is installed; absent on Linux
    std::string RequestTimeout;   // seconds a request to the services may take; empty: 60

    // RequestTimeout when it is a positive number of seconds, else nothing (the HTTP client's own
    // limit holds).
    std::optional<double> requestTimeout() const;

    // Reads the settings file (again), replacing the values read before from a file.
    static void load(const std::optional<std::filesystem::path>& file = std::nullopt);
    // The file's values with the environment's on top; the first call reads the default file.
    static Settings current();
    // The same without a copy: the settings made last, shared while neither the environment's
    // MIVO_ variables nor the file change (then the next call makes new ones).
    static std::shared_ptr<const Settings> shared();
};
