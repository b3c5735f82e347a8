#pragma once
// The WeChat sign-in's two halves: the authorisation request sent to the WeChat app, and the
// exchange of the authorisation code that comes back for an access token and the user's
// information over the WeChat open platform's web interface (host: the WeChatApiAddress setting).
//
// After an exchange the user's openid is kept in the user defaults under "WXSaveOpenid" and the
// access token in the keychain under "WXSaveToken"; each exchange replaces both.
//
// Each authorisation request carries a fresh random state; an answer is taken only with the state
// of the last request sent, once. Main thread only (the shared instance itself is made once, safely
// from any thread).
#include "account/WeChatClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class WXApiManager : public WeChatAuthDelegate {
public:
    using UserInfoCallback = std::function<void(const nlohmann::json& userInfo)>;

    static WXApiManager& sharedManager();

    // Sends the authorisation request (scope "snsapi_userinfo") through the WeChat client.
    static void requestToken();
    // Exchanges `code` for a token, stores openid and token, fetches the user's information and
    // hands it to `callback`. A failed request or an answer without openid or token ends the
    // exchange with a debug line; the callback is then not called.
    static void requestTokenWithCode(const std::string& code, UserInfoCallback callback);

    // The WeChat app's answer: a code with the expected state goes on to the exchange.
    void onAuthResponse(const WeChatAuthResponse& response) override;

private:
    WXApiManager() = default;
    std::string state_;  // the state of the request awaiting its answer; empty when none is
};
