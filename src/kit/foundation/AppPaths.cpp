#include "kit/foundation/AppPaths.h"

#include "kit/foundation/BuildPaths.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace kit {
namespace {

std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}

std::optional<fs::path>& chosenHome() {
    static std::optional<fs::path> home;
    return home;
}

void makePrivateDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

fs::path defaultHome() {
    if (const char* env = std::getenv("MIVO_HOME"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "mivo";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/mivo";
    return fs::temp_directory_path() / "mivo";
}

void createLayout(const fs::path& home) {
    makePrivateDir(home);
    makePrivateDir(home / "Documents");
    makePrivateDir(home / "Library" / "Preferences");
    makePrivateDir(home / "Library" / "Keychain");
}

}  // namespace

void AppPaths::setHome(const fs::path& home) {
    std::lock_guard lock(pathMutex());
    chosenHome() = fs::absolute(home);
    createLayout(*chosenHome());
}

fs::path AppPaths::home() {
    std::lock_guard lock(pathMutex());
    if (!chosenHome()) {
        chosenHome() = fs::absolute(defaultHome());
        createLayout(*chosenHome());
    }
    return *chosenHome();
}

fs::path AppPaths::documents() { return home() / "Documents"; }
fs::path AppPaths::preferences() { return home() / "Library" / "Preferences"; }
fs::path AppPaths::keychain() { return home() / "Library" / "Keychain"; }

fs::path AppPaths::resources() {
    if (const char* env = std::getenv("MIVO_RESOURCES"); env && *env) return env;
    return MIVO_SOURCE_RESOURCES;
}

}  // namespace kit
