// 我的资料: filled from the service, checked, saved with all twelve values.
#include "centre/CentreFixture.h"

#include "centre/MyDateViewController.h"

namespace centre_test {
namespace {

// The answer fills both the Alipay values and the bank values, so every field of the page has a
// value. The save test can then expect all twelve sent fields from this one answer.
Json profile() {
    return {{"status", 1},
            {"result",
             {{"member",
               {{"realname", "王大"}, {"nickname", "老王"}, {"mobile", "13800138000"}, {"password", "trade-pw-9"},
                {"applynum", "ali@pay.cn"}, {"applyname", "王大"}, {"bankname", "农行"}, {"bankusername", "王大"},
                {"banknum", "6228480000000000"}, {"bankaddress", "成都支行"}}}}}};
}

// The cases in TheChecksStopTheSave are lambdas that take a `ProfileTest&`. The TEST_F body is a
// derived class, and it may not reach protected members through a base-class reference. So `tap`,
// `type` and `page` are made public here.
class ProfileTest : public CentreFixture {
public:  // for the cases' set-up
    using CentreFixture::tap;
    using CentreFixture::type;
    std::shared_ptr<MyDateViewController> page;

protected:
    // The routes are set before `start()`, so the first load and the profile fetch already get
    // these answers. Row 8 of the centre list opens the profile page.
    void SetUp() override {
        service.on(kProfile).reply(profile());
        service.on(kSave).reply({{"status", 200}, {"result", "修改成功了"}});
        start();
        command("row 8");
        page = std::dynamic_pointer_cast<MyDateViewController>(visibleScreen());
        ASSERT_TRUE(page);
    }
};

// The answer holds both an Alipay account and a bank account, and the Alipay choice comes up
// selected. Only the Alipay form is in the screen text.
TEST_F(ProfileTest, OpeningFillsTheFieldsAndShowsTheAlipayChoice) {
    ASSERT_EQ(service.requestsTo(kProfile).size(), 1u);
    EXPECT_EQ(service.requestsTo(kProfile)[0].field("openid"), "oid-1");
    EXPECT_EQ(page->title, "我的资料");
    EXPECT_EQ(page->nameTF->text, "王大");
    EXPECT_EQ(page->nikeTF->text, "老王");
    EXPECT_EQ(page->phoneTF->text, "13800138000");
    EXPECT_EQ(page->tradingTF->text, "trade-pw-9");
    EXPECT_TRUE(page->tradingTF->secureTextEntry);
    EXPECT_EQ(page->bankcartnumTF->text, "6228480000000000");
    EXPECT_TRUE(page->alipyBtn->selected);
    EXPECT_FALSE(page->bankBtn->selected);
    const std::string text = screenText();
    EXPECT_NE(text.find("alipayaccountTF"), std::string::npos) << text;
    EXPECT_EQ(text.find("banknameTF"), std::string::npos) << text;  // the hidden form
    // Because `secureTextEntry` is on, the screen text never holds the trading password, although
    // the field's text does.
    EXPECT_EQ(text.find("trade-pw-9"), std::string::npos) << text;  // masked
    // The answer carries the trading password and the accounts: it never reaches the log.
    EXPECT_FALSE(log.contains("trade-pw-9")) << log.text();
    EXPECT_FALSE(log.contains("6228480000000000")) << log.text();

    // The choice is exclusive: tapping the bank button deselects Alipay, and only the bank form
    // can then be found.
    tap("bankBtn");
    EXPECT_TRUE(page->bankBtn->selected);
    EXPECT_FALSE(page->alipyBtn->selected);
    EXPECT_TRUE(findView("banknameTF"));
    EXPECT_FALSE(findView("alipayaccountTF"));
}

// A null value, an object or a missing member each leave their field empty. The number 62284 shows
// as its decimal text "62284".
TEST_F(ProfileTest, NullOrMissingMembersLeaveTheirFields) {
    service.on(kProfile).reply({{"result",
                                 {{"member",
                                   {{"realname", nullptr}, {"nickname", "新"}, {"mobile", Json::object()},
                                    {"applynum", nullptr}, {"banknum", 62284}}}}}});
    // The route is replaced after set-up has already filled the page, so the page is left and
    // opened again to send a fresh profile request.
    command("back");
    command("row 8");
    page = std::dynamic_pointer_cast<MyDateViewController>(visibleScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameTF->text, "");
    EXPECT_EQ(page->nikeTF->text, "新");
    EXPECT_EQ(page->phoneTF->text, "");
    EXPECT_EQ(page->alipayaccountTF->text, "");
    EXPECT_EQ(page->bankcartnumTF->text, "62284");
}

// Each case opens a fresh page and changes it, then taps confirm. An empty `alert` means that the
// save must go and succeed.
TEST_F(ProfileTest, TheChecksStopTheSave) {
    struct Case {
        const char* name;
        std::function<void(ProfileTest&)> setUp;
        const char* alert;  // "" when the save goes
    };
    // The nickname limit counts UTF-16 units. Seven CJK characters are 7 units and pass. Four 😀
    // are only 4 code points, but each is a surrogate pair, which gives 8 units, over 7, so they
    // are rejected.
    const Case cases[] = {
        {"7 CJK characters", [](ProfileTest& t) { t.type("nikeTF", "一二三四五六七"); }, ""},
        {"8 CJK characters", [](ProfileTest& t) { t.type("nikeTF", "一二三四五六七八"); }, "昵称长度须在1-7个字"},
        {"empty nickname", [](ProfileTest& t) { t.type("nikeTF", ""); }, "昵称长度须在1-7个字"},
        {"4 emoji, 8 UTF-16 units", [](ProfileTest& t) { t.type("nikeTF", "😀😀😀😀"); }, "昵称长度须在1-7个字"},
        {"Alipay without a name",
         [](ProfileTest& t) {
             t.type("alipaynameTF", "");
             t.page->banknameTF->text = "";  // the bank form is not looked at
         },
         "支付宝账号或支付宝姓名不能为空"},
        {"bank with one empty field",
         [](ProfileTest& t) {
             // With the bank form chosen, one empty bank field is enough to block the save.
             t.tap("bankBtn");
             t.type("bankaddressTF", "");
             t.page->alipaynameTF->text = "";  // the Alipay form is not looked at
         },
         "填写信息不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rejected case leaves the page showing. A successful save returns to the centre tab, so
        // going back is needed only in the first case.
        if (visibleScreen() == page) command("back");  // a fresh page, filled again
        command("row 8");
        page = std::dynamic_pointer_cast<MyDateViewController>(visibleScreen());
        // Clearing after the reopen means that the save count below sees only this case's confirm.
        service.clear();
        c.setUp(*this);
        tap("confirmBtn");
        // `*c.alert` is false only for the empty string, which marks the case where the save goes.
        if (*c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            answerAlert("确定");
            EXPECT_TRUE(service.requestsTo(kSave).empty());
            EXPECT_EQ(visibleScreen(), page);
        } else {
            EXPECT_EQ(service.requestsTo(kSave).size(), 1u);
            EXPECT_EQ(alertMessage(), "修改成功");
            answerAlert("确定");
        }
    }
}

// Both forms' values go up in one GET, whichever method is chosen. `applytype` tells them apart: 1
// for Alipay here and 2 for bank below.
TEST_F(ProfileTest, BothMethodsFieldsAreSentAndTheAnswerDecides) {
    type("alipayaccountTF", "new@pay.cn");
    tap("confirmBtn");
    ASSERT_EQ(service.requestsTo(kSave).size(), 1u);
    const auto alipay = service.requestsTo(kSave)[0];
    EXPECT_EQ(alipay.method, "GET");
    const std::map<std::string, std::string> sent{
        {"openid", "oid-1"},       {"realname", "王大"},       {"nickname", "老王"},
        {"mobile", "13800138000"}, {"password", "trade-pw-9"}, {"applytype", "1"},
        {"applynum", "new@pay.cn"}, {"applyname", "王大"},      {"bankname", "农行"},
        {"bankusername", "王大"},   {"banknum", "6228480000000000"}, {"bankaddress", "成都支行"}};
    // The fields are compared one by one, so a failure names the key that differs.
    for (const auto& [key, value] : sent) EXPECT_EQ(alipay.field(key), value) << key;
    // 200: "修改成功", and back to the tab.
    EXPECT_EQ(alertMessage(), "修改成功");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), centre());
    // The save's answer is logged, its request never (the card number, the password, the openid).
    EXPECT_TRUE(log.contains("修改成功了")) << log.text();
    for (const char* secret : {"trade-pw-9", "6228480000000000", "oid-1", "new@pay.cn"})
        EXPECT_FALSE(log.contains(secret)) << secret << "\n" << log.text();

    struct Case {
        Json answer;
        const char* alert;  // "" when nothing shows
    };
    // With status 0 the `result` text becomes the alert. Status 300 and an array answer show
    // nothing. In every case the page stays and confirm remains enabled.
    const Case cases[] = {
        {{{"status", 0}, {"result", "手机号已被使用"}}, "手机号已被使用"},
        {{{"status", 300}, {"result", "?"}}, ""},
        {Json::array(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // The previous iteration went back, so each case reopens a page filled from `profile()`
        // and not from the edited values.
        command("row 8");
        // With the bank chosen, `applynum` still carries the Alipay account from the answer,
        // because both forms are sent.
        tap("bankBtn");
        service.on(kSave).reply(c.answer);
        service.clear();
        tap("confirmBtn");
        ASSERT_EQ(service.requestsTo(kSave).size(), 1u);
        EXPECT_EQ(service.requestsTo(kSave)[0].field("applytype"), "2");
        EXPECT_EQ(service.requestsTo(kSave)[0].field("applynum"), "ali@pay.cn");
        EXPECT_EQ(alertMessage(), c.alert);
        if (alert()) answerAlert("确定");
        EXPECT_TRUE(std::dynamic_pointer_cast<MyDateViewController>(visibleScreen()));  // stays
        EXPECT_TRUE(findViewAs<kit::ui::Button>("confirmBtn")->enabled);
        command("back");
    }

    // A failed save says so once and lets the person try again.
    command("row 8");
    // After an HTTP 500 the alert shows once and confirm is enabled again for a retry. The card
    // number stays out of the log on failure too.
    service.on(kSave).replyStatus(500);
    tap("confirmBtn");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_TRUE(findViewAs<kit::ui::Button>("confirmBtn")->enabled);
    EXPECT_FALSE(log.contains("6228480000000000")) << log.text();
}

}  // namespace
}  // namespace centre_test
