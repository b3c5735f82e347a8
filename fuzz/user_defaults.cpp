// The user-defaults file (a binary or XML property list) read at start: every kind of read by key,
// a change written back, and the property-list reader below it.
#include "FuzzSupport.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/PlistSupport.h"
#include "kit/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Bytes input = fuzz::bytes(data, size);
    if (const auto root = kit::detail::parsePlist(input)) {
        for (const char* key : {"usermodel", "firstLaunch", "WXSaveOpenid", ""})
            fuzz::keep(kit::detail::scalarOf(kit::detail::dictionaryItem(root.get(), key)));
        fuzz::keep(kit::detail::scalarOf(root.get()));
    }

    auto& defaults = kit::UserDefaults::standard();
    if (!kit::writeFileAtomically(defaults.file(), input, 0600)) std::abort();
    defaults.reload();
    for (const char* key : {"usermodel", "firstLaunch", "WXSaveOpenid", ""}) {
        fuzz::keep(defaults.boolForKey(key));
        fuzz::keep(defaults.integerForKey(key));
        fuzz::keep(defaults.doubleForKey(key));
        fuzz::keep(defaults.stringForKey(key));
        fuzz::keep(defaults.dataForKey(key));
        fuzz::keep(defaults.objectForKey(key));
    }
    // What was read is written back with a change, and reads back the same way.
    defaults.setString("WXSaveOpenid", "fuzz");
    if (!defaults.synchronize()) std::abort();
    defaults.reload();
    if (defaults.stringForKey("WXSaveOpenid") != "fuzz") std::abort();
    return 0;
}
