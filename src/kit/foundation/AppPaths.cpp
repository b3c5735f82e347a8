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

// Creates `dir` (and its parents) and makes it private (0700). A folder that already exists is
// made private only when it is one of the application's own (`ours`): a home the user chose, such
// as an existing folder passed with --home, keeps its mode.
void makePrivateDir(const fs::path& dir, bool ours) {
    std::error_code ec;
    const bool existed = fs::is_directory(dir, ec);
    if (!existed) fs::create_directories(dir, ec);
    if (!existed || ours) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

fs::path defaultHome() {
    if (const char* env = std::getenv("MIVO_HOME"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "mivo";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/mivo";
    return fs::temp_directory_path() / "mivo";
}

void createLayout(const fs::path& home) {
    makePrivateDir(home, false);
    makePrivateDir(home / "Documents", true);
    makePrivateDir(home / "Library", true);
    makePrivateDir(home / "Library" / "Preferences", true);
    makePrivateDir(home / "Library" / "Keychain", true);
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
