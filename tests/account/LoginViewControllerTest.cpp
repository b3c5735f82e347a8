/*
 * Tests the login screen's three panes: phone login, owner-number login and registration. Both
 * logins are driven through one Form table. The tests check the alerts for each answer status and
 * that empty fields stop before sending. They also check that a successful login stores the user
 * and hands over to the tab frame, and that repeated login and logout cycles release old screens
 * and timers.
 */
#include "account/LoginViewController.h"

#include "AccountScreenTest.h"
#include "account/ForGetPasswordViewController.h"
#include "common/RootPresentation.h"
#include "common/Screens.h"
#include "app/MainViewController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace {

class LoginTest : public AccountScreenTest {
protected:
    void SetUp() override { showRoot(login = std::make_shared<LoginViewController>()); }

    // The two logins: the pane's tab, fields, button and the page they ask.
    struct Form {
        const char* what;
        const char* tab;
        const char* nameField;
        const char* passwordField;
        const char* button;
        const char* page;
        const char* nameKey;
    };
    static constexpr Form kPhone{"phone", "手机登录", "phoneNumberTF", "checkTF", "phoneLoginBtn", "app_login", "mobile"};
    static constexpr Form kNumber{"number", "庄主编号登录", "accountnumTF", "accountpasswordTF", "accountLoginBtn",
                                  "app_oldlogin", "id"};

    // Compares the page texts, so any Form whose page is "app_login" counts as the phone login.
    static bool isPhone(const Form& form) { return std::string_view(form.page) == kPhone.page; }

    // The tab is tapped first so the pane holding the fields and the button is the one shown.
    void submit(const Form& form, const std::string& name, const std::string& password) {
        tap(form.tab);
        type(form.nameField, name);
        type(form.passwordField, password);
        tap(form.button);
    }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginTest, AnswerCodesOfBothLogins) {
    struct Case {
        int status;
        const char* phoneAlert;   // "" : none
        const char* numberAlert;
    };
    // Status 0 alerts only on the number login. Statuses 5 and 1 alert on neither, and the screen
    // stays the login in every case.
    const Case cases[] = {
        {108, "密码错误", "密码错误"},
        {106, "手机号码不存在", "y庄主编号不存在"},
        {301, "微信数据正在迁移", "微信数据正在迁移"},
        {0, "", "网络异常"},
        {5, "", ""},
        {1, "", ""},
    };
    for (const Form& form : {kPhone, kNumber}) {
        for (const auto& c : cases) {
            // Each case sets its answer before submitting, and every submission reaches the
            // service. So the request count equals the number of cases.
            service.on({.do_ = "login", .p = form.page}).reply({{"status", c.status}, {"result", "x"}});
            submit(form, "10086", "pw1234");
            const std::string expected = isPhone(form) ? c.phoneAlert : c.numberAlert;
            EXPECT_EQ(alertMessage(), expected) << form.what << " login, status " << c.status;
            if (alert()) answerAlert("确定");
            EXPECT_EQ(topScreen(), login);
        }
        const auto sent = requestsTo(form.page);
        ASSERT_EQ(sent.size(), std::size(cases)) << form.what;
        EXPECT_EQ(sent[0].field(form.nameKey), "10086");
        EXPECT_EQ(sent[0].field("password"), "pw1234");
    }
    // None of these statuses stores a user.
    EXPECT_FALSE(UserModel::isStored());
}

TEST_F(LoginTest, SuccessStoresTheUserAndTheTabFrameTakesOver) {
    for (const Form& form : {kPhone, kNumber}) {
        // Each form gets a fresh login root. The weak pointer then proves the screen is released
        // once the tab frame replaces it.
        showRoot(login = std::make_shared<LoginViewController>());
        std::weak_ptr<LoginViewController> replaced = login;
        const std::string openid = std::string("o-") + form.what;
        service.on({.do_ = "login", .p = form.page}).reply(withUser(200, openid));
        submit(form, "13800138000", "abc123");

        EXPECT_EQ(storedOpenid(), openid) << form.what;
        // The stored record keeps the answer's "id" as fid, and it drops the password even though
        // the answer sent "x".
        EXPECT_EQ(UserModel::read()->fid, 42);
        EXPECT_TRUE(UserModel::read()->pwd.empty());
        ASSERT_TRUE(topScreenAs<MainViewController>()) << screenText();
        EXPECT_NE(screenText().find("tab \"庄主府\" [selected]"), std::string::npos) << screenText();
        login.reset();
        EXPECT_TRUE(replaced.expired()) << "the login screen under the tab frame is let go";
    }
}

// The tab frame comes from the screen registry; an application that registered none keeps the login
// on screen and says why in the log instead of failing.
TEST_F(LoginTest, SuccessWithoutARegisteredTabFrameStaysOnTheLogin) {
    // An empty registry leaves the tab frame unavailable after a successful login.
    screens::install({});
    service.on({.do_ = "login", .p = kPhone.page}).reply(withUser(200));
    submit(kPhone, "13800138000", "abc123");
    EXPECT_TRUE(UserModel::isStored());
    EXPECT_EQ(topScreen(), login);
    EXPECT_TRUE(log.contains("未注册的页面")) << log.text();
}

TEST_F(LoginTest, SuccessWithoutUserRecordStoresAndShowsNothing) {
    // Both answers have status 200 but no userinfo object: one has a text result, the other a text
    // userinfo.
    for (const nlohmann::json& answer : {nlohmann::json{{"status", 200}, {"result", "ok"}},
                                         nlohmann::json{{"status", 200}, {"result", {{"userinfo", "none"}}}}}) {
        service.on({.do_ = "login", .p = "app_login"}).reply(answer);
        submit(kPhone, "13800138000", "abc123");
        EXPECT_FALSE(UserModel::isStored());
        EXPECT_EQ(topScreen(), login);
        EXPECT_FALSE(alert());
    }
}

TEST_F(LoginTest, EmptyFieldsStopBeforeSending) {
    struct Case {
        const char* name;
        const char* password;
    };
    // Any empty field stops the submission, checked for each pane. No request at all reaches the
    // service.
    const Case cases[] = {{"", "abc123"}, {"13800138000", ""}, {"", ""}};
    for (const Form& form : {kPhone, kNumber}) {
        for (const auto& c : cases) {
            tap(form.tab);
            type(form.nameField, c.name);
            type(form.passwordField, c.password);
            tap(form.button);
            EXPECT_EQ(alertMessage(), isPhone(form) ? "手机号码为空或密码为空" : "庄主编号为空或密码为空")
                << form.what << " '" << c.name << "' '" << c.password << "'";
            answerAlert("确定");
        }
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(LoginTest, SpacesCountAsFilledAndAreSentAsTyped) {
    // One answer serves both login pages. The texts are sent untrimmed, so spaces pass the
    // emptiness check.
    service.on({.do_ = "login"}).reply({{"status", 108}});
    for (const Form& form : {kPhone, kNumber}) {
        submit(form, "   ", " ");
        EXPECT_EQ(alertMessage(), "密码错误") << form.what;
        answerAlert("确定");
        const auto sent = requestsTo(form.page).at(0);
        EXPECT_EQ(sent.field(form.nameKey), "   ");
        EXPECT_EQ(sent.field("password"), " ");
    }
}

TEST_F(LoginTest, TabsSwitchPanesAndKeepWhatWasTyped) {
    EXPECT_FALSE(login->phoneView->hidden);
    EXPECT_TRUE(login->phoneBtn->selected);

    tap("注册");
    type("registerphoneTF", "13800138000");
    type("registernumTF", "1234");
    tap("手机登录");
    type("phoneNumberTF", "13900139000");
    type("checkTF", "secret1");
    tap("庄主编号登录");
    type("accountnumTF", "8808");
    type("accountpasswordTF", "secret2");

    struct Pane {
        const char* tab;
        std::shared_ptr<kit::ui::View> pane;
        std::shared_ptr<kit::ui::Button> button;
    };
    // Each pane's tab, its view and its tab button. They are compared by address so exactly one
    // pane is shown and selected per tap.
    const Pane panes[] = {{"注册", login->registerView, login->registerBtn},
                          {"手机登录", login->phoneView, login->phoneBtn},
                          {"庄主编号登录", login->accountView, login->accountBtn}};
    for (const auto& shown : panes) {
        tap(shown.tab);
        // A tab switch leaves no field editing. The text already typed in each pane survives the
        // switch.
        EXPECT_FALSE(kit::ui::TextField::firstResponder()) << "switching ends editing";
        for (const auto& pane : panes) {
            EXPECT_EQ(pane.pane->hidden, &pane != &shown) << shown.tab;
            EXPECT_EQ(pane.button->selected, &pane == &shown) << shown.tab;
        }
    }
    EXPECT_EQ(login->registerphoneTF->text, "13800138000");
    EXPECT_EQ(login->registernumTF->text, "1234");
    EXPECT_EQ(login->phoneNumberTF->text, "13900139000");
    EXPECT_EQ(login->checkTF->text, "secret1");
    EXPECT_EQ(login->accountnumTF->text, "8808");
    EXPECT_EQ(login->accountpasswordTF->text, "secret2");
}

TEST_F(LoginTest, ForgottenPasswordOpensRecoveryInItsOwnStack) {
    // Recovery opens inside a navigation controller of its own, and its back button returns to
    // this same login screen.
    tap("forgetBtn");
    auto navigation = topScreenAs<kit::ui::NavigationController>();
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<ForGetPasswordViewController>(navigation->topViewController()));
    tap("返回登录");
    EXPECT_EQ(topScreen(), login);
}

// Logging in and out again and again keeps one screen stack: the screens under a new stack are let
// go, with their timers.
TEST_F(LoginTest, LoginLogoutCyclesLeaveNoStacksBehind) {
    service.on({.do_ = "login", .p = "app_login"}).reply(withUser(200));
    // Weak pointers to every login and frame, checked after all cycles for release.
    std::vector<std::weak_ptr<kit::ui::ViewController>> screens;
    std::size_t timersAfterFirstCycle = 0;
    constexpr int kCycles = 200;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        screens.push_back(login);
        submit(kPhone, "13800138000", "abc123");
        auto frame = topScreenAs<MainViewController>();
        ASSERT_TRUE(frame) << "cycle " << cycle;
        screens.push_back(frame);

        // The owner's centre logs out: the record goes and a new login screen covers the frame.
        UserModel::remove();
        login = std::make_shared<LoginViewController>();
        // A logout is imitated by removing the record and presenting a new login as root over the
        // frame.
        presentAsRoot(*frame, login);
        // The test drops its own strong reference before settling, so only the app could keep the
        // frame alive.
        frame.reset();
        settle();
        ASSERT_EQ(topScreen(), login);
        // The timer count after the first cycle is the baseline. Later cycles must not add to it.
        if (cycle == 0) timersAfterFirstCycle = kit::RunLoop::main().activeTimers();
    }
    std::size_t alive = 0;
    for (const auto& screen : screens) alive += !screen.expired();
    // At most the last frame may still be held, by the network monitor's handler (until the next
    // frame installs its own).
    EXPECT_LE(alive, 1u);
    // Timers of released screens must be gone too, or the count would grow with each cycle.
    EXPECT_LE(kit::RunLoop::main().activeTimers(), timersAfterFirstCycle);
}

}  // namespace
