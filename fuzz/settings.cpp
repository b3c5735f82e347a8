// The settings file: `Name = value` lines, comments and anything else a hand-edited file may hold.
#include "FuzzSupport.h"
#include "kit/foundation/Files.h"
#include "service/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::privateHome();
    // Only the file counts here.
    for (const char* name : {"MIVO_ServiceBaseAddress", "MIVO_ServiceToken", "MIVO_WeChatAppId", "MIVO_WeChatInstalled"})
        unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::privateHome() / "settings";
    if (!kit::writeFileAtomically(file, fuzz::bytes(data, size), 0600)) std::abort();
    Settings::load(file);
    const Settings settings = Settings::current();
    for (const std::string* value : {&settings.ServiceBaseAddress, &settings.ServiceToken, &settings.WeChatAppId,
                                     &settings.WeChatInstalled}) {
        // A value is trimmed and holds no line break.
        if (!value->empty() && (value->front() == ' ' || value->back() == ' ')) std::abort();
        if (value->find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
