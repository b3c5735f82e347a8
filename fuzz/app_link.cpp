// Links opened in the application: the link parser and percent decoding, the Alipay app's
// "safepay" result link, the WeChat app's sign-in answer and the application's own account links.
#include "FuzzSupport.h"
#include "account/WeChatClient.h"
#include "app/AlipaySDK.h"
#include "app/AppDelegate.h"
#include "app/AppLink.h"

#include <cstdlib>

namespace {

struct Answers : WeChatAuthDelegate {
    void onAuthResponse(const WeChatAuthResponse& response) override {
        fuzz::keep(response.code);
        fuzz::keep(response.state);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::privateHome();
    setenv("MIVO_WeChatAppId", "wx0123456789abcdef", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(fuzz::text(data, size));
    const AppLink link = AppLink::parse(url);
    // The parts are pieces of the link, in order.
    if (link.scheme.size() + link.host.size() + link.path.size() + link.query.size() > url.size()) std::abort();
    fuzz::keep(percentDecode(link.query));
    AlipaySDK::processOrderWithPaymentResult(url, [](const nlohmann::json& result) {
        if (!result.at("resultStatus").is_string() || !result.at("memo").is_string()) std::abort();
    });
    Answers answers;
    fuzz::keep(WeChatClient::handleOpenURL(url, answers));
    // The application's own dispatch (no window: the account pages have nothing to open over).
    AppDelegate delegate;
    if (!delegate.openURL(kit::ui::Application::shared(), url, "", nullptr)) std::abort();
    return 0;
}
