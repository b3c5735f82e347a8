// 云果管理: the tabs and forms, the withdrawal rules and maximum, every answer of a withdrawal by
// either method, the transfer's check, question and transfer, and one request per tap.
#include "centre/CloudFruitViewController.h"
#include "wallet/WalletFixture.h"

#include <gmock/gmock.h>

namespace wallet_test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Builds the load reply. Only the maximum and the tax vary between tests, so they are parameters
// defaulting to 150 and 10. The credit "320.50" is expected on both forms. The tax,
// withdrawmoney_beishu 100, zhouqi 7 and cishu "2" fill the rules text that the tests compare word
// for word.
Json loadAnswer(const Json& max = 150, const Json& tax = 10) {
    return {{"status", 1},
            {"result",
             {{"credit", "320.50"},
              {"withdrawmoneymax", max},
              {"zhouqi", 7},
              {"cishu", "2"},
              {"tax", tax},
              {"withdrawmoney_beishu", 100},
              {"member", {{"applynum", "alice@pay"}}}}}};
}

class CloudFruitTest : public WalletFixture {
protected:
    // Every test starts with this load reply registered. A test that needs another reply registers
    // kLoad again before openPage, and the later registration is the one answered, as the tax loop
    // relies on.
    CloudFruitTest() { service.on(kLoad).reply(loadAnswer()); }

    // Creates a fresh controller on each call, so a loop that opens the page per case never sees
    // the forms or state of the previous case.
    void openPage() { page = open(std::make_shared<CloudFruitViewController>()); }
    WithdrawalView& form() { return *page->withdrawalView(); }
    CloudFruitTransferView& transferForm() { return *page->transferView(); }

    // Fills the withdrawal form of one method and confirms it.
    void withdraw(bool alipay, const std::string& amount = "100") {
        // The amount and password go into the shared fields before the method button is tapped, so
        // both methods send the same amount and password.
        type("withdrawTF", amount);
        type("passwordTF", "pw123456");
        if (alipay) {
            tap("alipayBtn");
            type("alipayaccountTF", "alice@pay");
            type("alipaynameTF", "王小明");
            tap("confirmBtn");
        } else {
            tap("bankBtn");
            type("banknameTF", "工商银行");
            type("bankaccountnameTF", "王小明");
            type("bankcartnumTF", "6222020200112233445");
            type("bankaddressTF", "杭州支行");
            tap("bankconfirmBtn");
        }
    }

    // The amount is always 25. An empty number or password leaves that field untyped, which is how
    // each missing field is tested alone.
    void checkTransfer(const std::string& number = "10086", const std::string& password = "pw123456") {
        tap("云果转账");
        type("transferNumberTF", "25");
        if (!number.empty()) type("transferIdTF", number);
        if (!password.empty()) type("passwordTF", password);
        tap("confrimBtn");
    }

    std::shared_ptr<CloudFruitViewController> page;
};

// The page opens on the withdrawal tab with Alipay selected. The method buttons swap the two
// subviews and their selection, and the tabs swap the two forms.
TEST_F(CloudFruitTest, OpensOnTheAlipayWithdrawalWithTheLoadedBalanceAndRules) {
    openPage();
    EXPECT_EQ(page->title, "云果管理");
    EXPECT_TRUE(page->withdrawal->selected);
    EXPECT_FALSE(page->transfer->selected);
    EXPECT_FALSE(form().hidden);
    EXPECT_FALSE(form().alipayView->hidden);
    EXPECT_TRUE(form().bankView->hidden);
    EXPECT_TRUE(form().alipayBtn->selected);
    EXPECT_EQ(form().alipayBtn->imageForState(kit::ui::ControlState::Selected), "Selected");
    // The load filled the transfer form too, which stays hidden.
    EXPECT_TRUE(transferForm().hidden);
    EXPECT_EQ(transferForm().moneyLabel->text, "320.50");
    EXPECT_EQ(form().balanceLabel->text, "320.50");
    EXPECT_EQ(page->moneymax, 150);
    EXPECT_EQ(service.requestsTo(kLoad).at(0).field("openid"), "o-me");
    // Built from loadAnswer's values: tax 10, multiple 100, period 7 days and count 2.
    EXPECT_EQ(form().alipayInfoLabel->text, "平台将收取10％的服备费提现金额必须是100的倍数7天内只能提现2次");
    EXPECT_EQ(form().bankInfoLabel->text, form().alipayInfoLabel->text);

    tap("bankBtn");
    EXPECT_TRUE(form().alipayView->hidden);
    EXPECT_FALSE(form().bankView->hidden);
    EXPECT_TRUE(form().bankBtn->selected);
    EXPECT_FALSE(form().alipayBtn->selected);
    tap("alipayBtn");
    EXPECT_FALSE(form().alipayView->hidden);
    EXPECT_TRUE(form().bankView->hidden);
    EXPECT_FALSE(form().bankBtn->selected);

    tap("云果转账");
    EXPECT_FALSE(transferForm().hidden);
    EXPECT_TRUE(form().hidden);
    tap("云果提现");
    EXPECT_TRUE(transferForm().hidden);
    EXPECT_FALSE(form().hidden);
}

TEST_F(CloudFruitTest, RulesTextWritesTheServiceValuesAsTheyCome) {
    struct Case {
        Json tax;
        const char* shown;
    };
    // The tax is shown exactly as the service sent it. The integer 10, the double 0.5 and the
    // string "0.5" each print their own text, and null prints nothing.
    const Case cases[] = {{10, "10"}, {0.5, "0.5"}, {"0.5", "0.5"}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tax.dump());
        service.on(kLoad).reply(loadAnswer(150, c.tax));
        openPage();
        EXPECT_EQ(form().alipayInfoLabel->text,
                  std::string("平台将收取") + c.shown + "\xEF\xBC\x85的服备费提现金额必须是100的倍数7天内只能提现2次");
    }
}

// When the load answers 500, no alert appears, the balance stays empty and the tabs still switch.
// A withdrawal is refused with kRulesMissing before any request is sent.
TEST_F(CloudFruitTest, WithoutTheLoadTheTransferTabShowsAndNothingIsWithdrawn) {
    service.on(kLoad).replyStatus(500);
    openPage();
    EXPECT_FALSE(alert());  // the page's own load fails quietly
    tap("云果转账");
    EXPECT_FALSE(transferForm().hidden);
    EXPECT_TRUE(form().hidden);
    EXPECT_EQ(transferForm().moneyLabel->text, "");

    tap("云果提现");
    withdraw(true);
    EXPECT_EQ(alertMessage(), CloudFruitViewController::kRulesMissing);
    EXPECT_TRUE(service.requestsTo(kWithdraw).empty());
}

// Each status runs once by Alipay and once by bank. 103 alerts only for Alipay, and 104 and 0
// alert only for bank and Alipay respectively. Status 5 shows nothing by either method.
TEST_F(CloudFruitTest, EveryWithdrawalAnswerByMethod) {
    // The alert of each status, "" for none, and whether its button leads back to 庄主府.
    struct Case {
        int status;
        const char* alipay;
        bool alipayToRoot;
        const char* bank;
    };
    const Case cases[] = {
        {111, "密码有误", false, "密码有误"},
        {103, "支付宝信息不能为空", false, ""},
        {104, "", false, "银行卡信息不能为空"},
        {106, "你已提现'1'次", true, "你已提现'1'次"},
        {107, "申请金额必须是'100'的倍数", false, "申请金额必须是'100'的倍数"},
        {108, "申请金额为空", false, "申请金额为空"},
        {109, "提现金额过大", false, "提现金额过大"},
        {110, "提现金额错误", false, "提现金额错误"},
        {112, "提现金额最高为2000元", false, "提现金额最高为2000元"},
        {200, "提现成功，稍后请到个人账户查询", true, "提现成功，稍后请到个人账户查询"},
        {0, "余额不足", false, ""},
        {5, "", false, ""},
    };
    for (const auto& c : cases) {
        for (const bool alipay : {true, false}) {
            SCOPED_TRACE(std::to_string(c.status) + (alipay ? " alipay" : " bank"));
            // The result text is the message that status 0 shows for Alipay, so that case proves
            // the alert comes from the answer.
            service.on(kWithdraw).reply({{"status", c.status}, {"result", "余额不足"}});
            openPage();
            withdraw(alipay);
            const std::string expected = alipay ? c.alipay : c.bank;
            EXPECT_EQ(alertMessage(), expected);
            if (alert()) answerAlert("确定");
            // Only an Alipay withdrawal answered 106 or 200 pops back to the root after 确定. A bank
            // withdrawal with the same status leaves the page on the stack.
            const bool toRoot = alipay && c.alipayToRoot;
            EXPECT_EQ(nav->viewControllers(), (toRoot ? Stack{root} : Stack{root, page}));
        }
    }
}

// The bank withdrawal goes first because it stays on the page. Its alert must be answered before
// the Alipay form can be filled.
TEST_F(CloudFruitTest, WithdrawalsSendTheirMethodsFields) {
    service.on(kWithdraw).reply({{"status", 200}});
    openPage();
    withdraw(false, "120");
    answerAlert("确定");  // a bank withdrawal stays on the page
    withdraw(true, "150.9");
    const auto sent = service.requestsTo(kWithdraw);
    // Bank sends applytype 2 with the four bank fields and no applynum. Alipay sends applytype 1
    // with the account and name and no bank number.
    ASSERT_EQ(sent.size(), 2u);
    const std::map<std::string, std::string> bank = {
        {"openid", "o-me"}, {"password", "pw123456"}, {"money", "120"}, {"applytype", "2"},
        {"bankname", "工商银行"}, {"bankusername", "王小明"}, {"banknum", "6222020200112233445"},
        {"bankaddress", "杭州支行"}};
    for (const auto& [key, value] : bank) EXPECT_EQ(sent[0].field(key), value) << key;
    EXPECT_FALSE(sent[0].has("applynum"));
    const std::map<std::string, std::string> alipay = {{"openid", "o-me"}, {"password", "pw123456"},
                                                       {"money", "150.9"}, {"applytype", "1"},
                                                       {"applynum", "alice@pay"}, {"applyname", "王小明"}};
    for (const auto& [key, value] : alipay) EXPECT_EQ(sent[1].field(key), value) << key;
    EXPECT_FALSE(sent[1].has("banknum"));

    // Neither the password nor the accounts reach the log.
    for (const char* secret : {"pw123456", "alice@pay", "6222020200112233445", "o-me"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

// Only the whole part of the amount is compared with the maximum. For example, 150.9 against 150
// compares 150 and is sent, while 151 is refused. Text that reads as 0 ("", "abc", "-5") is sent.
// The refusal echoes the maximum as the service wrote it, and a maximum too large to be an amount
// refuses everything.
TEST_F(CloudFruitTest, AnAmountIsComparedWithTheMaximumByItsWholePart) {
    struct Case {
        Json max;
        const char* amount;
        const char* refusal;  // nullptr: sent
    };
    const Case cases[] = {
        {150, "150", nullptr},
        {150, "151", "提现金额最大为150元"},
        {150, "150.9", nullptr},  // the service checks the amount again
        {150, "150.00", nullptr},
        {150, " 150", nullptr},
        {150, "", nullptr},
        {150, "abc", nullptr},
        {150, "12abc", nullptr},
        {150, "1e3", nullptr},
        {150, "-5", nullptr},
        {150, "99999999999999999999999", "提现金额最大为150元"},
        {"150.00", "151", "提现金额最大为150.00元"},
        {"150.00", "150.99", nullptr},
        {150.5, "150.9", nullptr},
        {150.5, "151", "提现金额最大为150.5元"},
        {"", "1", "提现金额最大为元"},
        // The maximum is read as every screen reads an amount, exponent included.
        {"1e3", "2", nullptr},
        {"1e3", "1000", nullptr},
        {"1e3", "1001", "提现金额最大为1e3元"},
        {1e3, "2", nullptr},
        {"1.5e2", "151", "提现金额最大为1.5e2元"},
        {"1e20", "1", "提现金额最大为1e20元"},  // beyond the largest amount: no amount
        {0, "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max.dump() + " / " + c.amount);
        // Clearing drops earlier requests and replies. Both replies are then registered again, so
        // the request count belongs to this case alone.
        service.clear();
        service.on(kLoad).reply(loadAnswer(c.max));
        // A sent amount is answered 109, so its alert "提现金额过大" tells a sent case apart from a
        // refused one.
        service.on(kWithdraw).reply({{"status", 109}});
        openPage();
        withdraw(true, c.amount);
        EXPECT_EQ(service.requestsTo(kWithdraw).size(), c.refusal ? 0u : 1u);
        EXPECT_EQ(alertMessage(), c.refusal ? c.refusal : "提现金额过大");
    }
}

// A load without withdrawmoneymax refuses like a failed load, even for an amount of 1.
TEST_F(CloudFruitTest, AMissingMaximumRefusesEveryWithdrawal) {
    Json answer = loadAnswer();
    answer["result"].erase("withdrawmoneymax");
    service.on(kLoad).reply(answer);
    openPage();
    withdraw(false, "1");
    EXPECT_EQ(alertMessage(), CloudFruitViewController::kRulesMissing);
    EXPECT_TRUE(service.requestsTo(kWithdraw).empty());
}

// Each pair leaves out exactly one of the number and the password. Neither pair reaches the check
// request.
TEST_F(CloudFruitTest, TransferNeedsTheNumberAndThePassword) {
    for (const auto& [number, password] : {std::pair<const char*, const char*>{"", "pw123456"}, {"10086", ""}}) {
        openPage();
        checkTransfer(number, password);
        EXPECT_EQ(alertMessage(), "编号未填写或密码未填写");
        answerAlert("确定");
    }
    EXPECT_TRUE(service.requestsTo(kCheck).empty());
}

// The string "200" still asks the question, with the user name from result. Status 1 shows no
// alert, and page->status keeps the status as it arrived.
TEST_F(CloudFruitTest, EveryCheckAnswer) {
    struct Case {
        Json status;
        const char* shown;
    };
    const Case cases[] = {{102, "对方庄主编号有误"}, {103, "转移用户不存在"}, {104, "密码有误"},
                          {"200", "是否给张三转账"}, {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        service.on(kCheck).reply({{"status", c.status}, {"result", {{"user", "张三"}}}});
        openPage();
        checkTransfer();
        EXPECT_EQ(alertMessage(), c.shown);
        EXPECT_EQ(page->status, c.status);
        const auto sent = service.requestsTo(kCheck);
        EXPECT_EQ(sent.back().field("openid"), "o-me");
        EXPECT_EQ(sent.back().field("password"), "pw123456");
        EXPECT_EQ(sent.back().field("bianhao"), "10086");
        // 取消 on the question ends the flow, and the other alerts are simply acknowledged. In no
        // case is a transfer sent.
        if (alert()) answerAlert(c.status == "200" ? "取消" : "确定");  // "取消" of the question sends nothing
        EXPECT_TRUE(service.requestsTo(kTransfer).empty());
    }
}

// The transfer sends the number that passed the check, not the field's later text. It carries
// zhongzi, the typed 25, and never the password.
TEST_F(CloudFruitTest, ConfirmedTransferSendsTheCheckedNumberWithoutThePassword) {
    service.on(kCheck).reply({{"status", 200}, {"result", {{"user", "张三"}}}});
    service.on(kTransfer).reply({{"status", 106}});
    openPage();
    checkTransfer();
    transferForm().transferIdTF->text = "99999";  // changed while the question was up
    answerAlert("确定");
    auto sent = service.requestsTo(kTransfer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("openid"), "o-me");
    EXPECT_EQ(sent[0].field("zhongzi"), "25");
    EXPECT_EQ(sent[0].field("bianhao"), "10086");
    EXPECT_FALSE(sent[0].has("password"));
    // Status 106 alerts about too little fruit and leaves the page open. Status 1 announces
    // success and pops back to the root.
    EXPECT_EQ(alertMessage(), "自身水果数量不够");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, page}));

    service.on(kTransfer).reply({{"status", 1}});
    transferForm().transferIdTF->text = "10086";
    // Tapping again runs a new check, which is answered 200. The 确定 that follows is the
    // question's, and it sends the second transfer.
    tap("confrimBtn");
    answerAlert("确定");
    EXPECT_EQ(alertMessage(), "转让成功");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));
    EXPECT_FALSE(log.contains("pw123456"));
}

// tapNow reports whether a tap was accepted. While a request is pending the confirm button is
// disabled and a second tap is refused. Pumping and settling finish the request and enable the
// button again.
TEST_F(CloudFruitTest, EachConfirmSendsOneRequestPerTap) {
    service.on(kCheck).reply({{"status", 200}, {"result", {{"user", "张三"}}}});
    service.on(kTransfer).reply({{"status", 7}});
    service.on(kWithdraw).reply({{"status", 5}});
    openPage();

    // Both withdrawals.
    for (const auto& [method, confirm] : {std::pair<const char*, const char*>{"alipayBtn", "confirmBtn"},
                                          {"bankBtn", "bankconfirmBtn"}}) {
        tap(method);
        type("withdrawTF", "100");
        ASSERT_TRUE(tapNow(confirm));
        EXPECT_FALSE(findViewAs<kit::ui::Button>(confirm)->enabled);
        EXPECT_FALSE(tapNow(confirm));
        // Both steps are needed to bring the button back: the request must finish and the page
        // must settle.
        pumpUntilIdle();
        settle();
        EXPECT_TRUE(findViewAs<kit::ui::Button>(confirm)->enabled);
    }
    EXPECT_EQ(service.requestsTo(kWithdraw).size(), 2u);

    // The check, then the transfer.
    tap("云果转账");
    type("transferIdTF", "10086");
    type("passwordTF", "pw123456");
    ASSERT_TRUE(tapNow("confrimBtn"));
    EXPECT_FALSE(tapNow("confrimBtn"));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kCheck).size(), 1u);
    alert()->answer("确定");
    // After the question is answered, the button stays disabled through the transfer. The check
    // count stays at 1, so confirming the question never repeats the check.
    EXPECT_FALSE(transferForm().confrimBtn->enabled);
    EXPECT_FALSE(tapNow("confrimBtn"));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kTransfer).size(), 1u);
    EXPECT_EQ(service.requestsTo(kCheck).size(), 1u);
    EXPECT_TRUE(transferForm().confrimBtn->enabled);
}

// A 500 on any of the three requests shows "网络异常" and leaves the confirm button usable. A failed
// transfer keeps the page on the stack.
TEST_F(CloudFruitTest, AFailedRequestSaysSoAndTheButtonWorksAgain) {
    openPage();
    service.on(kWithdraw).replyStatus(500);
    withdraw(false);
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_FALSE(alert());
    EXPECT_TRUE(form().bankconfirmBtn->enabled);

    service.on(kCheck).replyStatus(500);
    checkTransfer();
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_TRUE(transferForm().confrimBtn->enabled);

    service.on(kCheck).reply({{"status", 200}, {"result", {{"user", "张三"}}}});
    service.on(kTransfer).replyStatus(500);
    // The check now succeeds, so 确定 on its question sends the transfer that fails.
    tap("confrimBtn");
    answerAlert("确定");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_TRUE(transferForm().confrimBtn->enabled);
    EXPECT_EQ(nav->viewControllers(), (Stack{root, page}));
}

}  // namespace
}  // namespace wallet_test
