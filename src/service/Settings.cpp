#include "service/Settings.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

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

// The last settings made, with the environment they were made from: a request asks for the
// settings every time, and the environment seldom changes in between. setenv() and unsetenv()
// change the entries of `environ` (a new value is a new entry, and the text of an entry is never
// reused for another text); the MIVO_ entries are compared by their texts as well, so that a
// variable's text changed in place (a buffer given to putenv()) counts too.
struct Made {
    std::mutex mutex;
    std::vector<const char*> entries;          // environ's entries, in order
    std::vector<std::string_view> ours;        // the MIVO_ entries' texts as read (in `texts`)
    std::string texts;
    std::shared_ptr<const Settings> settings;  // null: make them again
};

Made& made() {
    static Made* m = new Made;
    return *m;
}

constexpr std::string_view kPrefix = "MIVO_";

bool isOurs(const char* entry) { return std::strncmp(entry, kPrefix.data(), kPrefix.size()) == 0; }

// Whether the environment is still the one `last` was made from.
bool sameEnvironment(const Made& last) {
    std::size_t count = 0;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (count == last.entries.size() || last.entries[count] != *entry) return false;
        ++count;
    }
    if (count != last.entries.size()) return false;
    std::size_t at = 0;
    for (const char* entry : last.entries) {
        if (!isOurs(entry)) continue;
        if (at == last.ours.size() || std::strncmp(entry, last.ours[at].data(), last.ours[at].size() + 1) != 0)
            return false;
        ++at;
    }
    return at == last.ours.size();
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
    std::lock_guard lock(made().mutex);
    fromFile() = std::move(settings);
    made().settings = nullptr;
}

std::shared_ptr<const Settings> Settings::shared() {
    bool loaded;
    {
        std::lock_guard lock(made().mutex);
        loaded = fromFile().has_value();
    }
    if (!loaded) load();
    std::lock_guard lock(made().mutex);
    Made& last = made();
    if (last.settings && sameEnvironment(last)) return last.settings;

    auto settings = std::make_shared<Settings>(*fromFile());
    // The environment's MIVO_<Name> variables, in one pass over it: the first entry of a name
    // counts, as getenv() would give it.
    last.entries.clear();
    last.texts.clear();
    std::vector<std::size_t> lengths;
    bool taken[std::size(kFields)] = {};
    for (char** entry = environ; entry && *entry; ++entry) {
        last.entries.push_back(*entry);
        if (!isOurs(*entry)) continue;
        const std::string_view text = *entry;
        last.texts.append(text);
        last.texts += '\0';
        lengths.push_back(text.size());
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = text.substr(kPrefix.size(), equals - kPrefix.size());
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            if (kFields[i].first != name || taken[i]) continue;
            (*settings).*kFields[i].second = text.substr(equals + 1);
            taken[i] = true;
        }
    }
    last.ours.clear();
    std::size_t at = 0;
    for (const std::size_t length : lengths) {
        last.ours.emplace_back(last.texts.data() + at, length);
        at += length + 1;
    }
    last.settings = std::move(settings);
    return last.settings;
}

Settings Settings::current() { return *shared(); }
