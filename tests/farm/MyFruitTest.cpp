// My fruit: the harvested-fruit trade and the rows its answers update, the stolen-fruit balance and
// trade, and the two pages.
#include "farm/ListsFixture.h"
#include "farm/MyFruitFoodViewController.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Touch.h"

#include <functional>
#include <thread>

namespace orchard_test {
namespace {

// The trade route shares do_ and p with kListRoute and differs only by op, so trades are recorded
// apart from list loads.
const support::Route kTradeRoute{.do_ = "order", .p = "app_list", .op = "fruit"};
// The balance route and the stolen-fruit trade route share p "app_tags" and differ only by op.
const support::Route kBalanceRoute{.do_ = "order", .p = "app_tags", .op = "-"};
const support::Route kStolenTradeRoute{.do_ = "order", .p = "app_tags", .op = "submit"};

// Each test starts with the fruit screen shown and page 1 loaded, so its rows are gshi-1-0 and
// gshi-1-1.
class MyFruitTest : public ListsFixture {
protected:
    void SetUp() override {
        // Registered before the screen is shown, so any balance request made afterwards gets
        // credit 12.5.
        service.on(kBalanceRoute).reply({{"result", {{"credit", 12.5}}}});
        // Set directly because this screen is not built through opened<>.
        screen->openid = "o-me";
        showList(screen);
    }
    MyFruitFoodView& list() { return *screen->myFruitView1; }
    // Asks the table for the cell at section 0, row `row`. The cast is unchecked and assumes every
    // cell is a MyFruitFoodCell.
    std::shared_ptr<MyFruitFoodCell> cell(int row) {
        return std::static_pointer_cast<MyFruitFoodCell>(list().tv->cellForRowAtIndexPath({0, row}));
    }
    // Trades `number` fruits of a row through its button and the alert.
    void trade(int row, const char* number) {
        tap("tradingBtn@" + std::to_string(row));
        // An ASSERT failure here returns only from this helper. The calling test keeps running
        // with the failure recorded.
        ASSERT_EQ(alertMessage(), "请输入交易的果实数");
        EXPECT_EQ(alert()->textFields().at(0)->placeholder, "请输入交易的果实数");
        // Answers the open alert with its confirm button and `number` as the field text.
        answerAlert("确定", number);
    }
    std::shared_ptr<MyFruitFoodViewController> screen = std::make_shared<MyFruitFoodViewController>();
};

TEST_F(MyFruitTest, TradeAnswersUpdateTheirRow) {
    struct Case {
        Json answer;
        const char* left;  // "当前剩余:" of the traded row afterwards
        bool buttonShown;
        const char* alert;  // the message shown, or null
    };
    // Numbers and strings are both accepted for status and seedmoney2. A seedmoney2 of 0 hides the
    // button. Status 0 shows the result as an alert and leaves 5. A result without seedmoney2
    // changes nothing.
    const Case cases[] = {
        {{{"status", 1}, {"result", {{"seedmoney2", 2}}}}, "当前剩余:2", true, nullptr},
        {{{"status", "2"}, {"result", {{"seedmoney2", "0"}}}}, "当前剩余:0", false, nullptr},
        {{{"status", 0}, {"result", "果实不足"}}, "当前剩余:5", true, "果实不足"},
        {{{"status", 1}, {"result", "ok"}}, "当前剩余:5", true, nullptr},  // no seedmoney2: no change
        {{{"status", 1}, {"result", Json::object()}}, "当前剩余:5", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // Each case first reloads page 1, so a row changed by the previous case is back at 5 left.
        command("pull");
        // Only this case's requests are recorded, so the size check of 1 counts this trade alone.
        service.clear();
        service.on(kTradeRoute).reply(c.answer);
        trade(1, "3");
        const auto trades = service.requestsTo(kTradeRoute);
        ASSERT_EQ(trades.size(), 1u);
        // Row 1 of page 1 carries orderid "gshi-1-1", so the trade names its row by order id.
        EXPECT_EQ(trades[0].field("oid"), "gshi-1-1");
        EXPECT_EQ(trades[0].field("gsnum"), "3");
        EXPECT_EQ(trades[0].field("openid"), "o-me");
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            answerAlert("确定");
        } else {
            EXPECT_FALSE(alert());
        }
        EXPECT_EQ(cell(1)->seedmoney2->text, c.left);
        EXPECT_EQ(!cell(1)->tradingBtn->hidden, c.buttonShown);
        // The untouched neighbour confirms the answer updates only the traded row.
        EXPECT_EQ(cell(0)->seedmoney2->text, "当前剩余:5");
    }
}

TEST_F(MyFruitTest, EmptyNumberIsSentAndCancelSendsNothing) {
    tap("tradingBtn@0");
    answerAlert("取消");
    // Cancelling the alert sends no trade at all.
    EXPECT_TRUE(service.requestsTo(kTradeRoute).empty());
    trade(0, "");
    ASSERT_EQ(service.requestsTo(kTradeRoute).size(), 1u);
    // An empty field still sends gsnum, present with an empty value, rather than leaving it out.
    EXPECT_TRUE(service.requestsTo(kTradeRoute)[0].has("gsnum"));
    EXPECT_EQ(service.requestsTo(kTradeRoute)[0].field("gsnum"), "");
}

TEST_F(MyFruitTest, TradeAnswerFindsItsRowAfterAReload) {
    // The trade of the first row is answered only after a reload has put that row second.
    std::atomic<bool> release = false;
    // The handler polls release up to 500 times at 10 ms each. This holds the trade answer until
    // after the reload.
    service.on(kTradeRoute).handle([&release](const support::RecordedRequest&) {
        for (int wait = 0; !release && wait < 500; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return support::Answer{.body = Json({{"status", 1}, {"result", {{"seedmoney2", 0}}}}).dump()};
    });
    service.on(kListRoute).handle([](const support::RecordedRequest&) {
        Json body = page("gshi", "1");
        // Every reload of page 1 now returns the two rows swapped, so gshi-1-0 moves to index 1.
        std::swap(body["result"]["list"][0], body["result"]["list"][1]);
        return support::Answer{.body = body.dump()};
    });
    tap("tradingBtn@0");
    alert()->textFields().at(0)->text = "5";
    ASSERT_TRUE(alert()->answer("确定"));
    // Waits until the trade request has reached the service, so it is in flight before the reload
    // starts.
    ASSERT_TRUE(pumpUntil([&] { return service.requestsTo(kTradeRoute).size() == 1; }));
    list().tv->refreshHeader()->beginRefreshing();
    // Row 0 becomes gshi-1-1 only once the reloaded page has replaced the rows.
    ASSERT_TRUE(pumpUntil([&] { return kit::textOf(list().pages->rows.at(0).orderid) == "gshi-1-1"; }));
    release = true;
    settle();

    // The answer lands on index 1, where the tapped order gshi-1-0 now sits, not on index 0 where
    // the tap happened. The answer is therefore matched by order id. The stored value keeps the
    // answer's type: number 0 here, string "5" in the other row.
    EXPECT_EQ(list().pages->rows.at(1).seedmoney2, 0);
    EXPECT_EQ(list().pages->rows.at(0).seedmoney2, "5");
    EXPECT_TRUE(cell(1)->tradingBtn->hidden);
    EXPECT_FALSE(cell(0)->tradingBtn->hidden);
}

TEST_F(MyFruitTest, StolenFruitBalanceAndTrade) {
    // Switching to the stolen-fruit tab shows the balance as "￥" followed by the credit from the
    // balance route.
    tap("偷窃果实");
    EXPECT_EQ(screen->title, "偷窃果实");
    EXPECT_EQ(screen->otherFruitView1->fruitfoodLabel->text, "￥12.5");
    EXPECT_EQ(service.requestsTo(kBalanceRoute).at(0).field("openid"), "o-me");

    struct Case {
        Json answer;
        const char* alert;
    };
    // Status 0 shows the result text as an alert, and status 2 shows nothing. In both cases the
    // screen stays.
    const Case cases[] = {{{{"status", 0}, {"result", "余额不足"}}, "余额不足"}, {{{"status", 2}}, nullptr}};
    for (const auto& c : cases) {
        service.on(kStolenTradeRoute).reply(c.answer);
        type("tradTF", "10");
        tap("tradingBtn");
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            answerAlert("确定");
        } else {
            EXPECT_FALSE(alert());
        }
        EXPECT_EQ(visibleScreen(), screen);
    }
    // Requests are not cleared inside the loop, so at(0) is the first case's trade.
    const auto trade = service.requestsTo(kStolenTradeRoute).at(0);
    EXPECT_EQ(trade.method, "POST");
    EXPECT_EQ(trade.field("money"), "10");
    EXPECT_EQ(trade.field("openid"), "o-me");

    // Only status 1 shows the success alert, and answering it pops the navigation stack back to
    // root.
    service.on(kStolenTradeRoute).reply({{"status", 1}});
    tap("tradingBtn");
    EXPECT_EQ(alertMessage(), "交易成功");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), root);
}

// Both trade buttons are off from the tap until the answer or the failure; a failure says so once
// and the button works again.
TEST_F(MyFruitTest, TradeButtonsWaitForTheirAnswer) {
    std::atomic<bool> release = false;
    // The answer is captured by value for each case, while release is shared by reference. Setting
    // release frees whichever handler is waiting.
    const auto held = [&release](support::Answer answer) {
        return [&release, answer](const support::RecordedRequest&) {
            for (int wait = 0; !release && wait < 500; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return answer;
        };
    };
    // kit::ui::tap reports whether the tap took. The test expects false while a button is off.
    const auto tapped = [](const std::shared_ptr<kit::ui::Button>& button) { return kit::ui::tap(*button); };
    struct Case {
        const char* name;
        support::Route route;
        std::function<std::shared_ptr<kit::ui::Button>()> button;
        std::function<void()> trade;  // taps the button and confirms, without waiting for the answer
    };
    const Case cases[] = {
        {"harvested fruit", kTradeRoute, [&] { return cell(0)->tradingBtn; },
         [&] {
             ASSERT_TRUE(tapped(cell(0)->tradingBtn));
             // Runs pending main-loop work so the alert presented by the tap exists before it is
             // read.
             kit::RunLoop::main().runPending();
             ASSERT_TRUE(alert());
             alert()->textFields().at(0)->text = "3";
             ASSERT_TRUE(alert()->answer("确定"));
         }},
        {"stolen fruit", kStolenTradeRoute, [&] { return screen->otherFruitView1->tradingBtn; },
         [&] {
             ASSERT_TRUE(tapped(screen->otherFruitView1->tradingBtn));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stolen-fruit button is on the second page. The tab stays selected for both status
        // rounds.
        if (std::string(c.name) == "stolen fruit") tap("偷窃果实");
        for (int status : {200, 500}) {
            SCOPED_TRACE(status);
            service.clear();
            release = false;
            // Body status 2 with HTTP 200 must end without any alert. HTTP 500 must end with the
            // network alert.
            service.on(c.route).handle(held({.status = status, .body = Json({{"status", 2}}).dump()}));
            c.trade();
            ASSERT_TRUE(pumpUntil([&] { return service.requestsTo(c.route).size() == 1; }));
            // Lets the main loop apply the button's disabled state before it is checked.
            kit::RunLoop::main().runPending();
            EXPECT_FALSE(c.button()->enabled);
            EXPECT_FALSE(tapped(c.button()));
            release = true;
            settle();
            // Still one request: the refused tap sent nothing.
            EXPECT_EQ(service.requestsTo(c.route).size(), 1u);
            if (status == 500) {
                EXPECT_EQ(alertMessage(), "网络异常");
                answerAlert("确定");
            }
            EXPECT_FALSE(alert());
            EXPECT_TRUE(c.button()->enabled);
        }
        release = true;
    }
    // A cancelled trade gives the row's button back at once.
    tap("我的果实");
    tap("tradingBtn@1");
    // The button is already off while the alert is open, and the cancel turns it back on.
    EXPECT_FALSE(cell(1)->tradingBtn->enabled);
    answerAlert("取消");
    EXPECT_TRUE(cell(1)->tradingBtn->enabled);
}

TEST_F(MyFruitTest, TabButtonsAndSwipesChooseThePage) {
    EXPECT_TRUE(screen->myFruit->selected);
    EXPECT_EQ(screen->title, "我的果实");
    tap("偷窃果实");
    EXPECT_TRUE(screen->otherFruit->selected);
    EXPECT_FALSE(screen->myFruit->selected);
    EXPECT_EQ(screen->title, "偷窃果实");
    // Tapping a tab scrolls mySV to x 375 and sets the title. A swipe only moves the selection.
    EXPECT_EQ(screen->mySV->contentOffset().x, 375);

    command("swipe right mySV");
    EXPECT_EQ(screen->mySV->contentOffset().x, 0);
    EXPECT_TRUE(screen->myFruit->selected);
    EXPECT_FALSE(screen->otherFruit->selected);
    EXPECT_EQ(screen->title, "偷窃果实");  // a swipe keeps the title

    tap("我的果实");
    EXPECT_EQ(screen->title, "我的果实");
}

}  // namespace
}  // namespace orchard_test
