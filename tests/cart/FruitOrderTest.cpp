// The fruit order confirmation: the preview, the address row, the amounts, the coin rows and the
// order it creates.
#include "cart/FruitOrderFixture.h"

#include "kit/ui/Touch.h"
#include "mall/DispatchpriceViewController.h"
#include "order/ChooseLocationViewController.h"
#include "order/FruitSubmitOrderViewController.h"
#include "order/UserAddressListViewController.h"

#include <gmock/gmock.h>

using kit::Json;
using testing::ElementsAre;
using testing::HasSubstr;

namespace cart {
namespace {

// All helpers used below come from FruitOrderFixture; this class adds nothing to it.
class FruitOrder : public FruitOrderFixture {};

// Buying now sends the goods id and count to the preview. The amounts shown are the service's own:
// 33.33 × 3 would be 99.99, yet the goods row shows the preview's ￥100.00 and the sum row ￥110.00.
TEST_F(FruitOrder, BuyNowAsksForOneGoodsAndOrdersIt) {
    openBuyNow(previewResult(), 3);
    ASSERT_EQ(service.requestsTo(kPreview).size(), 1u);
    const auto asked = service.requestsTo(kPreview)[0];
    EXPECT_EQ(asked.field("id"), "101");
    EXPECT_EQ(asked.field("total"), "3");
    EXPECT_EQ(asked.field("openid"), "oid-1");
    EXPECT_FALSE(asked.has("cartids"));

    // The pay row and the stored sumprice both show 110.00, which is goods 100.00 plus freight
    // 10.00.
    EXPECT_EQ(confirmation->title, "确认订单");
    EXPECT_EQ(label("nameLabel@1.1"), "苹果");
    EXPECT_EQ(label("priceLabel@1.1"), "33.33");
    EXPECT_EQ(label("numLabel@1.1"), "x 3件");
    EXPECT_EQ(label("sumLabel@1.2"), "共 1 件水果");
    EXPECT_EQ(label("sumpriceLabel@1.2"), "￥110.00");
    EXPECT_EQ(label("nameLabel@0.0"), "收件人：张三(13800138000)");
    EXPECT_EQ(label("addressDetailLabel@0.0"), "张三的街道");
    EXPECT_EQ(label("mailcostLabel@0.1"), "快递 10.00");
    EXPECT_EQ(label("sumpriceLabel@2.0"), "￥100.00");
    EXPECT_EQ(label("FreightLabel@2.0"), "￥10.00");
    EXPECT_EQ(pay(), "需付:￥110.00元");
    EXPECT_EQ(confirmation->sumprice, "110.00");

    // The goods field joins the goods id, 0 and the count with commas. fromcart is 0 because no
    // cart ids were given. Every coin deduction flag is 0 because no coin row was switched on.
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    const auto created = service.requestsTo(kCreate)[0];
    EXPECT_EQ(created.field("goods"), "101,0,3");
    EXPECT_EQ(created.field("openid"), "oid-1");
    EXPECT_EQ(created.field("fromcart"), "0");
    EXPECT_EQ(created.field("addressid"), "a1");
    EXPECT_EQ(created.field("dispatchid"), "7");
    EXPECT_EQ(created.field("dispatchtype"), "0");
    EXPECT_FALSE(created.has("cartids"));
    for (const char* flag : {"deduct", "deduct2", "deduct6", "deduct11"}) EXPECT_EQ(created.field(flag), "0") << flag;

    // The order id and openid reach the payment screen that the create answer pushes.
    auto payment = std::dynamic_pointer_cast<FruitSubmitOrderViewController>(nav->topViewController());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->orderid, "901");
    EXPECT_EQ(payment->openid, "oid-1");
    EXPECT_EQ(payment->deduct2, "0");
    // The payment page cuts the stack to the root and itself.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// Four local rows hold goods 101 twice. Only the preview's two lines are ordered.
TEST_F(FruitOrder, CartOrderShowsThePreviewsLinesAndClearsThemFromTheLocalCart) {
    for (const char* goods : {"101", "102", "103", "101"}) addToLocalCart(goods);
    openCart(previewResult());
    ASSERT_EQ(service.requestsTo(kPreview).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPreview)[0].field("cartids"), "12,15");
    EXPECT_FALSE(service.requestsTo(kPreview)[0].has("id"));

    ASSERT_EQ(confirmation->modelArr.size(), 2u);
    // Cart lines write their count as "☓ n 件", not as buy-now's "x n件". The sum row moves down one
    // row for each extra line.
    EXPECT_EQ(label("numLabel@1.1"), "☓ 2 件");
    EXPECT_EQ(label("numLabel@1.2"), "☓ 5 件");
    EXPECT_EQ(label("priceLabel@1.2"), "12.00");
    EXPECT_EQ(label("sumLabel@1.3"), "共 2 件水果");

    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    const auto created = service.requestsTo(kCreate)[0];
    EXPECT_EQ(created.field("goods"), "101,0,2|102,0,5");
    EXPECT_EQ(created.field("cartids"), "12,15");
    // Both local rows for 101 and the row for 102 go, so every local row whose goods was ordered
    // is removed, duplicates included. The 103 row stays.
    EXPECT_THAT(localCart(), ElementsAre("103"));
    EXPECT_TRUE(std::dynamic_pointer_cast<FruitSubmitOrderViewController>(nav->topViewController()));
}

TEST_F(FruitOrder, AddressRowFollowsTheServicesAddresses) {
    // Two addresses marked default: the later one is shown.
    service.on(kAddresses).reply(addressAnswer({{"a1", "张三", true}, {"a2", "李四", false}, {"a3", "王五", true}}));
    // Of the two default addresses, a3 comes after a1 in the answer, so a3 is shown.
    openBuyNow(previewResult());
    EXPECT_EQ(label("nameLabel@0.0"), "收件人：王五(13800138000)");

    // The address row opens the list; coming back asks again. An answer that is not a list keeps
    // the addresses shown.
    command("row 0");
    auto list = std::dynamic_pointer_cast<UserAddressListViewController>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->comefor, "order");
    // The count is taken after the list opens so that only the request made on coming back is
    // counted next.
    const auto asked = service.requestsTo(kAddresses).size();  // the list asks for its own rows too
    service.on(kAddresses).reply({{"status", 0}, {"result", "忙"}});
    command("back");
    // Coming back asks exactly once more. That answer is not a list, so 王五 stays.
    EXPECT_EQ(service.requestsTo(kAddresses).size(), asked + 1);
    EXPECT_EQ(label("nameLabel@0.0"), "收件人：王五(13800138000)");

    // A new answer whose only default is a2 replaces the row once the list is left again.
    service.on(kAddresses).reply(addressAnswer({{"a2", "李四", true}}));
    command("row 0");
    command("back");
    EXPECT_EQ(label("nameLabel@0.0"), "收件人：李四(13800138000)");

    // The order goes to the address shown.
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    EXPECT_EQ(service.requestsTo(kCreate)[0].field("addressid"), "a2");
}

// Status 2 with a text means no addresses. The row offers the new-address form, and pay is refused
// before anything is sent.
TEST_F(FruitOrder, WithoutAnAddressThePersonIsSentToTheNewAddressForm) {
    service.on(kAddresses).reply({{"status", 2}, {"result", "没有地址"}});
    openBuyNow(previewResult());
    EXPECT_THAT(screenText(), HasSubstr("\"新增地址\""));
    tap("payBtn");
    EXPECT_EQ(alertMessage(), "地址不能为空");
    answerAlert("确定");
    EXPECT_TRUE(service.requestsTo(kCreate).empty());

    // With no address the row opens the location chooser, not the address list.
    command("row 0");
    EXPECT_TRUE(std::dynamic_pointer_cast<ChooseLocationViewController>(nav->topViewController()));

    // Addresses but none of them the default: nothing to send to either.
    service.on(kAddresses).reply(addressAnswer({{"a1", "张三", false}}));
    command("back");
    // An address list with no default leaves the recipient empty, and the order is refused the
    // same way.
    EXPECT_EQ(label("nameLabel@0.0"), "收件人：");
    tap("payBtn");
    EXPECT_EQ(alertMessage(), "地址不能为空");
}

// A chosen fee replaces the preview's freight. The delivery row shows the fee as given (12.5), the
// freight row to cents (￥12.50), and pay is goods 100 plus the fee: 100 + 12.5 = 112.50.
TEST_F(FruitOrder, AChosenDeliveryChangesFreightAndPayExactly) {
    struct Case {
        Json fee;
        const char* delivery;
        const char* freight;
        const char* pay;
    };
    const Case cases[] = {
        {12, "顺丰 12", "￥12.00", "需付:￥112.00元"},
        {12.5, "顺丰 12.5", "￥12.50", "需付:￥112.50元"},
        {0, "顺丰 0", "￥0.00", "需付:￥100.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fee.dump());
        openBuyNow(previewResult());
        confirmation->setDispatchname("顺丰");
        confirmation->setDispatchprice(c.fee);
        confirmation->setDispatchid("8");
        // settle lets the setters' changes reach the rows before they are read.
        settle();
        EXPECT_EQ(label("mailcostLabel@0.1"), c.delivery);
        EXPECT_EQ(label("FreightLabel@2.0"), c.freight);
        EXPECT_EQ(pay(), c.pay);
        tap("payBtn");
        EXPECT_EQ(service.requestsTo(kCreate).back().field("dispatchid"), "8");
    }
    // After the last case, with fee 0, the stored sum is 100 + 0.
    EXPECT_EQ(confirmation->sumprice, "100.00");
}

// A preview without fromcart or without a delivery id sends no order. The pay button stays on so
// that it can be tapped again.
TEST_F(FruitOrder, NothingIsSentWithoutWhatTheServiceNeeds) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    const Case cases[] = {
        {"no fromcart", [](Json& r) { r.erase("fromcart"); }},
        {"no delivery id", [](Json& r) { r["dispatch"].erase("id"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json result = previewResult();
        c.change(result);
        openBuyNow(result);
        tap("payBtn");
        EXPECT_TRUE(service.requestsTo(kCreate).empty());
        EXPECT_TRUE(findViewAs<kit::ui::Button>("payBtn")->enabled);
    }

    // A delivery chosen in the chooser gives the id the preview lacked.
    confirmation->setDispatchname("顺丰");
    confirmation->setDispatchprice(20);
    confirmation->setDispatchid("8");
    settle();
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    EXPECT_EQ(service.requestsTo(kCreate)[0].field("dispatchid"), "8");

    // No preview at all.
    service.clear();
    service.on(kPreview).replyStatus(500);
    // A bare screen with no come and no ids, whose preview fails: pay still sends nothing.
    show(std::make_shared<FruitOrderViewController>());
    confirmation->openid = "oid-1";
    tap("payBtn");
    EXPECT_TRUE(service.requestsTo(kCreate).empty());
}

// A text result is shown whatever the status, 205 or 0. Any other failure, including status 1
// without an orderid, shows 网络异常.
TEST_F(FruitOrder, OrderAnswersWithoutAnOrderKeepTheScreenAndTheCart) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
        const char* alert;
    };
    const Case cases[] = {
        {"205", [](support::LoopbackService& s) { s.on(kCreate).reply({{"status", 205}, {"result", "库存不足"}}); },
         "库存不足"},
        {"205 with an id", [](support::LoopbackService& s) {
             s.on(kCreate).reply({{"status", 205}, {"result", {{"orderid", 5}}}});
         }, "网络异常"},
        {"0 with text", [](support::LoopbackService& s) { s.on(kCreate).reply({{"status", 0}, {"result", "下单失败"}}); },
         "下单失败"},
        {"no orderid", [](support::LoopbackService& s) { s.on(kCreate).reply({{"status", 1}, {"result", {{"id", 5}}}}); },
         "网络异常"},
        {"not JSON", [](support::LoopbackService& s) { s.on(kCreate).replyRaw("<html>", "text/html"); }, "网络异常"},
        {"500", [](support::LoopbackService& s) { s.on(kCreate).replyStatus(500); }, "网络异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds one local row for 101 and deletes it at the end, so every case starts
        // with a single row.
        addToLocalCart("101");
        openCart(previewResult());
        c.answer(service);
        tap("payBtn");
        EXPECT_EQ(alertMessage(), c.alert);
        answerAlert("确定");
        EXPECT_FALSE(alert());
        // A failed order keeps the confirmation on top, keeps the local row and turns pay back on.
        EXPECT_EQ(nav->topViewController(), confirmation);
        EXPECT_THAT(localCart(), ElementsAre("101"));
        EXPECT_TRUE(findViewAs<kit::ui::Button>("payBtn")->enabled);
        FMDBsqlite::deleteCommodityModelCID("101");
    }
}

// A preview the service refuses leaves order empty and pay on, so that tapping pay explains the
// refusal instead of doing nothing.
TEST_F(FruitOrder, APreviewTheServiceRefusesSaysWhyAndLeavesNoDeadButton) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
        const char* alert;  // on arrival; null: a failed page load says nothing until pay is tapped
        const char* pay;    // what the pay button then says
    };
    const Case cases[] = {
        {"refusal text", [](support::LoopbackService& s) {
             s.on(kPreview).reply({{"status", 0}, {"result", "购物车中没有这件商品"}});
         }, "购物车中没有这件商品", "购物车中没有这件商品"},
        {"null", [](support::LoopbackService& s) { s.on(kPreview).reply({{"status", 0}, {"result", nullptr}}); },
         "网络异常", "网络异常"},
        {"number", [](support::LoopbackService& s) { s.on(kPreview).reply({{"status", 1}, {"result", 5}}); },
         "网络异常", "网络异常"},
        {"empty object", [](support::LoopbackService& s) { s.on(kPreview).reply({{"result", Json::object()}}); },
         "网络异常", "网络异常"},
        {"not JSON", [](support::LoopbackService& s) { s.on(kPreview).replyRaw("<html>", "text/html"); }, "网络异常",
         "网络异常"},
        {"500", [](support::LoopbackService& s) { s.on(kPreview).replyStatus(500); }, nullptr, "网络异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<FruitOrderViewController>();
        screen->openid = "oid-1";
        screen->come = "cart";
        screen->cartids = "12";
        c.answer(service);
        show(screen);
        // Only the 500 case shows no alert on arrival; every case alerts on pay.
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            answerAlert("确定");
        }
        EXPECT_FALSE(alert());
        EXPECT_FALSE(confirmation->order);
        EXPECT_TRUE(findViewAs<kit::ui::Button>("payBtn")->enabled);
        tap("payBtn");
        EXPECT_EQ(alertMessage(), c.pay);
        answerAlert("确定");
        EXPECT_TRUE(service.requestsTo(kCreate).empty());
        // Going back from the confirmation leaves only the root.
        command("back");
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

// The preview answer stalls 300 ms so the button can be read before it arrives.
TEST_F(FruitOrder, PayIsOffWhileThePreviewLoads) {
    service.on(kPreview).handle([](const support::RecordedRequest&) {
        return support::Answer{.body = Json{{"result", previewResult()}}.dump(), .stall = std::chrono::milliseconds(300)};
    });
    auto screen = std::make_shared<FruitOrderViewController>();
    screen->openid = "oid-1";
    screen->come = "cart";
    screen->cartids = "12";
    confirmation = screen;
    // The screen is pushed by hand rather than with show, which would settle and so wait out the
    // stall.
    nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
    showRoot(nav);
    nav->pushViewController(screen, false);
    screenText();  // lays the rows out; settling would wait for the answer
    auto button = findViewAs<kit::ui::Button>("payBtn");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->enabled);
    // Pay turns on only once the preview has filled order.
    ASSERT_TRUE(pumpUntil([&] { return confirmation->order.has_value(); }));
    settle();
    EXPECT_TRUE(findViewAs<kit::ui::Button>("payBtn")->enabled);
}

// A negative fee, and fees too large to count (as numbers or as texts), are all taken as no fee.
// The delivery row shows 0, freight is ￥0.00, and pay keeps the preview's 110.00.
TEST_F(FruitOrder, ADeliveryFeeTheOrderCannotCountIsNone) {
    for (const Json& fee :
         {Json("-3"), Json(-3), Json(1e308), Json(9e15), Json("1e400"), Json("1e308"), Json("9e15")}) {
        SCOPED_TRACE(fee.dump());
        Json result = previewResult();
        result["dispatch"]["price"] = fee;
        openBuyNow(result);
        EXPECT_EQ(label("mailcostLabel@0.1"), "快递 0");
        EXPECT_EQ(label("FreightLabel@2.0"), "￥0.00");
        EXPECT_EQ(pay(), "需付:￥110.00元");
    }
}

// Exponent forms are read as whole amounts: "1.1e2" is 110, "1E1" is 10 and "2e1" is 20. The
// delivery row still shows the fee's text as it came.
TEST_F(FruitOrder, AmountsWrittenWithAnExponentAreReadWhole) {
    Json result = previewResult();
    result["realprice"] = "1.1e2";
    result["goods_price"] = 1e2;
    result["dispatch"]["price"] = "1E1";
    result["deductcredit"] = "2e1";
    openBuyNow(result);
    EXPECT_EQ(label("mailcostLabel@0.1"), "快递 1E1");
    EXPECT_EQ(label("sumpriceLabel@2.0"), "￥100.00");
    EXPECT_EQ(label("FreightLabel@2.0"), "￥10.00");
    EXPECT_EQ(pay(), "需付:￥110.00元");
    // Switching on the first coin row takes the 20 off: 110 − 20 = 90.
    flip(0, true);
    EXPECT_EQ(pay(), "需付:￥90.00元");

    // A chosen fee of 25 gives goods 100 + 25 − 20 still deducted = 105.
    confirmation->setDispatchname("顺丰");
    confirmation->setDispatchprice(2.5e1);
    confirmation->setDispatchid("8");
    settle();
    EXPECT_EQ(label("FreightLabel@2.0"), "￥25.00");
    EXPECT_EQ(pay(), "需付:￥105.00元");
}

// Each amount of the preview in turn, written so that cents cannot hold it: the screen shows what it
// shows when that amount is a text that is no amount, and nowhere the largest amount or a first
// digit.
TEST_F(FruitOrder, AnAmountCentsCannotHoldIsTakenAsOneThatIsNoAmount) {
    // Pay falls to 0.00 when realprice is no amount. With goods_price gone, the chosen 12.5 alone
    // is left. A bad fee or deduction leaves 110.00, since no coin row is switched on.
    struct Case {
        const char* where;    // in the preview's result
        bool chooseDelivery;  // a fee of 12.5 chosen, so that the pay row counts the goods amount
        const char* pay;
    };
    const Case cases[] = {
        {"/realprice", false, "需付:￥0.00元"},
        {"/goods_price", true, "需付:￥12.50元"},
        {"/dispatch/price", false, "需付:￥110.00元"},
        {"/deductcredit", false, "需付:￥110.00元"},
    };
    // The rows that show amounts, and how many coin rows there are; the sum row shows the service's
    // text as it came.
    const auto amounts = [&](const char* where, const Json& value, bool chooseDelivery) {
        Json result = previewResult();
        result[Json::json_pointer(where)] = value;
        openBuyNow(result);
        if (chooseDelivery) {
            confirmation->setDispatchname("顺丰");
            confirmation->setDispatchprice(12.5);
            confirmation->setDispatchid("8");
            settle();
        }
        const std::string text = screenText();
        // 1 and 9 are the first digits of the oversize values tried, so ￥1.00 or ￥9.00 would show
        // that such a value was read from its start.
        for (const char* never : {"10000000000", "￥1.00", "￥9.00"}) EXPECT_THAT(text, testing::Not(HasSubstr(never)));
        return std::vector<std::string>{label("mailcostLabel@0.1"), label("sumpriceLabel@2.0"),
                                        label("FreightLabel@2.0"), pay(),
                                        std::to_string(confirmation->coinRows().size())};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The plain text "abc" gives the baseline that every oversize form must match row for row.
        const auto noAmount = amounts(c.where, "abc", c.chooseDelivery);
        EXPECT_EQ(noAmount[3], c.pay);
        for (const Json& value : {Json("1e308"), Json(1e308), Json("1e400"), Json("inf"), Json(9e15)}) {
            SCOPED_TRACE(value.dump());
            EXPECT_EQ(amounts(c.where, value, c.chooseDelivery), noAmount);
        }
    }
}

// The first tap is taken and turns the button off at once, so the second tap is refused before any
// answer comes.
TEST_F(FruitOrder, OneTapCreatesOneOrder) {
    openBuyNow(previewResult());
    auto button = findViewAs<kit::ui::Button>("payBtn");
    ASSERT_TRUE(button);
    EXPECT_TRUE(kit::ui::tap(*button));
    EXPECT_FALSE(button->enabled);
    EXPECT_FALSE(kit::ui::tap(*button));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kCreate).size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<FruitSubmitOrderViewController>(nav->topViewController()));
}

// The create answer stalls 300 ms while the screen is popped and the test drops its own reference.
TEST_F(FruitOrder, AnOrderAnsweredAfterLeavingStillClearsTheCart) {
    addToLocalCart("101");
    addToLocalCart("102");
    service.on(kCreate).handle([](const support::RecordedRequest&) {
        return support::Answer{.body = R"({"status":1,"result":{"orderid":"77"}})", .stall = std::chrono::milliseconds(300)};
    });
    openCart(previewResult());
    auto button = findViewAs<kit::ui::Button>("payBtn");
    ASSERT_TRUE(kit::ui::tap(*button));
    nav->popViewController(false);
    std::weak_ptr<FruitOrderViewController> left = confirmation;
    confirmation.reset();
    pumpUntilIdle();
    settle();
    // The answer still clears both local rows. It pushes no payment page and shows no alert, and
    // afterwards nothing keeps the screen alive.
    EXPECT_TRUE(localCart().empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(left.expired());
}

}  // namespace
}  // namespace cart
