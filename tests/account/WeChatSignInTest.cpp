/*
 * Tests WeChat sign-in. When the app is reported installed, WXApiManager::requestToken opens an
 * authorisation link through WeChatClient's link opener, which is captured here in opened.
 * handleOpenURL checks the returned state, exchanges the code at /sns/oauth2/access_token, then
 * fetches /sns/userinfo. The openid goes into the user defaults and the token into the keychain.
 * The constructor points the settings at the loopback service and scripts both routes to succeed;
 * the destructor clears the opener.
 */
#include "account/WXApiManager.h"
#include "account/WeChatClient.h"

#include "kit/foundation/Keychain.h"
#include "kit/foundation/UserDefaults.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kAppId = "wx0123456789abcdef";
constexpr const char* kSecret = "fedcba9876543210fedcba9876543210";

class WeChatSignInTest : public support::AppHarness {
protected:
    WeChatSignInTest() {
        setSetting("WeChatAppId", kAppId);
        setSetting("WeChatAppSecret", kSecret);
        setSetting("WeChatApiAddress", service.baseAddress());
        // The opener is replaced, so no real link is opened and every link is recorded in order.
        WeChatClient::setLinkOpener([this](const std::string& link) { opened.push_back(link); });
        answerExchange("openid-1", "token-1");
        service.on({.path = "/sns/userinfo"}).reply({{"openid", "openid-1"}, {"nickname", "果农"}});
    }
    ~WeChatSignInTest() override { WeChatClient::setLinkOpener({}); }

    void answerExchange(const std::string& openid, const std::string& token) {
        service.on({.path = "/sns/oauth2/access_token"})
            .reply({{"openid", openid}, {"access_token", token}, {"expires_in", 7200}});
    }

    // The state of the last authorisation request handed to the WeChat app.
    std::string sentState() const {
        const std::string& link = opened.back();
        // Takes everything after "state=", which assumes state is the link's last parameter.
        return link.substr(link.find("state=") + 6);
    }

    bool openLink(const std::string& url) {
        return WeChatClient::handleOpenURL(url, WXApiManager::sharedManager());
    }

    std::vector<support::RecordedRequest> requestsTo(const std::string& path) const {
        return service.requestsTo(support::Route{.path = path});
    }

    std::vector<std::string> opened;
};

TEST_F(WeChatSignInTest, NotInstalledByDefaultSoNothingIsSent) {
    // Without the WeChatInstalled setting, the app counts as absent and requestToken opens
    // nothing.
    EXPECT_FALSE(WeChatClient::isWXAppInstalled());
    WXApiManager::requestToken();
    EXPECT_TRUE(opened.empty());
}

TEST_F(WeChatSignInTest, AnsweredRequestStoresOpenidAndTokenWithoutLoggingThem) {
    setSetting("WeChatInstalled", "true");
    WXApiManager::requestToken();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with(std::string("weixin://app/") + kAppId + "/auth/?scope=snsapi_userinfo&state="));

    // The link counts as handled at once, but the exchange is asynchronous, so the loop is pumped
    // until the user-information request arrives.
    EXPECT_TRUE(openLink(std::string(kAppId) + "://oauth?code=CODE7&state=" + sentState()));
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("/sns/userinfo").size() == 1; }));
    pumpUntilIdle();

    const auto exchange = requestsTo("/sns/oauth2/access_token").at(0);
    EXPECT_EQ(exchange.method, "GET");
    // The exchange is a GET carrying the app id, secret, code and grant type in its query.
    EXPECT_EQ(exchange.query, (std::map<std::string, std::string>{
                                  {"appid", kAppId}, {"code", "CODE7"}, {"grant_type", "authorization_code"},
                                  {"secret", kSecret}}));
    const auto userInfo = requestsTo("/sns/userinfo").at(0);
    EXPECT_EQ(userInfo.query,
              (std::map<std::string, std::string>{{"access_token", "token-1"}, {"openid", "openid-1"}}));
    EXPECT_EQ(kit::UserDefaults::standard().stringForKey("WXSaveOpenid"), "openid-1");
    EXPECT_EQ(kit::Keychain::get("WXSaveToken"), "token-1");
    EXPECT_TRUE(log.contains("果农"));
    // The nickname may be logged, but the openid, the token and the app secret must not be.
    for (const char* secret : {"openid-1", "token-1", kSecret}) EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST_F(WeChatSignInTest, AnswerWithAnotherStateOrRepeatedIsDropped) {
    setSetting("WeChatInstalled", "true");
    const std::string link = std::string(kAppId) + "://oauth?code=CODE7&state=";
    // A link with a refused state still counts as handled and simply causes no exchange. Of all
    // the links below, only the first one carrying the sent state leads to an exchange.
    EXPECT_TRUE(openLink(link + "123"));  // nothing was asked yet
    WXApiManager::requestToken();
    const std::string state = sentState();
    EXPECT_TRUE(openLink(link + "123"));
    EXPECT_TRUE(openLink(link + state));
    EXPECT_TRUE(openLink(link + state));  // a state is good for one answer
    pumpUntilIdle();
    EXPECT_EQ(requestsTo("/sns/oauth2/access_token").size(), 1u);

    // Two requests: only the latest one's state counts.
    WXApiManager::requestToken();
    const std::string first = sentState();
    WXApiManager::requestToken();
    EXPECT_NE(sentState(), first);
    EXPECT_TRUE(openLink(link + first));
    pumpUntilIdle();
    // The count is still the one from earlier, so the superseded state led to no exchange.
    EXPECT_EQ(requestsTo("/sns/oauth2/access_token").size(), 1u);
}

TEST_F(WeChatSignInTest, OtherLinksAreLeftAlone) {
    // Other schemes, and a host other than exactly oauth, are not handled.
    EXPECT_FALSE(openLink("safepay://result?x=1"));
    EXPECT_FALSE(openLink(std::string(kAppId) + "://pay?code=1"));
    EXPECT_FALSE(openLink(std::string(kAppId) + "://oauthx?code=1"));
}

TEST_F(WeChatSignInTest, SecondExchangeReplacesTheStoredPair) {
    std::vector<nlohmann::json> infos;
    const auto collect = [&](const nlohmann::json& info) { infos.push_back(info); };
    // requestTokenWithCode skips the link step and starts at the exchange. The callback receives
    // the user-information JSON.
    WXApiManager::requestTokenWithCode("A", collect);
    ASSERT_TRUE(pumpUntil([&] { return infos.size() == 1; }));
    // The exchange route is scripted again between the calls, so the second call's pair overwrites
    // the first in storage.
    answerExchange("openid-2", "token-2");
    WXApiManager::requestTokenWithCode("B", collect);
    ASSERT_TRUE(pumpUntil([&] { return infos.size() == 2; }));
    EXPECT_EQ(infos[1].value("nickname", ""), "果农");
    EXPECT_EQ(kit::UserDefaults::standard().stringForKey("WXSaveOpenid"), "openid-2");
    EXPECT_EQ(kit::Keychain::get("WXSaveToken"), "token-2");
}

TEST_F(WeChatSignInTest, ExchangeEndsQuietlyOnFailure) {
    struct Case {
        const char* what;
        std::function<void(support::LoopbackService::RouteAnswer)> answer;
        const char* logLine;
    };
    // A missing token or a non-JSON body logs a line naming access_token, and an HTTP failure logs
    // the failure line. In every case no user-information request is made, the callback is not
    // called and nothing is stored.
    const Case cases[] = {
        {"no token", [](auto a) { a.reply({{"openid", "openid-1"}}); }, "access_token"},
        {"not JSON", [](auto a) { a.replyRaw("<html></html>", "text/html"); }, "access_token"},
        {"HTTP 500", [](auto a) { a.replyStatus(500); }, "+++++++++请求失败"},
    };
    for (const auto& c : cases) {
        c.answer(service.on({.path = "/sns/oauth2/access_token"}));
        bool called = false;
        WXApiManager::requestTokenWithCode("A", [&](const nlohmann::json&) { called = true; });
        pumpUntilIdle();
        EXPECT_FALSE(called) << c.what;
        EXPECT_TRUE(log.contains(c.logLine)) << c.what;
        EXPECT_TRUE(requestsTo("/sns/userinfo").empty()) << c.what;
        EXPECT_FALSE(kit::UserDefaults::standard().hasKey("WXSaveOpenid")) << c.what;
        // The log is cleared so each case checks only its own line.
        log.clear();
    }

    // The user-information request fails too.
    service.on({.path = "/sns/userinfo"}).replyStatus(502);
    answerExchange("openid-1", "token-1");
    bool called = false;
    WXApiManager::requestTokenWithCode("A", [&](const nlohmann::json&) { called = true; });
    pumpUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("+++++++++请求失败"));
}

}  // namespace
