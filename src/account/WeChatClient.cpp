#include "account/WeChatClient.h"

#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"
#include "service/Settings.h"

#include <map>
#include <string_view>

namespace {

WeChatClient::LinkOpener& opener() {
    static WeChatClient::LinkOpener value;
    return value;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> queryPairs(std::string_view query) {
    std::map<std::string, std::string> pairs;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        pairs[percentDecode(pair.substr(0, equals))] =
            equals == std::string_view::npos ? std::string() : percentDecode(pair.substr(equals + 1));
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return pairs;
}

}  // namespace

bool WeChatClient::isWXAppInstalled() { return Settings::current().WeChatInstalled == "true"; }

bool WeChatClient::sendAuthRequest(const WeChatAuthRequest& request) {
    const std::string appId = Settings::current().WeChatAppId;
    if (!isWXAppInstalled() || appId.empty()) return false;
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
    const std::string prefix = appId + "://oauth";
    if (appId.empty() || !url.starts_with(prefix)) return false;
    std::string_view rest = std::string_view(url).substr(prefix.size());
    if (rest.starts_with("/")) rest.remove_prefix(1);
    if (!rest.empty() && !rest.starts_with("?")) return false;
    auto pairs = queryPairs(rest.empty() ? rest : rest.substr(1));
    delegate.onAuthResponse({pairs["code"], pairs["state"]});
    return true;
}

void WeChatClient::setLinkOpener(LinkOpener opener) { ::opener() = std::move(opener); }
