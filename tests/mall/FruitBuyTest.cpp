// The fruit goods detail's stepper and buy bar: the quantity within `maxbuy`, the coin lines, the
// quantity the bar keeps, the cart request and the local cart row, and the way to the confirmation.
#include "MallFixture.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "mall/FruitDetailViewController.h"
#include "mall/FruitOrderViewController.h"
#include "store/FMDBsqlite.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

using testing::ElementsAre;

namespace malltest {
namespace {

class FruitStepper : public MallFixture {
protected:
    // The screen is both the block's parent and its delegate, so the block's taps reach a live
    // controller while the test drives the block directly.
    FruitStepper() {
        screen = std::make_shared<kit::ui::ViewController>();
        showRoot(screen);
        block = std::make_shared<FruitDetailListView>(kit::ui::Rect{0, 0, 375, 154});
        screen->view()->addSubview(block);
        block->delegate = screen;
        // Collects the "text" value of every "fruitnumberofbuy" notification, so the tests can
        // count one announcement per tap and compare the last with the field.
        posted = kit::NotificationCenter::defaultCenter().addObserver(
            "fruitnumberofbuy", [this](const kit::Notification& n) { texts.push_back(kit::textOf(kit::member(n.userInfo, "text"))); });
    }
    // Taps the buttons named by `taps` ('-', '+', 'x') and answers each alert; returns the alerts.
    std::vector<std::string> tapAll(const std::string& taps) {
        std::vector<std::string> alerts;
        for (char c : taps) {
            // Index 0 is minus, 1 is plus, and any other character maps to index 2, the ten-fold
            // button.
            block->clickBtn(c == '-' ? 0 : c == '+' ? 1 : 2);
            settle();
            // Dismissing each alert at once keeps it from covering the next tap, and records the
            // messages in tap order for comparison with the case.
            if (alert()) {
                alerts.push_back(alertMessage());
                answerAlert("确定");
            }
        }
        return alerts;
    }

    std::shared_ptr<kit::ui::ViewController> screen;
    std::shared_ptr<FruitDetailListView> block;
    // Filled by the observer from the constructor and cleared per case in StepsWithinTheLimit.
    std::vector<std::string> texts;
    kit::Observation posted;
};

TEST_F(FruitStepper, StepsWithinTheLimit) {
    // The two lines scale with the quantity, three seed coins and two fruit coins per unit, so 4
    // gives 12 and 8.
    struct Case {
        const char* maxbuy;
        const char* taps;
        std::int32_t number;
        std::vector<std::string> alerts;
        const char* seedLine;   // deduct1 "3"
        const char* fruitLine;  // deduct "2"
    };
    // A maxbuy of "0" or "-3" acts as no limit: "xxx" reaches 1000. Plus warns only on a tap past
    // the limit (the fifth tap at 5), while ten-fold warns once it reaches or passes it: from 1
    // with limit 10 it lands on 10 and still warns. Minus stops at 1, and "x-" gives 9.
    const Case cases[] = {
        {"5", "+++", 4, {}, "可使用种子币12个抵扣", "可使用水果币8个兑换"},
        {"5", "++++", 5, {}, "可使用种子币15个抵扣", "可使用水果币10个兑换"},
        {"5", "+++++", 5, {"您最多可购买5件"}, "可使用种子币15个抵扣", "可使用水果币10个兑换"},
        {"20", "x", 10, {}, "可使用种子币30个抵扣", "可使用水果币20个兑换"},
        {"20", "xx", 20, {"您最多可购买20件"}, "可使用种子币60个抵扣", "可使用水果币40个兑换"},
        {"10", "x", 10, {"您最多可购买10件"}, "可使用种子币30个抵扣", "可使用水果币20个兑换"},
        {"0", "xxx", 1000, {}, "可使用种子币3000个抵扣", "可使用水果币2000个兑换"},
        {"-3", "xxx+", 1001, {}, "可使用种子币3003个抵扣", "可使用水果币2002个兑换"},
        {"0", "-", 1, {}, "可使用种子币3个兑换", "可使用水果币2个兑换"},
        {"0", "-+-", 1, {}, "可使用种子币3个抵扣", "可使用水果币2个兑换"},
        {"0", "x-", 9, {}, "可使用种子币27个抵扣", "可使用水果币18个兑换"},
        {"5", "++++++-", 4, {"您最多可购买5件", "您最多可购买5件"}, "可使用种子币12个抵扣", "可使用水果币8个兑换"},
        // No wrap: ten-fold ten times without a limit stops at the largest quantity, and so does plus.
        {"0", "xxxxxxxxxx", 2147483647, {}, "可使用种子币6442450941个抵扣", "可使用水果币4294967294个兑换"},
        {"0", "xxxxxxxxxx+", 2147483647, {}, "可使用种子币6442450941个抵扣", "可使用水果币4294967294个兑换"},
        // A limit beyond a tenth of the range: ten-fold from 10^9 stops at the limit, not at a wrapped figure.
        {"2000000000", "xxxxxxxxxx", 2000000000, {"您最多可购买2000000000件"}, "可使用种子币6000000000个抵扣",
         "可使用水果币4000000000个兑换"},
        {"99999999999", "xxxxxxxxxx", 2147483647, {"您最多可购买2147483647件"}, "可使用种子币6442450941个抵扣",
         "可使用水果币4294967294个兑换"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maxbuy) + " " + c.taps);
        // The block is reused across cases, so the quantity and its field go back to 1 before each
        // new goods record is set.
        block->number = 1;
        block->numberTF->text = "1";
        // Only `maxbuy` differs from the default goods record, so the limit alone accounts for
        // each case's differences.
        block->setFruitDetailModel(std::make_shared<FruitCommodityDetailModel>(
            FruitCommodityDetailModel::fromGoodsDetail(fruitGoods({{"maxbuy", c.maxbuy}}))));
        texts.clear();
        EXPECT_EQ(tapAll(c.taps), c.alerts);
        EXPECT_EQ(block->number, c.number);
        EXPECT_EQ(block->numberTF->text, std::to_string(c.number));
        EXPECT_EQ(block->canexchangeseedLabel->text, c.seedLine);
        EXPECT_EQ(block->canexchangeLabel->text, c.fruitLine);
        // Every tap announces the field, whatever it changed.
        ASSERT_EQ(texts.size(), std::string(c.taps).size());
        EXPECT_EQ(texts.back(), block->numberTF->text);
    }
}

TEST_F(FruitStepper, TheFieldTakesNoTyping) {
    // Typing yields a non-empty error text, and the quantity field keeps its "1".
    EXPECT_NE(tryCommand("type numberTF 50"), "");
    EXPECT_EQ(block->numberTF->text, "1");
}

class FruitBuyBar : public MallFixture {
protected:
    // Both replies are stubbed before the push, so the detail request made on opening and any
    // later add-to-cart find an answer; pumping until idle lets the goods record arrive before the
    // test taps.
    void open(const kit::Json& answer = detailAnswer(fruitGoods())) {
        service.on(kDetail).reply(answer);
        service.on(kAddCart).reply({{"status", 1}, {"result", "ok"}});
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        detail = std::make_shared<FruitDetailViewController>();
        // The controller asks for "107", but later checks expect "g7" because the goods id comes
        // from the detail answer.
        detail->cid = "107";
        nav->pushViewController(detail, false);
        pumpUntilIdle();
        settle();
    }
    std::shared_ptr<FruitOrderViewController> confirmation() {
        // Null whenever the top of the stack is not the order confirmation, which is how the tests
        // check that nothing was pushed.
        return std::dynamic_pointer_cast<FruitOrderViewController>(nav->topViewController());
    }
    std::vector<std::string> cartRows() {
        // Each row comes back as these columns joined by "|", in this order.
        return tableRows("Cartcommodity", "cid, total, title, costprice, sale_state, stock_quantity, img");
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<FruitDetailViewController> detail;
};

TEST_F(FruitBuyBar, BuyNowOpensTheConfirmationWithTheStepperCount) {
    open();
    tap("oderBtn");
    ASSERT_TRUE(confirmation());
    // With no stepper tap the confirmation gets a count of 1, plus the fixture's openid and the
    // single goods record.
    EXPECT_EQ(confirmation()->count, 1);
    EXPECT_EQ(confirmation()->openid, "oid-1");
    ASSERT_EQ(confirmation()->modelArr.size(), 1u);
    EXPECT_EQ(kit::textOf(confirmation()->modelArr[0].cid), "g7");
    EXPECT_THAT(screenText(), testing::HasSubstr("nav \"确认订单\""));

    command("back");
    // Six plus taps after coming back take the quantity from 1 to 7, showing that the detail keeps
    // its count across the round trip.
    for (int i = 0; i < 6; ++i) tap("addBtn");
    tap("oderBtn");
    ASSERT_TRUE(confirmation());
    EXPECT_EQ(confirmation()->count, 7);
    // Buying now goes straight to the confirmation and never posts to the cart service.
    EXPECT_TRUE(service.requestsTo(kAddCart).empty());
}

TEST_F(FruitBuyBar, AddToCartSendsTheCountThenKeepsOneLocalRow) {
    open();
    for (int i = 0; i < 6; ++i) tap("addBtn");
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "添加成功");
    answerAlert("确定");
    ASSERT_EQ(service.requestsTo(kAddCart).size(), 1u);
    const auto sent = service.requestsTo(kAddCart)[0];
    EXPECT_EQ(sent.field("id"), "g7");
    EXPECT_EQ(sent.field("optionid"), "0");
    EXPECT_EQ(sent.field("total"), "7");
    EXPECT_EQ(sent.field("openid"), "oid-1");
    // The local row holds the same quantity as the request, together with the goods' title, price
    // and image from the detail.
    EXPECT_THAT(cartRows(), ElementsAre("g7|7|赣南脐橙|39.90|56|∅|thumb.jpg"));

    // Again: the service hears it, the local row stays as it was.
    tap("addBtn");
    tap("addshopCartBtn");
    // The second add reaches the service with the new total of 8, yet the row that exists already
    // is left at 7 and the alert says it was added before.
    EXPECT_EQ(alertMessage(), "已经添加过了");
    answerAlert("确定");
    EXPECT_EQ(service.requestsTo(kAddCart).size(), 2u);
    EXPECT_EQ(service.requestsTo(kAddCart)[1].field("total"), "8");
    EXPECT_THAT(cartRows(), ElementsAre("g7|7|赣南脐橙|39.90|56|∅|thumb.jpg"));
}

TEST_F(FruitBuyBar, AddToCartWithoutAStepperTapCountsOne) {
    open();
    tap("addshopCartBtn");
    EXPECT_EQ(service.requestsTo(kAddCart).at(0).field("total"), "1");
    EXPECT_THAT(cartRows(), ElementsAre("g7|1|赣南脐橙|39.90|56|∅|thumb.jpg"));
}

TEST_F(FruitBuyBar, TheServiceDecidesWhetherTheGoodsIsAdded) {
    open();
    // A refusal shows its text and adds nothing.
    service.on(kAddCart).reply({{"status", 0}, {"result", "商品库存不足"}});
    // With status 0, the service's own result text becomes the alert.
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "商品库存不足");
    answerAlert("确定");
    EXPECT_TRUE(cartRows().empty());

    // A failed request says "网络异常" once, adds nothing, and the button works again.
    service.on(kAddCart).replyStatus(500);
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_FALSE(alert());
    EXPECT_TRUE(cartRows().empty());
    // After a failure the button is enabled again, so the user can retry.
    EXPECT_TRUE(detail->buyview->addshopCartBtn->enabled);

    // An answer that is not JSON (an HTML page with 200), or a refusal without a text, is no
    // success either.
    for (const auto& answer : std::vector<std::function<void()>>{
             [&] { service.on(kAddCart).replyRaw("<!DOCTYPE html><html><body>502</body></html>", "text/html"); },
             [&] { service.on(kAddCart).replyRaw("ok", "text/html"); },
             [&] { service.on(kAddCart).reply({{"status", "0"}}); },
         }) {
        // Each of these answers gets the same network alert, and none of them writes a cart row.
        answer();
        tap("addshopCartBtn");
        EXPECT_EQ(alertMessage(), "网络异常");
        answerAlert("确定");
        EXPECT_TRUE(cartRows().empty());
        EXPECT_TRUE(detail->buyview->addshopCartBtn->enabled);
    }

    // Any other answer counts as added.
    service.on(kAddCart).reply({{"status", 1}});
    // Status 1 with no result text is still a success.
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "添加成功");
    answerAlert("确定");
    EXPECT_EQ(cartRows().size(), 1u);
    // Six requests in all: the refusal, the 500, the three bad answers and this one.
    EXPECT_EQ(service.requestsTo(kAddCart).size(), 6u);
}

TEST_F(FruitBuyBar, TheButtonIsOffWhileItsRequestRuns) {
    open();
    // Index 1 on the buy bar starts the add-to-cart request without pumping, so its in-flight
    // state can be inspected.
    detail->buyview->clickBtn(1);
    EXPECT_FALSE(detail->buyview->addshopCartBtn->enabled);
    // The test harness refuses a tap on a disabled button with an error text, so no second request
    // is queued.
    EXPECT_EQ(tryCommand("tap addshopCartBtn").rfind("error: ", 0), 0u);  // a second tap cannot go through
    pumpUntilIdle();
    settle();
    EXPECT_TRUE(detail->buyview->addshopCartBtn->enabled);
    EXPECT_EQ(alertMessage(), "添加成功");
    EXPECT_EQ(service.requestsTo(kAddCart).size(), 1u);
}

TEST_F(FruitBuyBar, NothingHappensBeforeTheGoodsRecord) {
    // A detail answer with an empty result leaves the screen without goods, so the stepper,
    // add-to-cart and buy-now taps below must all do nothing.
    open(kit::Json{{"result", kit::Json::object()}});
    tap("addBtn");
    tap("addshopCartBtn");
    tap("oderBtn");
    EXPECT_FALSE(alert());
    // No confirmation was pushed, so the detail is still on top.
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_TRUE(service.requestsTo(kAddCart).empty());
    EXPECT_TRUE(cartRows().empty());
}

}  // namespace
}  // namespace malltest
