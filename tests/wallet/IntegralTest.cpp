// 积分返现: the balance after "￥", the mobile number's length, the fields sent as typed, and the
// service's success on any status but 0.
#include "centre/IntegralViewController.h"
#include "wallet/WalletFixture.h"

namespace wallet_test {
namespace {

// Each test starts with the points load answering status 1 and credit "88.80". Registering it in
// the constructor means every `openPage` call, including the reopen inside a loop, finds a
// balance.
class IntegralTest : public WalletFixture {
protected:
    IntegralTest() { service.on(kPoints).reply({{"status", 1}, {"result", {{"credit", "88.80"}}}}); }

    // Each call builds a fresh controller and replaces `page`. `open` pushes it over a new root
    // and settles, so the load answer has already arrived when this returns.
    void openPage() {
        auto screen = std::make_shared<IntegralViewController>();
        screen->openid = "o-me";
        page = open(screen);
    }
    // The card number is fixed, and `SendsTheFieldsAsTyped` expects it as "ylnum" and checks that
    // the log never shows it. The defaults "50" and "pw123456" let the mobile-number cases send a
    // full form.
    void fill(const std::string& mobile, const std::string& amount = "50", const std::string& password = "pw123456") {
        type("accountTF", "6222020200112233445");
        type("mobileTF", mobile);
        type("withdrawalmoneyTF", amount);
        type("passwordTF", password);
    }

    std::shared_ptr<IntegralViewController> page;
};

TEST_F(IntegralTest, ShowsTheBalanceAfterTheSign) {
    openPage();
    EXPECT_EQ(page->title, "积分返现");
    EXPECT_EQ(page->credit, "88.80");
    EXPECT_EQ(page->moneyLabel->text, "￥88.80");
    EXPECT_EQ(service.requestsTo(kPoints).at(0).field("openid"), "o-me");
    EXPECT_EQ(page->confirmBtn->layer.cornerRadius, 3);
    EXPECT_TRUE(page->confirmBtn->layer.masksToBounds);
}

TEST_F(IntegralTest, TheMobileNumberMustHaveElevenCharacters) {
    service.on(kCashBack).reply({{"status", 3}});
    openPage();
    struct Case {
        const char* mobile;
        bool sent;
    };
    // Only the length is checked, never the kind of character. "1380013800" (10) and
    // "138001380000" (12) are refused, while letters or eleven Chinese characters pass. The
    // Chinese case shows the count is in characters, since its UTF-8 form is 33 bytes.
    const Case cases[] = {{"1380013800", false}, {"138001380000", false}, {"13800138000", true},
                          {"abcdefghijk", true}, {"一二三四五六七八九十零", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        // Empties the recorded requests so each case counts only its own submission.
        service.clear();
        fill(c.mobile);
        tap("confirmBtn");
        EXPECT_EQ(service.requestsTo(kCashBack).size(), c.sent ? 1u : 0u);
        // The service answers status 3 here, so this success message shows that any status other
        // than 0 counts as success.
        EXPECT_EQ(alertMessage(), c.sent ? "提现成功，请稍后到账户上查询" : "手机号不能少于11位");
        if (!c.sent) {
            answerAlert("确定");
        } else {
            answerAlert("确定");
            // Answering the success alert pops the page (see `SendsTheFieldsAsTyped`), so the next
            // case needs the page opened again.
            openPage();
        }
    }
}

TEST_F(IntegralTest, SendsTheFieldsAsTyped) {
    service.on(kCashBack).reply({{"status", 2}});
    openPage();
    // With the amount and password empty, the form is still sent, and both go out as empty
    // strings.
    fill("13800138000", "", "");
    tap("confirmBtn");
    const auto sent = service.requestsTo(kCashBack);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // "ylname" is always "a", although no field for it is typed.
    const std::map<std::string, std::string> fields = {{"openid", "o-me"}, {"password", ""}, {"money", ""},
                                                       {"ylname", "a"}, {"ylnum", "6222020200112233445"},
                                                       {"ylphone", "13800138000"}};
    for (const auto& [key, value] : fields) {
        EXPECT_TRUE(sent[0].has(key)) << key;
        EXPECT_EQ(sent[0].field(key), value) << key;
    }
    // Status 2 counts as success.
    EXPECT_EQ(alertMessage(), "提现成功，请稍后到账户上查询");
    answerAlert("确定");
    // Confirming the success alert pops the page, leaving only the root.
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));
    EXPECT_FALSE(log.contains("6222020200112233445"));
}

TEST_F(IntegralTest, StatusZeroShowsTheMessageWithTwoButtons) {
    // With status 0, the "result" string becomes the alert's message.
    service.on(kCashBack).reply({{"status", 0}, {"result", "积分不足"}});
    openPage();
    fill("13800138000");
    tap("confirmBtn");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alertMessage(), "积分不足");
    // Searches the screen text for a 取消 action, showing this alert has a second button beside 确定.
    EXPECT_NE(screenText().find("action \"取消\""), std::string::npos);
    answerAlert("取消");
    // Cancelling keeps the page on the stack.
    EXPECT_EQ(nav->viewControllers(), (Stack{root, page}));
}

TEST_F(IntegralTest, OneRequestPerTapAndAFailureSaysSo) {
    service.on(kCashBack).reply({{"status", 0}, {"result", "积分不足"}});
    openPage();
    fill("13800138000");
    // `tapNow` does not pump the run loop, so the request is still pending when the second tap
    // comes. That tap returns false because the button does not take it.
    ASSERT_TRUE(tapNow("confirmBtn"));
    EXPECT_FALSE(tapNow("confirmBtn"));
    // Pumping and then settling delivers the one answer and shows its alert.
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kCashBack).size(), 1u);
    answerAlert("确定");
    EXPECT_TRUE(page->confirmBtn->enabled);

    // An HTTP 500 answer shows 网络异常, and the button is enabled again afterwards, as it is after a
    // normal answer.
    service.on(kCashBack).replyStatus(500);
    tap("confirmBtn");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_TRUE(page->confirmBtn->enabled);
}

}  // namespace
}  // namespace wallet_test
