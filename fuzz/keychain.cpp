// The keychain file read back: an item looked up, replaced and removed, whatever the file holds.
#include "FuzzSupport.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Keychain.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kit::writeFileAtomically(kit::Keychain::file(), fuzz::bytes(data, size), 0600)) std::abort();
    for (const char* service : {"WXSaveToken", ""}) fuzz::keep(kit::Keychain::get(service));
    fuzz::keep(kit::Keychain::remove("WXSaveToken"));
    // A damaged file is replaced: what is set reads back.
    if (!kit::Keychain::set("WXSaveToken", "token")) std::abort();
    if (kit::Keychain::get("WXSaveToken") != "token") std::abort();
    return 0;
}
