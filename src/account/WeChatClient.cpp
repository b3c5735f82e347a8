/*
 * Builds the outgoing authorisation link and reads the answering link. The replaceable opener
 * lives in a function-local static, and sendAuthRequest calls it when one is set.
 */
#include "account/WeChatClient.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Url.h"
#include "kit/net/HttpClient.h"
#include "service/Settings.h"

namespace {

WeChatClient::LinkOpener& opener() {
    static WeChatClient::LinkOpener value;
    return value;
}

}  // namespace

bool WeChatClient::isWXAppInstalled() { return Settings::current().WeChatInstalled == "true"; }

bool WeChatClient::sendAuthRequest(const WeChatAuthRequest& request) {
    const std::string appId = Settings::current().WeChatAppId;
    if (!isWXAppInstalled() || appId.empty()) return false;
    // The app id is percent-encoded and the scope and state are form-encoded, so their values
    // cannot break the link's structure.
    const std::string link = "weixin://app/" + kit::net::HttpClient::percentEncode(appId) + "/auth/?" +
                             kit::net::HttpClient::formEncode({{"scope", request.scope}, {"state", request.state}});
    if (opener()) {
        opener()(link);
    } else {
        kit::log("打开微信：" + link);
    }
    return true;
}

bool WeChatClient::handleOpenURL(const std::string& url, WeChatAuthDelegate& delegate) {
    const std::string appId = Settings::current().WeChatAppId;
    const kit::Url link = kit::Url::parse(url);
    // Only the exact answer shape is taken: scheme equal to the app id, host "oauth", no port, and
    // no path beyond "/". A link such as "<id>://oauth/x?code=1" is left alone.
    if (appId.empty() || link.scheme != appId || link.host != "oauth" || !link.port.empty() ||
        (!link.path.empty() && link.path != "/"))
        return false;
    auto pairs = kit::queryPairs(link.query);
    delegate.onAuthResponse({pairs["code"], pairs["state"]});
    return true;
}

void WeChatClient::setLinkOpener(LinkOpener opener) { ::opener() = std::move(opener); }
