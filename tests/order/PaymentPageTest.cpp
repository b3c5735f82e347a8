// The payment page of tree and dog orders and the web payment page it opens.
#include "order/AlipayOrderViewController.h"
#include "order/OrderPayCells.h"
#include "farm/TillageSubmitOrderViewController.h"
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "farm/PayViewController.h"
#include "common/Screens.h"
#include "kit/ui/NavigationController.h"

#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAreArray;

namespace {

const support::Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};
const support::Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
const support::Route kWeChat{.do_ = "order", .p = "app_pay", .op = "pay"};

kit::Json orderToPay(kit::Json result) {
    kit::Json base = {{"order", {{"ordersn", "SN001"}, {"price", "300.00"}}}};
    base.update(result);
    return {{"result", base}};
}

class PaymentPage : public support::ScreenHarness {
protected:
    // The tab's root, the confirmation and the payment page of order "881" over them.
    void open(const std::string& pcate, const kit::Json& answer) {
        service.on(kOrderToPay).reply(answer);
        page = std::make_shared<TillageSubmitOrderViewController>();
        page->orderid = "881";
        page->openid = "oid-1";
        page->pcate = pcate;
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        nav->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
        nav->pushViewController(page, false);
        pumpUntilIdle();
        settle();
        screenText();
    }
    // What the rows of the payment section read.
    std::vector<std::string> paymentRows() {
        std::vector<std::string> rows;
        for (int row = 0; row < page->myTV->numberOfRowsInSection(1); ++row) {
            auto cell = page->myTV->cellForRowAtIndexPath({1, row});
            if (auto button = std::dynamic_pointer_cast<PayBtnCell>(cell))
                rows.push_back(button->payBtn->currentTitle());
            else if (auto alipay = std::dynamic_pointer_cast<AlipayCell>(cell))
                rows.push_back(alipay->nameLabel->text);
        }
        return rows;
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<TillageSubmitOrderViewController> page;
};

TEST_F(PaymentPage, ShowsTheOrderAndTheAllowedWays) {
    struct Case {
        kit::Json result;
        std::vector<std::string> rows;
    };
    const kit::Json all = {{"credit", {{"success", 1}}}, {"alipay", {{"success", 1}}}, {"wechat", {{"success", 1}}}};
    kit::Json free = all;
    free["order"] = {{"ordersn", "SN001"}, {"price", "0.00"}};
    const Case cases[] = {
        {all, {"云果支付", "支付宝", "微信支付"}},
        {free, {"立即支付"}},
        {{{"credit", {{"success", false}}}}, {"云果支付"}},
        {{{"credit", {{"current", 5}}}, {"alipay", {{"success", "1"}}}}, {"支付宝"}},
        {{{"credit", {{"success", 1}}}, {"wechat", {{"success", 2}}}}, {}},
        {kit::Json::object(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.dump());
        open("220", orderToPay(c.result));
        EXPECT_EQ(page->title, "支付订单");
        EXPECT_EQ(service.requestsTo(kOrderToPay).back().field("orderid"), "881");
        EXPECT_EQ(service.requestsTo(kOrderToPay).back().field("openid"), "oid-1");
        EXPECT_THAT(paymentRows(), ElementsAreArray(c.rows));
        auto amount = std::dynamic_pointer_cast<OrderPayCell>(page->myTV->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->nameLabel->text, "支付金额");
        EXPECT_EQ(amount->numberLabel->text, c.result.contains("order") ? "0.00" : "300.00");
    }
}

TEST_F(PaymentPage, BeforeTheOrderArrivesNothingCanBePaid) {
    service.on(kOrderToPay).replyStatus(500);
    page = std::make_shared<TillageSubmitOrderViewController>();
    showRoot(std::make_shared<kit::ui::NavigationController>(page));
    pumpUntilIdle();
    EXPECT_TRUE(paymentRows().empty());
}

TEST_F(PaymentPage, CloudFruitPaymentAnswers) {
    struct Case {
        const char* pcate;
        kit::Json status;
        std::optional<std::string> message;  // none: no alert
        const char* endsOn;                  // "root", "page" or "plant"
    };
    const Case cases[] = {
        {"244", 1, "支付成功", "root"},
        {"220", "1", "支付成功", "plant"},
        {"220", 0, "余额不够", "page"},
        {"220", 103, "订单数据不存在", "root"},
        {"220", 104, "订单已支付", "root"},
        {"220", 106, "支付出错,请重试!", "page"},
        {"220", 107, "支付金额错误或余额为0", "page"},
        {"220", 108, "余额不足,请充值", "page"},
        {"220", 109, "支付金额有误", "page"},
        {"220", 110, "未知错误", "page"},
        {"220", 105, std::nullopt, "page"},
        {"220", 200, std::nullopt, "page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        service.on(kPay).reply(
            {{"status", c.status},
             {"result", kit::equalsLiteral(c.status, "0")
                            ? kit::Json("余额不够")
                            : kit::Json{{"order", {{"id", 77}, {"openid", "oid-2"}, {"price", "300.00"}}}}}});
        open(c.pcate, orderToPay({{"credit", {{"success", 1}}}}));
        tap("云果支付");
        EXPECT_EQ(alertMessage(), "是否支付");
        answerAlert("确定");
        ASSERT_EQ(service.requestsTo(kPay).size(), 1u);
        EXPECT_EQ(service.requestsTo(kPay)[0].field("orderid"), "881");
        if (c.message) {
            EXPECT_EQ(alertMessage(), *c.message);
            answerAlert("确定");
        } else {
            EXPECT_FALSE(alert());
        }
        const std::string endsOn = c.endsOn;
        if (endsOn == "root") {
            EXPECT_EQ(nav->viewControllers().size(), 1u);
        } else if (endsOn == "page") {
            EXPECT_EQ(nav->topViewController(), page);
        } else {
            auto plant = std::dynamic_pointer_cast<PayViewController>(nav->topViewController());
            ASSERT_TRUE(plant);
            EXPECT_EQ(plant->orderid, "77");
            EXPECT_EQ(plant->openid, "oid-2");
            EXPECT_EQ(plant->price, "300.00");
        }
        service.clear();
    }
}

TEST_F(PaymentPage, CancelledQuestionPaysNothing) {
    open("220", orderToPay({{"credit", {{"success", 1}}}}));
    tap("云果支付");
    answerAlert("取消");
    EXPECT_TRUE(service.requestsTo(kPay).empty());
}

TEST_F(PaymentPage, WeChatOpensTheWebPageWhichPollsUntilLeft) {
    service.on(kWeChat).reply({{"result", {{"to", "tok9"}}}});
    open("220", orderToPay({{"wechat", {{"success", 1}}}}));
    tap("微信支付");
    EXPECT_EQ(service.requestsTo(kWeChat).at(0).field("type"), "weixin");
    auto web = std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url, service.baseAddress() + "/wx/example/native.php?to=tok9");
    EXPECT_EQ(web->web->address(), web->url);
    EXPECT_EQ(web->come, "order");
    EXPECT_EQ(web->to, "tok9");

    const auto polls = [&] {
        int count = 0;
        for (const auto& r : service.requestsTo(kOrderToPay)) count += r.field("orderid") == "881" && !r.has("openid");
        return count;
    };
    advance(9);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 0);
    advance(1);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 1);
    advance(10);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 2);
    command("back");
    advance(30);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 2);
}

TEST_F(PaymentPage, WebPageWithoutModeSendsNothing) {
    auto web = std::make_shared<AlipayOrderViewController>();
    web->url = "http://example.invalid/pay";
    showRoot(std::make_shared<kit::ui::NavigationController>(web));
    advance(30);
    pumpUntilIdle();
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PaymentPage, WebSignInStoresTheUserAndShowsTheTabFrame) {
    auto frame = std::make_shared<kit::ui::ViewController>();
    screens::install({.tabFrame = [frame] { return frame; }});
    const support::Route poll{.path = "/wx/example/query.php"};
    service.on(poll).reply({{"msg", "1"}, {"result", {{"userinfo", {{"openid", "oid-web"}}}}}});
    auto web = std::make_shared<AlipayOrderViewController>();
    web->come = "login";
    web->to = "tok";
    showRoot(web);
    advance(10);
    pumpUntilIdle();
    settle();
    ASSERT_EQ(service.requestsTo(poll).size(), 1u);
    EXPECT_EQ(service.requestsTo(poll)[0].field("id"), "tok");
    EXPECT_EQ(UserModel::storedOpenid(), "oid-web");
    EXPECT_EQ(web->presentedViewController(), frame);
    EXPECT_FALSE(web->mytimer->isValid());
    EXPECT_FALSE(web->web->superview());
    screens::install({});
}

// Without a registered tab frame the sign-in stores the user, says why in the log and stays.
TEST_F(PaymentPage, WebSignInWithoutARegisteredTabFrameStays) {
    screens::install({});
    const support::Route poll{.path = "/wx/example/query.php"};
    service.on(poll).reply({{"msg", "1"}, {"result", {{"userinfo", {{"openid", "oid-web"}}}}}});
    auto web = std::make_shared<AlipayOrderViewController>();
    web->come = "login";
    web->to = "tok";
    showRoot(web);
    advance(10);
    pumpUntilIdle();
    settle();
    EXPECT_EQ(UserModel::storedOpenid(), "oid-web");
    EXPECT_FALSE(web->presentedViewController());
    EXPECT_TRUE(log.contains("未注册的页面")) << log.text();
}

}  // namespace
