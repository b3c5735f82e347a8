#include "service/Settings.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include <unistd.h>

namespace {

constexpr std::pair<std::string_view, std::string Settings::*> kFields[] = {
    {"ServiceBaseAddress", &Settings::ServiceBaseAddress},
    {"ServiceToken", &Settings::ServiceToken},
    {"RegisterSignSuffix", &Settings::RegisterSignSuffix},
    {"PasswordSignSuffix", &Settings::PasswordSignSuffix},
    {"SmsAppKey", &Settings::SmsAppKey},
    {"SmsAppSecret", &Settings::SmsAppSecret},
    {"SmsServiceAddress", &Settings::SmsServiceAddress},
    {"WeChatAppId", &Settings::WeChatAppId},
    {"WeChatAppSecret", &Settings::WeChatAppSecret},
    {"WeChatApiAddress", &Settings::WeChatApiAddress},
    {"WeChatInstalled", &Settings::WeChatInstalled},
    {"RequestTimeout", &Settings::RequestTimeout},
};

std::string* field(Settings& settings, std::string_view name) {
    for (const auto& [fieldName, member] : kFields) {
        if (fieldName == name) return &(settings.*member);
    }
    return nullptr;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void readFile(Settings& settings, const std::filesystem::path& file, bool mustExist) {
    std::ifstream in(file);
    if (!in) {
        if (mustExist) kit::log("设置文件无法读取：" + file.string());
        return;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A comment is a whole line starting with '#'; a '#' anywhere else belongs to the value.
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        std::string* target =
            equals == std::string_view::npos ? nullptr : field(settings, trimmed(text.substr(0, equals)));
        if (!target) {
            // The line may hold a secret: name its number, never its text.
            kit::log("设置文件第 " + std::to_string(number) + " 行无法识别：" + file.string());
            continue;
        }
        *target = trimmed(text.substr(equals + 1));
    }
}

std::optional<Settings>& fromFile() {
    static std::optional<Settings> settings;
    return settings;
}

}  // namespace

std::optional<double> Settings::requestTimeout() const {
    char* end = nullptr;
    const double seconds = std::strtod(RequestTimeout.c_str(), &end);
    if (RequestTimeout.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
}

void Settings::load(const std::optional<std::filesystem::path>& file) {
    Settings settings;
    if (file) {
        readFile(settings, *file, true);
    } else if (const char* env = std::getenv("MIVO_SETTINGS"); env && *env) {
        readFile(settings, env, true);
    } else {
        readFile(settings, kit::AppPaths::home() / "settings", false);
    }
    fromFile() = std::move(settings);
}

Settings Settings::current() {
    if (!fromFile()) load();
    Settings settings = *fromFile();
    // The environment's MIVO_<Name> variables, in one pass over it (each request asks): the first
    // entry of a name counts, as getenv() would give it.
    constexpr std::string_view prefix = "MIVO_";
    bool taken[std::size(kFields)] = {};
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with(prefix)) continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = text.substr(prefix.size(), equals - prefix.size());
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            if (kFields[i].first != name || taken[i]) continue;
            settings.*kFields[i].second = text.substr(equals + 1);
            taken[i] = true;
        }
    }
    return settings;
}
