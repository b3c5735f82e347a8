#include "app/AppTest.h"

#include "app/MainViewController.h"
#include "common/BaseViewController.h"

#include <string>
#include <vector>

using kit::net::Reachability;
using kit::net::ReachabilityStatus;
using kit::ui::AlertActionStyle;

namespace {

class NetworkAlertsTest : public AppTest {
protected:
    // A later start without a user (the login screen), then a tab frame presented over it, as a
    // login does, with the network in `status`.
    std::shared_ptr<MainViewController> presentFrame(ReachabilityStatus status) {
        kit::UserDefaults::standard().setBool("firstLaunch", true);
        kit::UserDefaults::standard().synchronize();
        launch();
        Reachability::shared().setStatus(status);
        log.clear();
        auto frame = std::make_shared<MainViewController>();
        topScreen()->presentViewController(frame, false);
        settle();
        return frame;
    }
};

struct Action {
    std::string title;
    AlertActionStyle style;
};

// The frame's handler runs at once when the frame starts monitoring; the tab screens it builds
// install their handlers after it.
TEST_F(NetworkAlertsTest, TheFramesHandlerByState) {
    struct Case {
        ReachabilityStatus status;
        std::string logLine;
        std::string message;  // "" when no alert shows
        std::vector<Action> actions;
    };
    const Case cases[] = {
        {ReachabilityStatus::Unknown, "未识别的网络", "未识别网络", {{"确定", AlertActionStyle::Default}}},
        {ReachabilityStatus::NotReachable, "无连接", "无网络连接", {{"确定", AlertActionStyle::Default}}},
        {ReachabilityStatus::ReachableViaWWAN, "4g网络", "您在4g网络下",
         {{"确定", AlertActionStyle::Default}, {"取消", AlertActionStyle::Cancel}}},
        {ReachabilityStatus::ReachableViaWiFi, "wifi网络", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        auto frame = presentFrame(c.status);
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        auto shown = alert();
        if (c.message.empty()) {
            EXPECT_FALSE(shown) << screenText();
            continue;
        }
        ASSERT_TRUE(shown) << screenText();
        EXPECT_EQ(shown->presentingViewController(), frame);
        EXPECT_EQ(shown->preferredStyle(), kit::ui::AlertControllerStyle::Alert);
        EXPECT_EQ(shown->title, "提示");
        EXPECT_EQ(shown->message, c.message);
        ASSERT_EQ(shown->actions().size(), c.actions.size());
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            EXPECT_EQ(shown->actions()[i]->title(), c.actions[i].title);
            EXPECT_EQ(shown->actions()[i]->style(), c.actions[i].style);
        }
        // Every button only closes the alert.
        answerAlert(c.actions.back().title);
        EXPECT_FALSE(alert());
        EXPECT_EQ(topScreen(), frame);
    }
}

TEST_F(NetworkAlertsTest, TheHandlerInstalledLastIsTheOneThatRuns) {
    auto frame = presentFrame(ReachabilityStatus::ReachableViaWiFi);
    // The user tab, loaded as the selected tab, replaced the frame's handler: mobile data raises
    // no "您在4g网络下" now, and no network raises the tab's own alert.
    command("network wwan");
    EXPECT_FALSE(alert()) << screenText();
    command("network none");
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    command("network wifi");
    EXPECT_FALSE(alert());
}

// A tab screen that watches the network, recording the loads the states ask for.
class WatchingScreen : public BaseViewController {
public:
    std::vector<std::string> loads;
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        watchNetwork();
    }

protected:
    // "local" when the local copy is loaded before the alert shows, as it must be.
    void NotReachable() override { loads.push_back(presentedViewController() ? "local after the alert" : "local"); }
    void WiFiforPhone() override { loads.push_back("service"); }
};

TEST_F(NetworkAlertsTest, ATabScreensHandlerByState) {
    struct Case {
        ReachabilityStatus status;
        std::string logLine;
        std::vector<std::string> loads;
        std::string message;  // "" when no alert shows
    };
    const Case cases[] = {
        {ReachabilityStatus::Unknown, "未识别的网络", {}, "未识别网络"},
        {ReachabilityStatus::NotReachable, "无连接", {"local"}, "无网络连接"},
        {ReachabilityStatus::ReachableViaWWAN, "4g网络", {"service"}, ""},
        {ReachabilityStatus::ReachableViaWiFi, "wifi网络", {"service"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        Reachability::shared().setStatus(c.status);
        log.clear();
        auto screen = std::make_shared<WatchingScreen>();
        showRoot(screen);
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_EQ(screen->loads, c.loads);
        EXPECT_EQ(alertMessage(), c.message) << screenText();
        if (alert()) {
            ASSERT_EQ(alert()->actions().size(), 1u);
            answerAlert("确定");
        }
    }
}

TEST_F(NetworkAlertsTest, ATabScreensHandlerDoesNotKeepTheScreen) {
    auto screen = std::make_shared<WatchingScreen>();
    showRoot(screen);
    std::weak_ptr<WatchingScreen> watched = screen;
    screen.reset();
    showRoot(std::make_shared<kit::ui::ViewController>());
    EXPECT_TRUE(watched.expired());
    log.clear();
    command("network none");
    EXPECT_FALSE(log.contains("无连接")) << log.text();
    EXPECT_FALSE(alert());
}

TEST_F(NetworkAlertsTest, TheFruitMallTabFollowsTheTabRule) {
    auto frame = presentFrame(ReachabilityStatus::ReachableViaWiFi);
    command("tab 水果商城");
    log.clear();
    command("network none");
    EXPECT_TRUE(log.contains("无连接")) << log.text();
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    command("network wwan");
    EXPECT_FALSE(alert()) << screenText();
}

// Without a service address nothing is sent; the page loads, which show no failure of their own,
// say which setting is missing, once for the requests of one load.
TEST_F(NetworkAlertsTest, WithoutAServiceAddressPageLoadsSayWhichSettingIsMissing) {
    setSetting("ServiceBaseAddress", "");
    launchLoggedIn();
    if (alert()) {  // the owner's centre's own load
        EXPECT_EQ(alertMessage(), "请求未发送，缺少设置：ServiceBaseAddress") << screenText();
        answerAlert("确定");
        EXPECT_FALSE(alert()) << "a second alert: " << alertMessage();
    }

    command("tab 0");  // the tillage tab's first load
    EXPECT_EQ(alertMessage(), "请求未发送，缺少设置：ServiceBaseAddress") << screenText();
    answerAlert("确定");
    EXPECT_FALSE(alert()) << "a second alert: " << alertMessage();
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
