// The payment pages of fruit orders and of tree and dog orders, and the web payment page they open.
#include "order/AlipayOrderViewController.h"
#include "order/FruitPayViewController.h"
#include "order/FruitSubmitOrderViewController.h"
#include "order/OrderPayCells.h"
#include "farm/TillageSubmitOrderViewController.h"
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "farm/PayViewController.h"
#include "common/Screens.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"

#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

// The order-to-pay route serves both the page's first load, which carries orderid and openid, and
// the web page's state polls, which polls() tells apart by their missing openid.
const support::Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};
// The cloud-fruit payment request; each test sets its answer through payment() before tapping, and
// reads its orderid and openid back from the recorded requests.
const support::Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
// Shares do_, p and op with the Alipay route of TheAlipayStartOpensTheWebPageWithoutPolls; the two
// differ only in the "type" field the tests read, "weixin" or "alipay".
const support::Route kWeChat{.do_ = "order", .p = "app_pay", .op = "pay"};

// Fruit builds a FruitSubmitOrderViewController and Tillage a TillageSubmitOrderViewController;
// open() keeps either as an OrderPaymentViewController, so every test drives both through the same
// members.
enum class Page { Fruit, Tillage };
const char* nameOf(Page page) { return page == Page::Fruit ? "fruit" : "tillage"; }
// Loops over this array run each check once per page kind, and SCOPED_TRACE with nameOf marks
// which kind failed.
constexpr Page kBothPages[] = {Page::Fruit, Page::Tillage};

// The order defaults to "SN001" at "300.00"; update() replaces top-level members whole, so a
// result with its own "order", as in the free case, swaps the entire order, e.g. price "0.00" and
// ordersn "SN002".
kit::Json orderToPay(kit::Json result) {
    kit::Json base = {{"order", {{"ordersn", "SN001"}, {"price", "300.00"}}}};
    base.update(result);
    return {{"result", base}};
}

// A payment answer of `status`: with a message for 0, else the paid order and its address.
kit::Json payment(const kit::Json& status) {
    // payment(0) makes the pages show "余额不够", so the integer 0 matches the "0" literal here as
    // well; any other status, e.g. 106 or 999, gets paid order 77 with openid "oid-2", price
    // "300.00" and its address.
    return {{"status", status},
            {"result", kit::equalsLiteral(status, "0")
                           ? kit::Json("余额不够")
                           : kit::Json{{"order", {{"id", 77}, {"openid", "oid-2"}, {"price", "300.00"}}},
                                       {"address", {{"realname", "张三"}, {"mobile", "13800138000"},
                                                    {"address", "北京路1号"}}}}}};
}

// Each open() call rebuilds the whole stack, so a test may open several pages in a loop; the
// fields stay reachable between calls for the checks.
class PaymentPage : public support::ScreenHarness {
protected:
    // The tab's root ("根"), `between` screens (a goods detail, a confirmation) and the payment
    // page of order "881" over them; the order to pay is `answer` (none: the request fails).
    void open(Page kind, const std::optional<kit::Json>& answer, const std::string& pcate = "220", int between = 1) {
        // The route is set before the page is pushed, since the page asks for its order on load;
        // replyStatus(500) makes that first request fail, leaving the page without an order.
        if (answer) service.on(kOrderToPay).reply(*answer);
        else service.on(kOrderToPay).replyStatus(500);
        if (kind == Page::Fruit) {
            auto fruit = std::make_shared<FruitSubmitOrderViewController>();
            fruit->deduct2 = "1";
            page = fruit;
        } else {
            auto tillage = std::make_shared<TillageSubmitOrderViewController>();
            // Only the tillage page takes a pcate; CloudFruitPaymentAnswers shows "244" sends a
            // paid order back to the root, while "220" goes on to PayViewController.
            tillage->pcate = pcate;
            page = tillage;
        }
        // The tests find these values again in the order-to-pay, pay and WeChat requests and in
        // the pages the payment opens.
        page->orderid = "881";
        page->openid = "oid-1";
        // A fresh root and navigation controller each call, and `below` is cleared, so screens
        // from an earlier call never stay under the new page.
        root = std::make_shared<kit::ui::ViewController>();
        root->title = "根";
        nav = std::make_shared<kit::ui::NavigationController>(root);
        showRoot(nav);
        below.clear();
        // The `between` plain screens stand for a goods detail and a confirmation;
        // TheFruitPageCutsItsStackToTheTabsRoot counts how many of them survive the page's load.
        for (int i = 0; i < between; ++i) {
            below.push_back(std::make_shared<kit::ui::ViewController>());
            nav->pushViewController(below.back(), false);
        }
        nav->pushViewController(page, false);
        // Pumping lets the order-to-pay answer arrive and be applied before settling the layout,
        // so the checks see the loaded page.
        pumpUntilIdle();
        settle();
        screenText();
    }
    // What the rows of the payment section read.
    std::vector<std::string> paymentRows() {
        std::vector<std::string> rows;
        // Section 1 holds the payment ways, section 0 the order number and amount; a PayBtnCell
        // yields its button title, e.g. "云果支付", an AlipayCell its name label, and other cell types
        // add nothing.
        for (int row = 0; row < page->myTV->numberOfRowsInSection(1); ++row) {
            auto cell = page->myTV->cellForRowAtIndexPath({1, row});
            if (auto button = std::dynamic_pointer_cast<PayBtnCell>(cell))
                rows.push_back(button->payBtn->currentTitle());
            else if (auto alipay = std::dynamic_pointer_cast<AlipayCell>(cell))
                rows.push_back(alipay->nameLabel->text);
        }
        return rows;
    }
    // Payment-state polls of order 881 (the order-to-pay route without an openid).
    int polls() {
        int count = 0;
        // Each comparison adds 0 or 1, so a request counts only when it is for order 881 and
        // carries no openid field.
        for (const auto& r : service.requestsTo(kOrderToPay)) count += r.field("orderid") == "881" && !r.has("openid");
        return count;
    }

    std::shared_ptr<kit::ui::ViewController> root;
    std::vector<std::shared_ptr<kit::ui::ViewController>> below;
    std::shared_ptr<kit::ui::NavigationController> nav;
    // Held as the common base type; tests that need the tillage page's own members cast it back,
    // as with alipayWithBtn.
    std::shared_ptr<OrderPaymentViewController> page;
};

// Each row lists what section 1 must read for one answer; e.g. a price of "0.00" leaves only
// "立即支付", a credit member without "success" next to an alipay "1" shows only "支付宝", and an empty
// result shows nothing.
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
        {{{"credit", {{"success", 1}}}}, {"云果支付"}},
        {{{"credit", {{"success", false}}}}, {"云果支付"}},
        {{{"credit", {{"current", 5}}}, {"alipay", {{"success", "1"}}}}, {"支付宝"}},
        {{{"credit", {{"success", 1}}}, {"wechat", {{"success", 2}}}}, {}},
        {kit::Json::object(), {}},
    };
    for (const Page kind : kBothPages) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " " + c.result.dump());
            open(kind, orderToPay(c.result));
            EXPECT_EQ(page->title, kind == Page::Fruit ? "支付详情" : "支付订单");
            EXPECT_EQ(service.requestsTo(kOrderToPay).back().field("orderid"), "881");
            EXPECT_EQ(service.requestsTo(kOrderToPay).back().field("openid"), "oid-1");
            EXPECT_THAT(paymentRows(), ElementsAreArray(c.rows));
            // Row 0 of section 0 carries the order number and row 1 the amount, both as
            // OrderPayCell; the cast must succeed before their labels are read.
            auto number = std::dynamic_pointer_cast<OrderPayCell>(page->myTV->cellForRowAtIndexPath({0, 0}));
            auto amount = std::dynamic_pointer_cast<OrderPayCell>(page->myTV->cellForRowAtIndexPath({0, 1}));
            ASSERT_TRUE(number && amount);
            EXPECT_EQ(number->nameLabel->text, "订单编号");
            EXPECT_EQ(number->numberLabel->text, "SN001");
            EXPECT_EQ(amount->nameLabel->text, "支付金额");
            // Only the free case carries its own "order", so it alone shows "0.00"; every other
            // case keeps orderToPay's default "300.00".
            EXPECT_EQ(amount->numberLabel->text, c.result.contains("order") ? "0.00" : "300.00");
        }
    }
}

// With the order-to-pay request failing, the amount cell still exists but stays empty, and no way
// of paying is offered.
TEST_F(PaymentPage, BeforeTheOrderArrivesNothingCanBePaid) {
    for (const Page kind : kBothPages) {
        SCOPED_TRACE(nameOf(kind));
        open(kind, std::nullopt);
        EXPECT_TRUE(paymentRows().empty());
        auto amount = std::dynamic_pointer_cast<OrderPayCell>(page->myTV->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->numberLabel->text, "");
    }
}

// The fruit page logs the order-to-pay answer whole, but for the members the log never holds.
TEST_F(PaymentPage, OnlyTheFruitPageLogsTheOrderToPay) {
    // The openid inside "credit" checks that the fruit page's whole-answer log leaves that member
    // out while it still holds the order number.
    const kit::Json answer = orderToPay({{"credit", {{"success", 1}, {"openid", "oid-secret"}}}});
    // The tillage page opens first so the log is checked for "SN001" before the fruit page has
    // written it.
    open(Page::Tillage, answer);
    EXPECT_FALSE(log.contains("SN001")) << log.text();
    open(Page::Fruit, answer);
    EXPECT_TRUE(log.contains("SN001")) << log.text();
    EXPECT_FALSE(log.contains("oid-secret")) << log.text();
}

// Where a payment page leaves its navigation stack once loaded; Back then leads there.
TEST_F(PaymentPage, TheFruitPageCutsItsStackToTheTabsRoot) {
    struct Case {
        Page kind;
        int between;  // screens between the root and the page
        std::size_t left;
    };
    // Whatever lies between, the fruit page leaves only the root and itself, 2 screens; the
    // tillage page keeps root, both screens between and itself, 4.
    const Case cases[] = {
        {Page::Fruit, 2, 2},    // from a goods detail: the detail and the confirmation leave
        {Page::Fruit, 1, 2},    // from the cart: the confirmation leaves
        {Page::Fruit, 0, 2},    // right on the root: nothing to take away
        {Page::Tillage, 2, 4},  // the tillage page keeps its stack
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " over " + std::to_string(c.between));
        open(c.kind, orderToPay({{"credit", {{"success", 1}}}}), "220", c.between);
        ASSERT_EQ(nav->viewControllers().size(), c.left);
        EXPECT_EQ(nav->viewControllers().front(), root);
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_THAT(paymentRows(), ElementsAre("云果支付"));
        command("back");
        // With 2 screens left Back reaches the root; otherwise it reaches the last screen pushed
        // between.
        EXPECT_EQ(nav->topViewController(), c.left == 2 ? root : below.back());
    }
}

// Every answer of the cloud-fruit payment on both pages: the alert it brings and where its "确定"
// leads.
TEST_F(PaymentPage, CloudFruitPaymentAnswers) {
    struct Outcome {
        kit::Json status;
        std::optional<std::string> message;  // none: no alert
        const char* endsOn;                  // "root", "page" or "paid" (the page a paid order goes on to)
    };
    // Each outcome pairs a payment status with its alert, or none, and where "确定" leads; 105 and
    // 200 bring no alert and keep the page.
    const Outcome outcomes[] = {
        {1, "支付成功", "paid"},
        {"1", "支付成功", "paid"},
        {0, "余额不够", "page"},
        {103, "订单数据不存在", "root"},
        {104, "订单已支付", "root"},
        {106, "支付出错,请重试!", "page"},
        {107, "支付金额错误或余额为0", "page"},
        {108, "余额不足,请充值", "page"},
        {109, "支付金额有误", "page"},
        {110, "未知错误", "page"},
        {105, std::nullopt, "page"},
        {200, std::nullopt, "page"},
    };
    struct Road {
        Page kind;
        const char* pcate;
    };
    // The fruit page takes no pcate; the tillage page is walked with "220" and with "244", which
    // differ only after a successful payment.
    const Road roads[] = {{Page::Fruit, ""}, {Page::Tillage, "220"}, {Page::Tillage, "244"}};
    for (const auto& road : roads) {
        for (const auto& o : outcomes) {
            SCOPED_TRACE(std::string(nameOf(road.kind)) + road.pcate + " " + o.status.dump());
            // Clearing drops the previous case's routes and requests, so requestsTo(kPay) holds
            // exactly this case's one payment; open() then sets the order-to-pay route again.
            service.clear();
            service.on(kPay).reply(payment(o.status));
            open(road.kind, orderToPay({{"credit", {{"success", 1}}}}), road.pcate);
            tap("云果支付");
            // Only the fruit page puts the amount into its question, e.g. "是否支付:300.00".
            EXPECT_EQ(alertMessage(), road.kind == Page::Fruit ? "是否支付:300.00" : "是否支付");
            answerAlert("确定");
            ASSERT_EQ(service.requestsTo(kPay).size(), 1u);
            EXPECT_EQ(service.requestsTo(kPay)[0].field("orderid"), "881");
            EXPECT_EQ(service.requestsTo(kPay)[0].field("openid"), "oid-1");
            // The page keeps the status as the answer gave it, so 1 and "1" both reach the same
            // success path yet are stored with their own types.
            EXPECT_EQ(page->status, o.status);
            if (o.message) {
                EXPECT_EQ(alertMessage(), *o.message);
                answerAlert("确定");
            } else {
                EXPECT_FALSE(alert());
            }
            std::string endsOn = o.endsOn;
            // A paid order on pcate "244" returns to the root instead of opening
            // PayViewController.
            if (endsOn == "paid" && std::string(road.pcate) == "244") endsOn = "root";  // a dog order
            if (endsOn == "root") {
                EXPECT_EQ(nav->viewControllers().size(), 1u);
            } else if (endsOn == "page") {
                EXPECT_EQ(nav->topViewController(), page);
                // Any answer that keeps the page must leave the cloud-fruit button on again for
                // another try.
                EXPECT_TRUE(findViewAs<kit::ui::Button>("云果支付")->enabled);
            } else if (road.kind == Page::Tillage) {
                // On the tillage page the next page takes orderid, openid and price from the
                // payment answer, "77" and "oid-2"; the fruit branch below instead keeps the
                // page's own "881" and "oid-1".
                auto plant = std::dynamic_pointer_cast<PayViewController>(nav->topViewController());
                ASSERT_TRUE(plant);
                EXPECT_EQ(plant->orderid, "77");
                EXPECT_EQ(plant->openid, "oid-2");
                EXPECT_EQ(plant->price, "300.00");
            } else {
                auto paid = std::dynamic_pointer_cast<FruitPayViewController>(nav->topViewController());
                ASSERT_TRUE(paid);
                EXPECT_EQ(paid->price, "300.00");
                EXPECT_EQ(paid->realname, "张三");
                EXPECT_EQ(paid->mobile, "13800138000");
                EXPECT_EQ(paid->address, "北京路1号");
                EXPECT_EQ(paid->openid, "oid-1");
                EXPECT_EQ(paid->orderid, "881");
                EXPECT_TRUE(paid->hidesBottomBarWhenPushed);
            }
        }
    }
}

// An order of 0.00 is paid with "立即支付", through the same question and request.
TEST_F(PaymentPage, AFreeOrderIsPaidWithPayNow) {
    for (const Page kind : kBothPages) {
        SCOPED_TRACE(nameOf(kind));
        service.clear();
        service.on(kPay).reply(payment(0));
        open(kind, orderToPay({{"order", {{"ordersn", "SN002"}, {"price", "0.00"}}}}));
        EXPECT_EQ(findViewAs<kit::ui::Button>("立即支付")->currentTitleColor(), kit::ui::Color::white());
        tap("立即支付");
        EXPECT_EQ(alertMessage(), kind == Page::Fruit ? "是否支付:0.00" : "是否支付");
        answerAlert("确定");
        EXPECT_EQ(service.requestsTo(kPay).size(), 1u);
        EXPECT_EQ(alertMessage(), "余额不够");
        answerAlert("确定");
    }
}

TEST_F(PaymentPage, CancelledQuestionPaysNothing) {
    for (const Page kind : kBothPages) {
        SCOPED_TRACE(nameOf(kind));
        open(kind, orderToPay({{"credit", {{"success", 1}}}}));
        tap("云果支付");
        answerAlert("取消");
        EXPECT_FALSE(alert());
        EXPECT_TRUE(service.requestsTo(kPay).empty());
        EXPECT_EQ(nav->topViewController(), page);
    }
}

// A payment under way switches its button off: a second tap sends nothing. Any answer that keeps
// the page, and a failure, switch it on again.
TEST_F(PaymentPage, OnePaymentPerTapUntilItIsAnswered) {
    for (const Page kind : kBothPages) {
        SCOPED_TRACE(nameOf(kind));
        service.clear();
        open(kind, orderToPay({{"credit", {{"success", 1}}}}));
        struct Step {
            std::optional<kit::Json> answer;  // none: the service fails (500)
            const char* message;
        };
        const Step steps[] = {
            {std::nullopt, "网络异常"}, {payment(0), "余额不够"}, {payment(106), "支付出错,请重试!"},
            {payment(110), "未知错误"}, {payment(999), nullptr},
        };
        // Counts requests across all steps of one kind, since the service is cleared only per
        // kind.
        std::size_t sent = 0;
        for (const auto& step : steps) {
            if (step.answer) service.on(kPay).reply(*step.answer);
            else service.on(kPay).replyStatus(500);
            auto button = findViewAs<kit::ui::Button>("云果支付");
            ASSERT_TRUE(button && button->enabled);
            tap("云果支付");
            // Answering the alert without running the loop sends nothing yet, so the button can be
            // seen switched off and a second tap refused before settle() sends the one request.
            alert()->answer("确定");  // the answer waits until the loop runs
            EXPECT_FALSE(button->enabled);
            EXPECT_FALSE(kit::ui::tap(*button));
            settle();
            // Exactly one request per step proves the refused second tap sent nothing.
            EXPECT_EQ(service.requestsTo(kPay).size(), ++sent);
            if (step.message) {
                EXPECT_EQ(alertMessage(), step.message);
                answerAlert("确定");
            }
            // payment(999) brings no alert, yet the button must still come back on.
            EXPECT_FALSE(alert());
            EXPECT_TRUE(button->enabled);
        }
    }
}

TEST_F(PaymentPage, OneWeChatStartPerTapUntilItIsAnswered) {
    for (const Page kind : kBothPages) {
        SCOPED_TRACE(nameOf(kind));
        service.clear();
        service.on(kWeChat).replyStatus(500);
        open(kind, orderToPay({{"wechat", {{"success", 1}}}}));
        auto button = findViewAs<kit::ui::Button>("微信支付");
        ASSERT_TRUE(button);
        // The first start fails with a 500, so "网络异常" shows and the button comes back on; the
        // second round then sends two quick taps.
        tap("微信支付");
        EXPECT_EQ(alertMessage(), "网络异常");
        answerAlert("确定");
        EXPECT_TRUE(button->enabled);

        service.on(kWeChat).reply({{"result", {{"to", "tok9"}}}});
        EXPECT_TRUE(kit::ui::tap(*button));
        EXPECT_FALSE(kit::ui::tap(*button));
        settle();
        // Two requests in all: the failed one and one of the two quick taps.
        EXPECT_EQ(service.requestsTo(kWeChat).size(), 2u);
        ASSERT_TRUE(std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController()));
        // The fruit page cut its stack to root and page, 2, the tillage page kept root, one screen
        // between and page, 3; the web page adds one.
        EXPECT_EQ(nav->viewControllers().size(), (kind == Page::Fruit ? 2u : 3u) + 1);

        command("back");
        ASSERT_EQ(nav->topViewController(), page);
        // After Back a new tap starts again, the third request, and opens another web page.
        tap("微信支付");
        EXPECT_EQ(service.requestsTo(kWeChat).size(), 3u);
        EXPECT_TRUE(std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController()));
    }
}

// The token goes into the address as the service gave it; only what cannot stand in an address is
// percent-encoded.
TEST_F(PaymentPage, TheWebPageAddressCarriesTheToken) {
    // Characters with a meaning in an address, such as + & = / ? : %, pass through as given;
    // space, #, tab, quote, < and > become percent escapes, and "微" its three UTF-8 bytes; an
    // empty token leaves an empty "to=".
    const std::pair<std::string, std::string> cases[] = {
        {"tok9", "tok9"},
        {"a+b&c", "a+b&c"},
        {"a=b/c?d:e%41", "a=b/c?d:e%41"},
        {"a b#c", "a%20b%23c"},
        {"a\tb\"<>", "a%09b%22%3C%3E"},
        {"微", "%E5%BE%AE"},
        {"", ""},
    };
    for (const auto& [token, inAddress] : cases) {
        SCOPED_TRACE(token);
        service.on(kWeChat).reply({{"result", {{"to", token}}}});
        open(Page::Fruit, orderToPay({{"wechat", {{"success", 1}}}}));
        tap("微信支付");
        EXPECT_EQ(service.requestsTo(kWeChat).back().field("type"), "weixin");
        EXPECT_EQ(service.requestsTo(kWeChat).back().field("orderid"), "881");
        auto web = std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController());
        ASSERT_TRUE(web);
        // The address is the service's base, "/wx/example/native.php?to=" and the encoded token,
        // while `to` keeps the token unencoded.
        EXPECT_EQ(web->url, service.baseAddress() + "/wx/example/native.php?to=" + inAddress);
        EXPECT_EQ(web->web->address(), web->url);
        EXPECT_EQ(web->come, "order");
        EXPECT_EQ(web->to, token);
        EXPECT_EQ(web->orderid, "881");
        EXPECT_EQ(web->openid, "oid-1");
    }
}

// The tests' service has a page at that address, which reads the token back.
TEST_F(PaymentPage, TheLoopbackServiceServesTheWebPaymentPage) {
    // A plain GET through HttpClient to the address weChatPageAddress builds; the page echoes the
    // decoded token with < and > escaped as HTML.
    std::optional<kit::net::Response> page;
    kit::net::HttpClient::create()->GET(
        weChatPageAddress(service.baseAddress(), "a b#<c>"), {}, [&](const kit::net::Response& r) { page = r; },
        [](const kit::net::HttpError&) {});
    ASSERT_TRUE(pumpUntil([&] { return page.has_value(); }));
    EXPECT_THAT(page->contentType, HasSubstr("text/html"));
    EXPECT_THAT(page->body, HasSubstr("<p id=\"to\">a b#&lt;c&gt;</p>"));
}

TEST_F(PaymentPage, WeChatOpensTheWebPageWhichPollsUntilLeft) {
    service.on(kWeChat).reply({{"result", {{"to", "tok9"}, {"openid", "oid-secret"}}}});
    open(Page::Tillage, orderToPay({{"wechat", {{"success", 1}}}}));
    // The polls of the web page: the order-to-pay route without an openid.
    service.on(kOrderToPay).reply({{"status", 0}, {"result", {{"openid", "oid-secret"}}}});
    tap("微信支付");
    // A weak_ptr keeps the test from holding the web page alive, so expiry after Back shows the
    // stack released it.
    std::weak_ptr<AlipayOrderViewController> web =
        std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController());
    ASSERT_TRUE(web.lock());

    // No poll at 9 seconds; the first comes at 10 and then one every 10 seconds, three in all at
    // 30.
    advance(9);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 0);
    for (int poll = 1; poll <= 3; ++poll) {
        advance(poll == 1 ? 1 : 10);
        pumpUntilIdle();
        EXPECT_EQ(polls(), poll);
    }
    EXPECT_TRUE(log.contains("支付状态")) << log.text();
    EXPECT_TRUE(log.contains("tok9")) << log.text();
    EXPECT_FALSE(log.contains("oid-secret")) << log.text();

    command("back");
    EXPECT_TRUE(web.expired());
    // Once the page is gone, 30 more seconds bring no further poll.
    advance(30);
    pumpUntilIdle();
    EXPECT_EQ(polls(), 3);
}

TEST_F(PaymentPage, WebPageWithoutModeSendsNothing) {
    // Neither `come` nor `to` is set, so the page only loads its address and never polls.
    auto web = std::make_shared<AlipayOrderViewController>();
    web->url = "http://example.invalid/pay";
    showRoot(std::make_shared<kit::ui::NavigationController>(web));
    advance(30);
    pumpUntilIdle();
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(web->web->address(), "http://example.invalid/pay");
}

// The Alipay start of the tillage page, which nothing on the page calls: the service's Alipay page
// on the web page without polls.
TEST_F(PaymentPage, TheAlipayStartOpensTheWebPageWithoutPolls) {
    // The same route as kWeChat; the request's "type" of "alipay" tells it apart.
    const support::Route alipay{.do_ = "order", .p = "app_pay", .op = "pay"};
    service.on(alipay).reply(
        {{"result", {{"alipay", {{"url", "https://pay.example/gateway?biz=1&sign=SECRETSIGN"}}}}}});
    open(Page::Tillage, orderToPay({{"alipay", {{"success", 1}}}}));
    ASSERT_THAT(paymentRows(), ElementsAre("支付宝"));
    // Tapping the Alipay row sends no request and pushes nothing, so alipayWithBtn is called
    // directly below.
    command("row 0 1");  // the Alipay row itself does nothing
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(service.requestsTo(alipay).empty());
    std::static_pointer_cast<TillageSubmitOrderViewController>(page)->alipayWithBtn();
    settle();
    const auto sent = service.requestsTo(alipay);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("type"), "alipay");
    EXPECT_EQ(sent[0].field("orderid"), "881");
    EXPECT_EQ(sent[0].field("openid"), "oid-1");
    // The tillage page sends "deduct" as "0".
    EXPECT_EQ(sent[0].field("deduct"), "0");

    auto web = std::dynamic_pointer_cast<AlipayOrderViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url, "https://pay.example/gateway?biz=1&sign=SECRETSIGN");
    EXPECT_EQ(web->openid, "oid-1");
    EXPECT_EQ(web->out_trade_no, "SN001");
    EXPECT_EQ(web->come, "");
    // The log keeps the gateway address but not its signature value.
    EXPECT_TRUE(log.contains("https://pay.example/gateway")) << log.text();
    EXPECT_FALSE(log.contains("SECRETSIGN")) << log.text();

    // Cleared so only requests sent after the web page opened count; an empty `come` means 30
    // seconds bring no poll.
    service.clear();
    advance(30);
    pumpUntilIdle();
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PaymentPage, WebSignInStoresTheUserAndShowsTheTabFrame) {
    auto frame = std::make_shared<kit::ui::ViewController>();
    screens::install({.tabFrame = [frame] { return frame; }});
    const support::Route poll{.path = "/wx/example/query.php"};
    // Not yet at the first poll; signed in at the second.
    service.on(poll).handle([&](const support::RecordedRequest&) {
        // The poll is recorded before the handler runs, so the first poll sees one request and
        // answers "0", the second sees two and answers "1".
        const bool signedIn = service.requestsTo(poll).size() > 1;
        return support::Answer{
            .body = kit::Json{{"msg", signedIn ? "1" : "0"}, {"result", {{"userinfo", {{"openid", "oid-web"}}}}}}.dump()};
    });
    auto web = std::make_shared<AlipayOrderViewController>();
    web->come = "login";
    web->to = "tok";
    showRoot(web);
    advance(10);
    pumpUntilIdle();
    settle();
    // A "0" answer stores no user, presents nothing and keeps the timer running.
    EXPECT_FALSE(UserModel::read());
    EXPECT_FALSE(web->presentedViewController());
    EXPECT_TRUE(web->mytimer->isValid());

    advance(10);
    pumpUntilIdle();
    settle();
    ASSERT_EQ(service.requestsTo(poll).size(), 2u);
    EXPECT_EQ(service.requestsTo(poll)[1].field("id"), "tok");
    // The "1" answer stores the openid from result.userinfo, presents the registered frame, stops
    // the timer and takes the web view out of its superview.
    EXPECT_EQ(UserModel::storedOpenid(), "oid-web");
    EXPECT_EQ(web->presentedViewController(), frame);
    EXPECT_FALSE(web->mytimer->isValid());
    EXPECT_FALSE(web->web->superview());
    // After sign-in 30 more seconds bring no poll, and the stored openid stays out of the log.
    advance(30);
    pumpUntilIdle();
    EXPECT_EQ(service.requestsTo(poll).size(), 2u);
    EXPECT_FALSE(log.contains("oid-web")) << log.text();
    screens::install({});
}

// Without a registered tab frame the sign-in stores the user, says why in the log and stays.
TEST_F(PaymentPage, WebSignInWithoutARegisteredTabFrameStays) {
    // Clears any registered frame, so the sign-in has nothing to present.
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
    // The log records that the page is not registered, while the user is stored all the same.
    EXPECT_TRUE(log.contains("未注册的页面")) << log.text();
}

}  // namespace
