/*
 * Tests the welcome screen and the SMS registration page through the AccountScreenTest harness.
 * Taps, typed text and advances of the run loop's clock drive the screens, and assertions read the
 * screen stack, the pager, alerts and the requests recorded by a stubbed service. The welcome
 * tests check which screen each button presents, the timed turning of the slogan pages, and that
 * the turning timer stops whenever the page is covered or freed. The SMS tests point the SMS
 * client at the stub before the registration page is shown, then check the input validation, the
 * requests sent and the step on to the password form.
 */
#include "app/AppDelegate.h"
#include "account/RegisterViewController.h"
#include "account/WelcomeViewController.h"

#include "AccountScreenTest.h"
#include "account/LoginViewController.h"
#include "account/SmsCodeClient.h"
#include "account/UserInfoViewController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace {

using kit::ui::NavigationController;

class WelcomeTest : public AccountScreenTest {
protected:
    void SetUp() override { showRoot(welcome = std::make_shared<WelcomeViewController>()); }

    // The tests expect the offset to be the page times 375, so page 2 sits at x = 750.
    int page() const { return welcome->loginView->pageView->currentPage; }
    double offset() const { return welcome->loginView->scrollView->contentOffset().x; }

    std::shared_ptr<WelcomeViewController> welcome;
};

TEST_F(WelcomeTest, ButtonsOpenRegistrationOrANewLoginEachTime) {
    struct Case {
        const char* button;
        bool registration;
    };
    // The cases run in order. LoginBtn appears twice so that the check against `previous` shows a
    // second tap builds a new login screen rather than reusing the one dismissed before.
    const Case cases[] = {{"registerBtn", true}, {"LoginBtn", false}, {"skipBtn", false}, {"LoginBtn", false}};
    std::shared_ptr<kit::ui::ViewController> previous;
    for (const auto& c : cases) {
        tap(c.button);
        auto navigation = topScreenAs<NavigationController>();
        ASSERT_TRUE(navigation) << c.button;
        auto root = navigation->viewControllers().at(0);
        EXPECT_EQ(std::dynamic_pointer_cast<RegisterViewController>(root) != nullptr, c.registration) << c.button;
        EXPECT_EQ(std::dynamic_pointer_cast<LoginViewController>(root) != nullptr, !c.registration) << c.button;
        EXPECT_NE(root, previous);
        previous = root;
        // Dismissing without animation and settling returns to the welcome screen before the next
        // case taps.
        navigation->dismissViewController(false);
        settle();
    }
}

TEST_F(WelcomeTest, SlogansTurnEveryThreeSecondsAndWrapAround) {
    EXPECT_EQ(page(), 0);
    // There are four slogans, so the fourth turn wraps back to page 0. Each step first advances
    // 2.9 s and expects no turn, then 0.1 s completes the 3 s period; the third turn, for example,
    // gives page 3 at offset 1125.
    for (int expected : {1, 2, 3, 0}) {
        advance(2.9);
        EXPECT_NE(page(), expected);
        advance(0.1);
        EXPECT_EQ(page(), expected);
        EXPECT_EQ(offset(), expected * 375.0);
    }
    EXPECT_NE(screenText().find("掌上果园王国"), std::string::npos) << screenText();
}

TEST_F(WelcomeTest, ADragRestartsThePeriodFromItsEnd) {
    // After 2 s the swipe turns to page 1 and stops the timer. The next turn comes 3 s after the
    // drag, at 5 s in all, so 2.5 s later the page is still 1.
    advance(2);
    command("swipe left scrollView");  // page 1, from the finger
    EXPECT_EQ(page(), 1);
    advance(2.5);
    EXPECT_EQ(page(), 1) << "the timer was stopped by the drag";
    advance(0.5);
    settle();
    EXPECT_EQ(page(), 2);
}

TEST_F(WelcomeTest, TurningStopsWhenThePageGoesAway) {
    // The count covers every timer on the main run loop, so each check is made relative to it.
    const std::size_t running = kit::RunLoop::main().activeTimers();
    tap("registerBtn");  // covered by the registration page
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), running - 1);
    advance(10);
    EXPECT_EQ(page(), 0);
    tap("back");
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), running);

    // Freeing the controller must also free the pager, which means the timer cannot hold it, and
    // the timer count must drop by one.
    std::weak_ptr<LoginView> pager = welcome->loginView;
    showRoot(std::make_shared<kit::ui::ViewController>());
    welcome.reset();
    EXPECT_TRUE(pager.expired());
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), running - 1);
}

constexpr const char* kSmsKey = "0123456789abc";
constexpr const char* kSmsSecret = "00112233445566778899aabbccddeeff";

class SmsRegistrationTest : public AccountScreenTest {
protected:
    // The settings are written before initShareSDK so the SMS client registers with the stub's
    // address and the test key. The page is presented inside a navigation controller over a plain
    // base, so that closing it can be checked. The stub's default replies say the number is free
    // and that sending and verifying both succeed; tests replace a reply by registering a new one
    // for the same route.
    void SetUp() override {
        setSetting("SmsServiceAddress", service.baseAddress());
        setSetting("SmsAppKey", kSmsKey);
        setSetting("SmsAppSecret", kSmsSecret);
        AppDelegate().initShareSDK();
        showRoot(base = std::make_shared<kit::ui::ViewController>());
        base->presentViewController(std::make_shared<NavigationController>(page = std::make_shared<RegisterViewController>()),
                                    false);
        settle();
        service.on({.do_ = "login", .p = "app_register_ismobile"}).reply({{"result", "可以注册"}});
        service.on({.path = "/sms/sendcode"}).reply({{"status", 200}});
        service.on({.path = "/sms/verify"}).reply({{"status", 200}});
    }
    // Clears the SMS client's registration so that later tests start without one.
    ~SmsRegistrationTest() override { SmsCodeClient::registerApp("", ""); }

    std::vector<support::RecordedRequest> sms(const std::string& path) const {
        return service.requestsTo(support::Route{.path = path});
    }

    std::shared_ptr<kit::ui::ViewController> base;
    std::shared_ptr<RegisterViewController> page;
};

TEST_F(SmsRegistrationTest, CodeIsRequestedForAFreeNumber) {
    // Ten digits fail the length check, which raises an alert and sends nothing.
    type("phoneNumberTF", "1380013800");
    tap("checkBtn");
    EXPECT_EQ(alertMessage(), "手机号码不正确");
    answerAlert("确定");

    type("phoneNumberTF", "12345678901");  // any 11 characters
    tap("checkBtn");
    EXPECT_FALSE(alert());
    // Exactly one code request is sent, carrying zone 86, method 0 and the app key. The
    // availability check also sent the number.
    const auto sent = sms("/sms/sendcode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("phone"), "12345678901");
    EXPECT_EQ(sent[0].field("zone"), "86");
    EXPECT_EQ(sent[0].field("method"), "0");
    EXPECT_EQ(sent[0].field("appkey"), kSmsKey);
    EXPECT_EQ(service.requestsTo("login", "app_register_ismobile").at(0).field("mobile"), "12345678901");

    // Once the number is reported as registered, an alert shows and no second code is requested,
    // so the count stays at 1.
    service.on({.do_ = "login", .p = "app_register_ismobile"}).reply({{"result", "该手机号已被注册！"}});
    tap("checkBtn");
    EXPECT_EQ(alertMessage(), "手机已被注册");
    answerAlert("确定");
    EXPECT_EQ(sms("/sms/sendcode").size(), 1u);
}

TEST_F(SmsRegistrationTest, VerifiedCodeGoesOnToThePasswordFormAndTheRegistration) {
    type("phoneNumberTF", "13800138000");
    // Codes of 3 and 5 characters are rejected locally, before any verify request is made; the
    // 4-character code is accepted further on.
    for (const char* code : {"123", "12345"}) {
        type("checkTF", code);
        tap("button");
        EXPECT_EQ(alertMessage(), "验证码格式不正确") << code;
        answerAlert("确定");
    }
    EXPECT_TRUE(sms("/sms/verify").empty());

    // A non-200 status turns into an alert, and the page stays put.
    service.on({.path = "/sms/verify"}).reply({{"status", 468}, {"error", "wrong code"}});
    type("checkTF", "4321");
    tap("button");
    EXPECT_EQ(alertMessage(), "验证码错误");
    answerAlert("确定");

    service.on({.path = "/sms/verify"}).reply({{"status", 200}});
    // A 200 reply opens the form, which carries the phone number and the verified code.
    tap("button");
    auto form = topScreenAs<UserInfoViewController>();
    ASSERT_TRUE(form) << screenText();
    EXPECT_EQ(form->phone, "13800138000");
    EXPECT_EQ(form->code, "4321");
    EXPECT_EQ(sms("/sms/verify").back().field("code"), "4321");

    // The registration request must carry the same verified code, and a successful reply leaves a
    // user stored.
    service.on({.do_ = "login", .p = "app_register"}).reply(withUser(1));
    type("passworkTF", "abc123");
    type("againTF", "abc123");
    command("touch");
    tap("uploadBtn");
    EXPECT_EQ(service.requestsTo("login", "app_register").at(0).field("code"), "4321");
    EXPECT_TRUE(UserModel::isStored());
}

TEST_F(SmsRegistrationTest, BackClosesThePage) {
    tap("back");
    EXPECT_EQ(topScreen(), base);
}

}  // namespace
