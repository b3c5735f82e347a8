/*
 * Keeps one registry for the process, made on first use; install replaces it whole, and
 * makeTabFrame calls its maker anew on every call.
 */
#include "common/Screens.h"

#include "kit/foundation/Log.h"

namespace screens {
namespace {

Registry& registry() {
    static Registry shared;
    return shared;
}

}  // namespace

void install(Registry replacement) { registry() = std::move(replacement); }

std::shared_ptr<kit::ui::ViewController> makeTabFrame() {
    if (!registry().tabFrame) {
        kit::log("未注册的页面：tab frame");
        return nullptr;
    }
    return registry().tabFrame();
}

}  // namespace screens
