/*
 * Walks registration from the login screen. The register tap opens step one, which checks the
 * number, asks app_register_ismobile whether it is taken and sends a code through app_sendcode.
 * The code is then checked with checkcode, and a UserInfoViewController password form is pushed.
 * That form posts app_register, stores the returned user and hands over to MainViewController.
 * SetUp scripts all three step-one routes to succeed, and tests override a route before the tap
 * that should meet it. enterPasswords ends editing with the touch command, so each field's live
 * check runs.
 */
#include "account/LoginViewController.h"
#include "account/UserInfoViewController.h"

#include "AccountScreenTest.h"
#include "app/MainViewController.h"
#include "kit/crypto/Digest.h"

#include <gtest/gtest.h>

namespace {

class RegistrationTest : public AccountScreenTest {
protected:
    void SetUp() override {
        showRoot(login = std::make_shared<LoginViewController>());
        tap("注册");
        // Any text other than the registered-number message lets the flow go on to send a code.
        service.on({.do_ = "login", .p = "app_register_ismobile"}).reply({{"status", 1}, {"result", "可以注册"}});
        service.on({.do_ = "login", .p = "app_sendcode", .op = "forgetcode"}).reply({{"status", 1}});
        service.on({.do_ = "login", .p = "app_sendcode", .op = "checkcode"}).reply({{"status", 1}});
    }

    void sendCode(const std::string& number) {
        type("registerphoneTF", number);
        tap("registercheckBtn");
    }

    // Step one with a code the service accepts: the password form shows.
    std::shared_ptr<UserInfoViewController> reachPasswordForm(const std::string& number = "13800138000",
                                                              const std::string& code = "1234") {
        type("registerphoneTF", number);
        type("registernumTF", code);
        tap("registerLoginBtn");
        return topScreenAs<UserInfoViewController>();
    }

    // Types both entries; each field's check runs as its editing ends.
    void enterPasswords(const std::string& password, const std::string& repeat) {
        type("passworkTF", password);
        type("againTF", repeat);
        // Without this touch the repeat field stays in editing, its live check never runs and the
        // upload button keeps its earlier state.
        command("touch");
    }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(RegistrationTest, FourRequestsWithTheSamePhoneAndCode) {
    sendCode("13800138000");
    EXPECT_EQ(alertMessage(), "发送成功");
    answerAlert("确定");
    // A registration code request carries register set to "register", which recovery omits.
    EXPECT_EQ(service.requestsTo("login", "app_sendcode", "forgetcode").at(0).field("register"), "register");

    auto form = reachPasswordForm("13800138000", "5678");
    ASSERT_TRUE(form) << screenText();
    EXPECT_EQ(form->phone, "13800138000");
    EXPECT_EQ(form->code, "5678");

    // The reply carries status 2 and a user record for openid oNew, which the storedOpenid check
    // below relies on.
    service.on({.do_ = "login", .p = "app_register"}).reply(withUser(2, "oNew"));  // any non-zero status
    enterPasswords("abc123", "abc123");
    tap("uploadBtn");

    const auto sent = service.requestsTo("login");
    // Exactly four requests go out, in order: the is-mobile check, the code send, the code check
    // and the registration. Each carries the same mobile.
    ASSERT_EQ(sent.size(), 4u);
    const char* pages[] = {"app_register_ismobile", "app_sendcode", "app_sendcode", "app_register"};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].field("p"), pages[i]);
        EXPECT_EQ(sent[i].field("mobile"), "13800138000") << pages[i];
    }
    // The code sent for checking and for registration is the one typed into the form, 5678, not
    // anything from the earlier send.
    EXPECT_EQ(sent[2].field("code"), "5678");
    const auto& registration = sent[3];
    EXPECT_EQ(registration.field("code"), "5678");
    EXPECT_EQ(registration.field("password"), "abc123");
    EXPECT_EQ(registration.field("ts"), "2024-05-20");
    // The sign is the MD5 hex of mobile, password and ts joined as "13800138000" + "abc123" + ts,
    // then kRegisterSignSuffix.
    EXPECT_EQ(registration.field("sign"),
              kit::crypto::md5Hex(std::string("13800138000abc1232024-05-20") + kRegisterSignSuffix));

    EXPECT_EQ(storedOpenid(), "oNew");
    EXPECT_TRUE(topScreenAs<MainViewController>());
    EXPECT_NE(screenText().find("庄主府"), std::string::npos);  // also drops the driver's last reading

    // The tab frame takes over: the login screen and the password form underneath are let go.
    std::weak_ptr<LoginViewController> oldLogin = login;
    std::weak_ptr<UserInfoViewController> oldForm = form;
    // After the test drops its own references, both screens must be freed, so the main frame holds
    // neither.
    login.reset();
    form.reset();
    EXPECT_TRUE(oldLogin.expired());
    EXPECT_TRUE(oldForm.expired());
}

TEST_F(RegistrationTest, RegisteredNumberGetsNoCode) {
    // The refusal texts differ only in their final exclamation mark. This one stops the flow with
    // the registered alert, while the one at 300 carries no status and still goes on.
    service.on({.do_ = "login", .p = "app_register_ismobile"}).reply({{"status", 0}, {"result", "该手机号已被注册！"}});
    sendCode("13800138000");
    EXPECT_EQ(alertMessage(), "手机已被注册");
    answerAlert("确定");
    EXPECT_TRUE(service.requestsTo("login", "app_sendcode").empty());
    // The progress overlay shown during the check must be dismissed after a refusal.
    EXPECT_FALSE(login->hud->isShowing());

    // Any other text, an error message too, goes on to the code.
    service.on({.do_ = "login", .p = "app_register_ismobile"}).reply({{"result", "该手机号已被注册!"}});
    // A refused code send shows the service's result text.
    service.on({.do_ = "login", .p = "app_sendcode", .op = "forgetcode"}).reply({{"status", 0}, {"result", "发送太频繁"}});
    sendCode("13800138000");
    EXPECT_EQ(alertMessage(), "发送太频繁");
}

TEST_F(RegistrationTest, NumberChecksComeFirst) {
    struct Case {
        const char* number;
        const char* alert;
    };
    // The number rule runs before the length check. Both the unknown prefix and the ten digits
    // fail the rule, while the spaced number passes the rule but fails the exact 11-character
    // length.
    const Case cases[] = {
        {"14000138000", "手机格式不正确"},    // prefix in no group
        {"1380013800", "手机格式不正确"},     // 10 digits
        {"138 0013 8000", "手机号码不正确"},  // passes the rule, but 13 characters
    };
    for (const auto& c : cases) {
        sendCode(c.number);
        EXPECT_EQ(alertMessage(), c.alert) << c.number;
        answerAlert("确定");
    }
    // None of these cases reaches the service, not even the is-mobile check.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(RegistrationTest, OverlayEndsWhenTheCheckFails) {
    // An HTTP 500 on the check dismisses the overlay and stops before any code request.
    service.on({.do_ = "login", .p = "app_register_ismobile"}).replyStatus(500);
    sendCode("13800138000");
    EXPECT_FALSE(login->hud->isShowing());
    EXPECT_TRUE(service.requestsTo("login", "app_sendcode").empty());
}

TEST_F(RegistrationTest, CodeLengthAndRefusal) {
    // The code must be exactly four characters. Three, five and empty are all rejected locally.
    for (const char* code : {"123", "12345", ""}) {
        type("registerphoneTF", "13800138000");
        type("registernumTF", code);
        tap("registerLoginBtn");
        EXPECT_EQ(alertMessage(), "验证码格式不正确") << code;
        answerAlert("确定");
    }
    EXPECT_TRUE(service.requests().empty());

    service.on({.do_ = "login", .p = "app_sendcode", .op = "checkcode"}).reply({{"status", 0}, {"result", "验证码已过期"}});
    // Only the length is checked locally, so letters are sent. A refusal pushes no form, the
    // helper returns null, and the login screen stays on top.
    EXPECT_FALSE(reachPasswordForm("13800138000", "abcd"));  // four letters are sent
    EXPECT_EQ(alertMessage(), "验证码已过期");
    answerAlert("确定");
    EXPECT_EQ(service.lastRequest()->field("code"), "abcd");
    EXPECT_EQ(topScreen(), login);
}

TEST_F(RegistrationTest, LiveChecksOfThePasswordForm) {
    auto form = reachPasswordForm();
    ASSERT_TRUE(form);
    // Upload stays disabled until both entries pass their live checks.
    EXPECT_FALSE(form->uploadBtn->userInteractionEnabled);

    struct Case {
        const char* password;
        const char* repeat;
        const char* passwordMark;
        bool pwError;
        const char* repeatMark;
        bool sameError;
        bool uploadEnabled;
    };
    // The marks use the image names "right" and "fales". The live check here only tests a length
    // of 6 to 16, so "abcdef" passes while 5 and 17 characters fail. When the password fails, the
    // repeat is marked failed too, even if it is equal.
    const Case cases[] = {
        {"abc123", "abc123", "right", false, "right", false, true},
        {"abcdef", "abcdef", "right", false, "right", false, true},  // letters only pass here
        {"abc12", "abc12", "fales", true, "fales", true, false},
        {"abc123", "abc124", "right", false, "fales", true, false},
        {"abcdefghij1234567", "abcdefghij1234567", "fales", true, "fales", true, false},
    };
    for (const auto& c : cases) {
        enterPasswords(c.password, c.repeat);
        const std::string what = std::string(c.password) + " / " + c.repeat;
        EXPECT_FALSE(form->passworkIV->hidden) << what;
        EXPECT_EQ(form->passworkIV->image.name, c.passwordMark) << what;
        EXPECT_EQ(form->pwError->hidden, !c.pwError) << what;
        EXPECT_FALSE(form->againIV->hidden) << what;
        EXPECT_EQ(form->againIV->image.name, c.repeatMark) << what;
        EXPECT_EQ(form->sameError->hidden, !c.sameError) << what;
        EXPECT_EQ(form->uploadBtn->userInteractionEnabled, c.uploadEnabled) << what;
        // The button colour follows the enabled state: green when enabled, gray when not.
        EXPECT_EQ(form->uploadBtn->backgroundColor, c.uploadEnabled ? kit::ui::Color::green() : kit::ui::Color::gray());
    }

    // Editing the password after a passing repeat empties the repeat and takes the button away.
    enterPasswords("abc123", "abc123");
    // Changing the password after a passing repeat clears the repeat, hides its mark and disables
    // upload.
    type("passworkTF", "abc1234");
    command("touch");
    EXPECT_EQ(form->againTF->text, "");
    EXPECT_TRUE(form->againIV->hidden);
    EXPECT_FALSE(form->uploadBtn->userInteractionEnabled);
    // tryCommand returns the error text instead of failing, because the disabled button takes no
    // touches.
    EXPECT_NE(tryCommand("tap uploadBtn").find("error: "), std::string::npos);
}

TEST_F(RegistrationTest, SubmitsOnlyTwoEqualPasswordsThatPassTheRule) {
    ASSERT_TRUE(reachPasswordForm());
    enterPasswords("abcdef", "abcdef");
    // Upload runs a stricter check than the live one: letters only are refused with a two-action
    // alert whose second action is the cancel title.
    tap("uploadBtn");
    EXPECT_EQ(alertMessage(), "密码不能包含特殊符号");
    ASSERT_EQ(alert()->actions().size(), 2u);
    EXPECT_EQ(alert()->actions()[1]->title(), "取消");
    answerAlert("取消");

    // The repeat changed while it is still being edited: the button still takes touches.
    enterPasswords("abc123", "abc123");
    // The repeat is changed without a touch, so its live check has not run and upload still takes
    // the tap. Upload's own comparison then catches the mismatch.
    type("againTF", "abc1234");
    tap("uploadBtn");
    EXPECT_EQ(alertMessage(), "密码不一致");
    answerAlert("确定");
    // Neither refusal reaches app_register.
    EXPECT_TRUE(service.requestsTo("login", "app_register").empty());
}

TEST_F(RegistrationTest, RegistrationAnswers) {
    auto form = reachPasswordForm();
    ASSERT_TRUE(form);
    enterPasswords("abc123", "abc123");

    // Non-zero without a user record: nothing stored, nothing shown.
    service.on({.do_ = "login", .p = "app_register"}).reply({{"status", 1}, {"result", "ok"}});
    tap("uploadBtn");
    EXPECT_FALSE(UserModel::isStored());
    EXPECT_EQ(topScreen(), form);
    EXPECT_FALSE(alert());

    // Refused: the message, and 确定 returns to the login screen with its fields as they were.
    service.on({.do_ = "login", .p = "app_register"}).reply({{"status", 0}, {"result", "验证码错误"}});
    // Status 0 shows the service text, and the confirm action pops back to login with its phone
    // field intact.
    tap("uploadBtn");
    EXPECT_EQ(alertMessage(), "验证码错误");
    answerAlert("确定");
    EXPECT_EQ(topScreen(), login);
    EXPECT_EQ(login->registerphoneTF->text, "13800138000");
    EXPECT_FALSE(UserModel::isStored());
}

}  // namespace
