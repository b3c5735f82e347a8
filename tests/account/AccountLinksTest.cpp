#include "account/WXloginViewController.h"
#include "account/WeChatClient.h"
#include "app/AppDelegate.h"
#include "account/WelcomeViewController.h"

#include "AccountScreenTest.h"
#include "kit/ui/Application.h"

#include <gtest/gtest.h>

namespace {

// The account pages that no screen opens are reached through links opened in the application.
class AccountLinksTest : public AccountScreenTest {
protected:
    void SetUp() override {
        setSetting("WeChatAppId", "wx0123456789abcdef");
        setSetting("WeChatApiAddress", service.baseAddress());
        // The recorder captures `this`, so it must be removed before the fixture goes, as the
        // destructor does.
        WeChatClient::setLinkOpener([this](const std::string& link) { opened.push_back(link); });
        kit::ui::Application::shared().launch(std::make_shared<AppDelegate>());
        settle();
    }
    // Resetting to an empty opener keeps later tests from writing into this fixture's destroyed
    // vector.
    ~AccountLinksTest() override { WeChatClient::setLinkOpener({}); }

    std::vector<std::string> opened;
};

TEST_F(AccountLinksTest, WelcomeAndWeChatPagesOpenOverTheTopScreen) {
    const auto start = topScreen();
    command("open mivo://welcome");
    EXPECT_TRUE(topScreenAs<WelcomeViewController>());
    command("open mivo://wxlogin");
    ASSERT_TRUE(std::dynamic_pointer_cast<WXloginViewController>(visibleScreen())) << screenText();

    // With no "WeChatInstalled" setting, the tap shows only the alert and sends no request.
    tap("myBtn");
    EXPECT_EQ(alert()->title, "温馨提示");
    EXPECT_EQ(alertMessage(), "请先安装微信客户端");
    answerAlert("确定");
    EXPECT_TRUE(opened.empty());

    setSetting("WeChatInstalled", "true");
    tap("myBtn");
    // Two taps give two links whose state values differ, so an answer can be matched to one
    // request.
    tap("myBtn");
    ASSERT_EQ(opened.size(), 2u) << "each tap sends a request";
    EXPECT_NE(opened[0], opened[1]) << "each with its own state";

    // Neither page is a dead end: the WeChat page's bar button and the welcome page's close button
    // lead back to where the links were opened.
    tap("返回");
    EXPECT_TRUE(topScreenAs<WelcomeViewController>());
    tap("closeBtn");
    EXPECT_EQ(topScreen(), start);
}

TEST_F(AccountLinksTest, TheWelcomePageAsRootHasNoCloseButton) {
    showRoot(std::make_shared<WelcomeViewController>());
    EXPECT_EQ(screenText().find("closeBtn"), std::string::npos) << screenText();
    EXPECT_NE(screenText().find("skipBtn"), std::string::npos) << screenText();
}

TEST_F(AccountLinksTest, TheWeChatAnswerReachesTheExchange) {
    setSetting("WeChatInstalled", "true");
    command("open mivo://wxlogin");
    tap("myBtn");
    // Takes the rest of the link after "state=" (six characters). This holds only while state is
    // the link's last parameter.
    const std::string state = opened.back().substr(opened.back().find("state=") + 6);
    service.on({.path = "/sns/oauth2/access_token"}).reply({{"openid", "o1"}, {"access_token", "t1"}});
    // Opening the app-id scheme link with a code and the matching state starts the exchange. The
    // code is sent to the token route, and then exactly one userinfo request follows.
    command("open wx0123456789abcdef://oauth?code=C1&state=" + state);
    EXPECT_EQ(service.requestsTo(support::Route{.path = "/sns/oauth2/access_token"}).at(0).field("code"), "C1");
    EXPECT_EQ(service.requestsTo(support::Route{.path = "/sns/userinfo"}).size(), 1u);
}

}  // namespace
