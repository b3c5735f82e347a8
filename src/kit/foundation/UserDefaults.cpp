/*
 * Keeps the user defaults in memory as a libplist dictionary behind one mutex, and writes it to a
 * property-list file only when synchronize() is called. Every public call takes the lock and goes
 * through Impl::store(). store() compares the current preferences path with the one last loaded
 * and reloads when they differ, which discards values that were never synchronised. Setters turn a
 * Value into a plist node. Getters fetch a scalar and convert it through the Json helpers, with
 * booleans, text and data handled separately by each accessor. reload() forces a fresh read of the
 * current file.
 */
#include "kit/foundation/UserDefaults.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PlistSupport.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace fs = std::filesystem;

namespace kit {

using detail::PlistPtr;

// loadedFrom is the file that synchronize() writes to, and the path that store() compares with the
// current one.
struct UserDefaults::Impl {
    mutable std::mutex mutex;
    fs::path loadedFrom;  // empty until the first load
    PlistPtr dict;        // the store: a dictionary, searched by key only (see PlistSupport.h)

    static fs::path currentFile() { return AppPaths::preferences() / "mivo.plist"; }

    // Reads `file` into the store (an empty store when it is missing or unreadable), after
    // removing the temporary files of writes that a kill cut short.
    void load(const fs::path& file) {
        // loadedFrom is recorded even when the read fails, so a missing file is not retried on
        // every call.
        loadedFrom = file;
        dict.reset();
        removeLeftoverTemporaryFiles(file);
        if (auto bytes = readFile(file)) {
            PlistPtr root = detail::parsePlist(*bytes);
            if (detail::isDictionary(root.get())) {
                dict = std::move(root);
            } else {
                log("UserDefaults: " + file.string() + " is not a property-list dictionary; starting empty");
            }
        }
        // A missing, unreadable or non-dictionary file leaves dict null at this point. An empty
        // dictionary is put in its place, so store() never returns null and the setters always
        // have a target.
        if (!dict) dict.reset(plist_new_dict());
    }

    // The store of the current home, (re)loaded when the home has changed. Call with the lock held.
    plist_t store() {
        fs::path file = currentFile();
        // Loads on first use (dict null) or when the home has moved. Either way, anything in
        // memory is dropped.
        if (!dict || file != loadedFrom) load(file);
        return dict.get();
    }

    std::optional<Value> value(const std::string& key) {
        return detail::scalarOf(detail::dictionaryItem(store(), key));
    }

    void set(const std::string& key, const Value& v) {
        plist_dict_set_item(store(), key.c_str(), detail::newNode(v));
    }
};

namespace {

// Bytes have no Json form and become null. The readers that need to exclude data test for it
// before converting.
Json asJson(const UserDefaults::Value& v) {
    struct ToJson {
        Json operator()(bool b) const { return b; }
        Json operator()(std::int64_t i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const Bytes&) const { return nullptr; }
    };
    return std::visit(ToJson{}, v);
}

// The sizes are compared first because three-iterator std::equal would read past the end of the
// shorter text.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::string_view bv(b);
    return a.size() == bv.size() && std::equal(a.begin(), a.end(), bv.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

UserDefaults::UserDefaults() : impl_(std::make_unique<Impl>()) {}
UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard() {
    // Built on the first call; the Impl reads its file lazily, at the first store().
    static UserDefaults store;
    return store;
}

void UserDefaults::setBool(const std::string& key, bool value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, value);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, value);
}

void UserDefaults::setDouble(const std::string& key, double value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, value);
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, value);
}

void UserDefaults::setData(const std::string& key, const Bytes& value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, value);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    plist_t dict = impl_->store();
    // The item is removed only when it is present.
    if (detail::dictionaryItem(dict, key)) plist_dict_remove_item(dict, key.c_str());
}

bool UserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto v = impl_->value(key);
    if (!v) return false;
    // "YES" or "true" in any case is true. Any other text is decided by its integer reading
    // through integerValue.
    if (auto* s = std::get_if<std::string>(&*v)) {
        if (equalsIgnoringCase(*s, "yes") || equalsIgnoringCase(*s, "true")) return true;
        return integerValue(Json(*s)) != 0;
    }
    // A double is tested directly, so 0.5 reads true; going through integerValue would cut it to
    // 0.
    if (std::holds_alternative<double>(*v)) return std::get<double>(*v) != 0.0;
    return integerValue(asJson(*v)) != 0;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto v = impl_->value(key);
    return v ? integerValue(asJson(*v)) : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto v = impl_->value(key);
    return v ? doubleValue(asJson(*v)) : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto v = impl_->value(key);
    // Data is refused here rather than left to the null that asJson would give it.
    if (!v || std::holds_alternative<Bytes>(*v)) return std::nullopt;
    return textOf(asJson(*v));
}

std::optional<Bytes> UserDefaults::dataForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto v = impl_->value(key);
    if (!v || !std::holds_alternative<Bytes>(*v)) return std::nullopt;
    // std::get on the moved optional takes the bytes out of the local copy instead of copying
    // them.
    return std::get<Bytes>(std::move(*v));
}

std::optional<UserDefaults::Value> UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->value(key);
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return detail::dictionaryItem(impl_->store(), key) != nullptr;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(impl_->mutex);
    // An encoding failure shows up as empty bytes. The store in memory is unchanged, so a later
    // call can try again.
    const Bytes bytes = detail::toBinaryPlist(impl_->store());
    if (bytes.empty()) {
        log("UserDefaults: could not encode the store");
        return false;
    }
    std::string error;
    // loadedFrom has just been refreshed by store(), so the write goes to the current home's file,
    // with mode 0600.
    if (!writeFileAtomically(impl_->loadedFrom, bytes, 0600, &error)) {
        log("UserDefaults: could not write " + impl_->loadedFrom.string() + ": " + error);
        return false;
    }
    return true;
}

void UserDefaults::reload() {
    std::lock_guard lock(impl_->mutex);
    // Calls load directly rather than store(), so the file is read again even when the home is
    // unchanged, dropping values that were never synchronised.
    impl_->load(Impl::currentFile());
}

// Takes no lock and reports the current path, which can differ from loadedFrom until the next
// locked call.
fs::path UserDefaults::file() const { return Impl::currentFile(); }

}  // namespace kit
