/*
 * Keeps named secret items in one binary property-list dictionary on disk, and serialises every
 * access with a single process-wide mutex. Each call reads the file. set and remove change the
 * dictionary and write it back whole through writeFileAtomically with mode 0600, so no state is
 * kept in memory beyond the path last cleaned. openedFile sweeps leftover temporary files the
 * first time a path is used, which is why each public method calls it while holding the lock.
 */
#include "kit/foundation/Keychain.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PlistSupport.h"

#include <mutex>

namespace kit {
namespace {

std::mutex& keychainMutex() {
    static std::mutex m;
    return m;
}

// The stored dictionary; an empty one when the file is missing or is not a dictionary.
detail::PlistPtr readStore(const std::filesystem::path& file) {
    // A missing file, or one that is not a dictionary, yields an empty dictionary. set then writes
    // a store holding just the new item, which replaces the unreadable file.
    if (auto bytes = readFile(file)) {
        detail::PlistPtr root = detail::parseBinaryPlist(*bytes);
        if (detail::isDictionary(root.get())) return root;
        log("Keychain: " + file.string() + " is not a keychain file; it will be replaced");
    }
    return detail::PlistPtr(plist_new_dict());
}

bool writeStore(const std::filesystem::path& file, plist_t dict) {
    std::string error;
    if (writeFileAtomically(file, detail::toBinaryPlist(dict), 0600, &error)) return true;
    log("Keychain: could not write " + file.string() + ": " + error);
    return false;
}

// The keychain file, its folder first rid of the temporary files of writes that a kill cut short
// (once per file, the first time it is used). Call with the lock held.
std::filesystem::path openedFile() {
    static std::filesystem::path cleaned;
    auto path = Keychain::file();
    // Only the last cleaned path is remembered: a change of home cleans the new folder, and
    // switching back to an earlier home cleans that one again.
    if (path != cleaned) {
        removeLeftoverTemporaryFiles(path);
        cleaned = path;
    }
    return path;
}

}  // namespace

std::filesystem::path Keychain::file() { return AppPaths::keychain() / "keychain.plist"; }

void Keychain::open() {
    std::lock_guard lock(keychainMutex());
    openedFile();
}

bool Keychain::set(const std::string& service, const std::string& value) {
    std::lock_guard lock(keychainMutex());
    const auto path = openedFile();
    detail::PlistPtr store = readStore(path);
    // The value is stored as data rather than as a string, so arbitrary bytes survive; get accepts
    // only data to match.
    plist_dict_set_item(store.get(), service.c_str(), detail::newNode(Bytes(value.begin(), value.end())));
    return writeStore(path, store.get());
}

std::optional<std::string> Keychain::get(const std::string& service) {
    std::lock_guard lock(keychainMutex());
    auto bytes = readFile(openedFile());
    if (!bytes) return std::nullopt;
    detail::PlistPtr store = detail::parseBinaryPlist(*bytes);
    auto v = detail::scalarOf(detail::dictionaryItem(store.get(), service));
    if (!v || !std::holds_alternative<Bytes>(*v)) return std::nullopt;
    const auto& b = std::get<Bytes>(*v);
    return std::string(b.begin(), b.end());
}

bool Keychain::remove(const std::string& service) {
    std::lock_guard lock(keychainMutex());
    const auto path = openedFile();
    auto bytes = readFile(path);
    // A missing file means there is no item, and the file is not created.
    if (!bytes) return false;
    detail::PlistPtr store = detail::parseBinaryPlist(*bytes);
    // Returning here avoids rewriting the file when the item is already absent.
    if (!detail::dictionaryItem(store.get(), service)) return false;
    plist_dict_remove_item(store.get(), service.c_str());
    return writeStore(path, store.get());
}

}  // namespace kit
