/*
 * Runs the WeChat sign-in. requestToken sends an authorisation request with a fresh state and
 * keeps that state in the shared instance. onAuthResponse accepts only an answer carrying that
 * state and passes its code on. requestTokenWithCode trades the code for an openid and token,
 * stores them, then fetches the user's information using the stored values. Request failures and
 * incomplete answers end only in a debug log line.
 */
#include "account/WXApiManager.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/Keychain.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "service/Settings.h"

#include <random>

namespace {

constexpr const char* kOpenidKey = "WXSaveOpenid";
constexpr const char* kTokenKey = "WXSaveToken";

void requestFailed(const kit::net::HttpError&) { kit::log("+++++++++请求失败"); }

// Sixteen digits from 0-9a-f, each drawn separately from std::random_device, give 64 bits of
// state.
std::string randomState() {
    std::random_device device;
    std::uniform_int_distribution<int> hexDigit(0, 15);
    std::string state;
    for (int i = 0; i < 16; ++i) state += "0123456789abcdef"[hexDigit(device)];
    return state;
}

// The user's information as the debug log may hold it.
nlohmann::json withoutIdentity(nlohmann::json userInfo) {
    // Values that are not objects pass through unchanged. Erasing an absent key does nothing, so a
    // partial answer is logged as it is.
    if (userInfo.is_object()) {
        userInfo.erase("openid");
        userInfo.erase("unionid");
    }
    return userInfo;
}

void fetchUserInfo(const std::string& host, WXApiManager::UserInfoCallback callback) {
    // The openid and token are read back from storage rather than passed in, so this request uses
    // whatever the last exchange stored.
    const std::string openid = kit::UserDefaults::standard().stringForKey(kOpenidKey).value_or("");
    const std::string token = kit::Keychain::get(kTokenKey).value_or("");
    kit::net::HttpClient::create()->GET(
        host + "/sns/userinfo", {{"openid", openid}, {"access_token", token}},
        [callback = std::move(callback)](const kit::net::Response& response) {
            const kit::Json userInfo = kit::parseJson(response.body);
            kit::log("微信用户信息：" + withoutIdentity(userInfo).dump());
            if (callback) callback(userInfo);
        },
        requestFailed);
}

}  // namespace

WXApiManager& WXApiManager::sharedManager() {
    static WXApiManager manager;
    return manager;
}

void WXApiManager::requestToken() {
    const std::string state = randomState();
    // The state is kept only when the link was handed over; a failed send leaves any earlier state
    // in place.
    if (WeChatClient::sendAuthRequest({"snsapi_userinfo", state})) sharedManager().state_ = state;
}

void WXApiManager::requestTokenWithCode(const std::string& code, UserInfoCallback callback) {
    const Settings settings = Settings::current();
    if (settings.WeChatApiAddress.empty()) {
        kit::log("微信登录未设置 WeChatApiAddress");
        return;
    }
    kit::net::HttpClient::create()->GET(
        settings.WeChatApiAddress + "/sns/oauth2/access_token",
        {{"appid", settings.WeChatAppId},
         {"secret", settings.WeChatAppSecret},
         {"code", code},
         {"grant_type", "authorization_code"}},
        [host = settings.WeChatApiAddress, callback = std::move(callback)](const kit::net::Response& response) {
            const kit::Json answer = kit::parseJson(response.body);
            const std::string openid = kit::textOf(kit::member(answer, "openid"));
            const std::string token = kit::textOf(kit::member(answer, "access_token"));
            // Both values are required before anything is stored, so an incomplete answer leaves
            // the previous openid and token untouched.
            if (openid.empty() || token.empty()) {
                kit::log("微信授权码换取失败：答复缺少 openid 或 access_token");
                return;
            }
            auto& defaults = kit::UserDefaults::standard();
            defaults.setString(kOpenidKey, openid);
            defaults.synchronize();
            kit::Keychain::set(kTokenKey, token);
            fetchUserInfo(host, callback);
        },
        requestFailed);
}

void WXApiManager::onAuthResponse(const WeChatAuthResponse& response) {
    if (state_.empty() || response.state != state_) {
        kit::log("微信授权答复的 state 不符，已丢弃");
        return;
    }
    // The state is cleared before the code is checked, so each state is accepted once, whether the
    // person agreed or declined. A repeated answer is then dropped by the check above.
    state_.clear();
    if (response.code.empty()) {
        kit::log("微信授权被拒绝");
        return;
    }
    // With the empty callback, the fetched user information reaches only the debug log on this
    // path.
    requestTokenWithCode(response.code, {});
}
