/*
 * Drives the change-password screen and the two-step password recovery through the
 * AccountScreenTest harness, which types into named fields, taps controls, reads and answers
 * alerts, and records each request sent to a scripted service. ChangePasswordTest pushes the
 * change screen over a plain root screen kept in centre, so a successful change shows up as a
 * return to that root. RecoveryTest starts on a login screen, opens recovery through forgetBtn and
 * scripts the code-sending, code-checking and reset routes to succeed. Tests change a route with
 * service.on before the tap that should meet it. Each alert is answered before the next case,
 * because every case reuses the same screen.
 */
#include "account/ChangePasswordViewController.h"
#include "account/ForGetPasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/ResetpasswordViewController.h"

#include "AccountScreenTest.h"
#include "kit/crypto/Digest.h"
#include "kit/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace {

using kit::ui::NavigationController;
using kit::ui::ViewController;

class ChangePasswordTest : public AccountScreenTest {
protected:
    void SetUp() override {
        // centre is kept so AnswerStatuses can compare the visible screen with it and tell whether
        // an answer popped back to the root.
        auto navigation = std::make_shared<NavigationController>(centre = std::make_shared<ViewController>());
        showRoot(navigation);
        navigation->pushViewController(std::make_shared<ChangePasswordViewController>(), false);
        settle();
    }

    // All four entries are typed before the submit tap, so each case fully overwrites the text the
    // previous case left in the fields.
    void fill(const char* phone, const char* old, const char* password, const char* again) {
        type("phoneTF", phone);
        type("oldPassword", old);
        type("passwordTF", password);
        type("againPassword", again);
        tap("提交");
    }

    std::shared_ptr<ViewController> centre;
};

TEST_F(ChangePasswordTest, InputChecks) {
    struct Case {
        const char* phone;
        const char* old;
        const char* password;
        const char* again;
        const char* alert;
    };
    // Each case trips exactly one check, in the screen's order: phone, then passwords, then
    // length, then match. "new12" has 5 characters and "new1234567890abcd" has 17, one on each
    // side of the 6-to-16 bound.
    const Case cases[] = {
        {"", "old123", "new123", "new123", "手机号码不能为空"},
        {"13800138000", "", "new123", "new123", "密码不能为空"},
        {"13800138000", "old123", "", "new123", "密码不能为空"},
        {"13800138000", "old123", "new12", "new12", "密码长度要6到16位"},
        {"13800138000", "old123", "new1234567890abcd", "new1234567890abcd", "密码长度要6到16位"},
        {"13800138000", "old123", "new123", "new124", "新密码不一致"},
    };
    for (const auto& c : cases) {
        fill(c.phone, c.old, c.password, c.again);
        EXPECT_EQ(alertMessage(), c.alert) << c.phone << " " << c.old << " " << c.password << " " << c.again;
        answerAlert("确定");
    }
    // None of the failed checks may reach the service.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ChangePasswordTest, AnswerStatuses) {
    struct Case {
        int status;
        const char* alert;  // "" : none
        bool backToRoot;
    };
    // Only 200 is success and returns to centre. 106 to 108 map to fixed texts, 0 and 1 show the
    // service's own result text, and any other status, such as 5, shows nothing and stays on the
    // screen.
    const Case cases[] = {
        {106, "手机号不存在", false},   {107, "原密码不能为空", false}, {108, "原密码不正确", false},
        {0, "service says 0", false},   {1, "service says 1", false},  {5, "", false},
        {200, "修改成功", true},
    };
    for (const auto& c : cases) {
        // The route is scripted again on every pass, so each case's reply replaces the one before.
        // The change screen posts to the app_forget page.
        service.on({.do_ = "login", .p = "app_forget"})
            .reply({{"status", c.status}, {"result", "service says " + std::to_string(c.status)}});
        fill("13800138000", "old123", "123456", "123456");  // digits only: no letters-and-digits rule here
        EXPECT_EQ(alertMessage(), c.alert) << c.status;
        // Status 5 puts up no alert, so one is answered only when it is present.
        if (alert()) answerAlert("确定");
        EXPECT_EQ(visibleScreen() == centre, c.backToRoot) << c.status;
    }
    // The success case comes last, so the last request holds the fields of a submission that
    // passed every check.
    const auto sent = service.lastRequest().value();
    EXPECT_EQ(sent.field("mobile"), "13800138000");
    EXPECT_EQ(sent.field("password"), "123456");
    EXPECT_EQ(sent.field("oldpassword"), "old123");
    // The sign is the MD5 hex of mobile, new password and the harness's day text joined in that
    // order, followed by kPasswordSignSuffix. The old password is not part of it.
    EXPECT_EQ(sent.field("sign"), kit::crypto::md5Hex(std::string("138001380001234562024-05-20") + kPasswordSignSuffix));
}

class RecoveryTest : public AccountScreenTest {
protected:
    void SetUp() override {
        // The login screen is the root, and recovery is opened from it before any route is
        // scripted. The scripted answers take effect for the first request the tests make.
        showRoot(login = std::make_shared<LoginViewController>());
        tap("forgetBtn");
        service.on({.do_ = "login", .p = "app_sendcode", .op = "forgetcode"}).reply({{"status", 1}});
        service.on({.do_ = "login", .p = "app_sendcode", .op = "checkcode"}).reply({{"status", 1}});
        service.on({.do_ = "login", .p = "app_getpaw", .op = "checkcode"}).reply({{"status", 200}});
    }

    // Passes the first step with a valid number and a four-character code. The scripted checkcode
    // answer of 1 pushes the reset screen, and the result is null if another screen ends up on
    // top.
    std::shared_ptr<ResetpasswordViewController> reachReset() {
        type("phoneTF", "13800138000");
        type("changeTf", "1234");
        tap("putinBtn");
        return topScreenAs<ResetpasswordViewController>();
    }

    void submit(const char* password, const char* again) {
        type("passwordTF", password);
        type("againTF", again);
        tap("putinBtn");
    }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(RecoveryTest, FirstStepChecksAndAnswers) {
    // Ten digits fail the length check before any request.
    type("phoneTF", "1380013800");
    tap("changeBtn");
    EXPECT_EQ(alertMessage(), "手机号码不正确");
    answerAlert("确定");
    type("phoneTF", "abcdefghijk");  // only the length is checked
    tap("changeBtn");
    EXPECT_EQ(alertMessage(), "发送成功");
    answerAlert("确定");
    // Unlike a registration, the recovery code request carries no register field.
    EXPECT_FALSE(service.requestsTo("login", "app_sendcode", "forgetcode").at(0).has("register"));

    // A status of 0 shows the service's result text as the alert.
    service.on({.do_ = "login", .p = "app_sendcode", .op = "forgetcode"}).reply({{"status", 0}, {"result", "请稍后再试"}});
    tap("changeBtn");
    EXPECT_EQ(alertMessage(), "请稍后再试");
    answerAlert("确定");

    // A three-character code fails the format check locally, before any request.
    type("changeTf", "123");
    tap("putinBtn");
    EXPECT_EQ(alertMessage(), "验证码格式不正确");
    answerAlert("确定");
    service.on({.do_ = "login", .p = "app_sendcode", .op = "checkcode"}).reply({{"status", 0}, {"result", "验证码错误"}});
    type("changeTf", "1234");
    tap("putinBtn");
    EXPECT_EQ(alertMessage(), "验证码错误");
    answerAlert("确定");
    // A refused code leaves the recovery screen on top, with no reset screen pushed.
    EXPECT_TRUE(std::dynamic_pointer_cast<ForGetPasswordViewController>(visibleScreen()));
}

TEST_F(RecoveryTest, ResetChecksBothEntries) {
    auto reset = reachReset();
    ASSERT_TRUE(reset);
    // The reset screen receives the phone and the code from the first step, and the reset request
    // below sends them.
    EXPECT_EQ(reset->phone, "13800138000");
    EXPECT_EQ(reset->check, "1234");

    struct Case {
        const char* password;
        const char* again;
        const char* alert;
    };
    // Both entries failing the letters-and-digits rule gives the rule alert. Entries that differ
    // give the mismatch alert even when one of them fails the rule, and "abc123" against "abc124"
    // both pass but differ.
    const Case cases[] = {
        {"abcdef", "123456", "密码必须为6-16位字母加数字的组合"},  // both fail the rule
        {"abc", "abc", "密码必须为6-16位字母加数字的组合"},
        {"abc123", "abc", "密码不一致"},                             // one passes, they differ
        {"abc", "abc123", "密码不一致"},
        {"abc123", "abc124", "密码不一致"},
    };
    for (const auto& c : cases) {
        submit(c.password, c.again);
        EXPECT_EQ(alertMessage(), c.alert) << c.password << " / " << c.again;
        // The alert is answered with the title of its last action, whatever that title is.
        answerAlert(alert()->actions().back()->title());
    }
    EXPECT_TRUE(service.requestsTo("login", "app_getpaw").empty());

    // A reset status of 1 is not success: no alert appears and the reset screen stays on top.
    service.on({.do_ = "login", .p = "app_getpaw", .op = "checkcode"}).reply({{"status", 1}});
    submit("abc123", "abc123");
    EXPECT_FALSE(alert());
    EXPECT_EQ(topScreen(), reset);
    const auto sent = service.lastRequest().value();
    EXPECT_EQ(sent.field("mobile"), "13800138000");
    EXPECT_EQ(sent.field("password"), "abc123");
    EXPECT_EQ(sent.field("code"), "1234");
    // Unlike the change-password request, the reset request carries no sign.
    EXPECT_FALSE(sent.has("sign"));
}

TEST_F(RecoveryTest, ResetHandsOverToANewLoginScreen) {
    // Weak references keep the test from holding the screens alive, so their expiry below proves
    // the flow released them.
    std::weak_ptr<ResetpasswordViewController> reset = reachReset();
    ASSERT_FALSE(reset.expired());
    submit("abc123", "abc123");
    EXPECT_EQ(alertMessage(), "修改成功");
    answerAlert("确定");

    // On success, a new login screen replaces the whole stack as the window's root.
    auto fresh = topScreenAs<LoginViewController>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, login);
    EXPECT_EQ(kit::ui::Window::keyWindow()->rootViewController(), fresh);
    EXPECT_NE(screenText().find("phoneLoginBtn"), std::string::npos);  // also drops the driver's last reading
    std::weak_ptr<LoginViewController> old = login;
    // Once the test drops its own reference, nothing else may hold the old login or reset screen.
    login.reset();
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(reset.expired());
}

TEST_F(RecoveryTest, BackToLoginClosesTheRecovery) {
    // Back-to-login returns to the same login instance rather than building a new one.
    tap("返回登录");
    EXPECT_EQ(topScreen(), login);
}

}  // namespace
