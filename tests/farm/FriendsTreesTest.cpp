// Friends' trees: each row's ripeness countdown on the manual clock (each test starts at
// 2024-05-20 10:00:00 local time), and opening a friend's tree.
#include "farm/FrientFruitTreeViewController.h"
#include "farm/ListsFixture.h"

#include "kit/foundation/DateFormat.h"

#include <chrono>

namespace orchard_test {
namespace {

// This is the route fetched when a row's pick button is tapped.
const support::Route kFriendTreeRoute{.do_ = "order", .p = "app_seed", .op = "-"};
// The ripe text pads the hours to two digits, unlike the running countdown.
constexpr const char* kRipeTime = "距成熟还有: 00小时00分00秒";

// The ripening time of a local date-time, as the service sends it.
std::string acttime(const char* local) {
    // The text is parsed as local time and returned as seconds since the epoch, as decimal text.
    const auto t = kit::parseDate(local, "yyyy-MM-dd HH:mm:ss");
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count());
}

// Builds a friend's tree with id "9" that ripens at the given local time.
OtherFruitFoodModel ripeningAt(const char* local) {
    return OtherFruitFoodModel::fromJson({{"id", "9"}, {"acttime", acttime(local)}});
}

class FriendsTreesTest : public ListsFixture {
protected:
    std::shared_ptr<OtherFruitFoodCell> cell = std::make_shared<OtherFruitFoodCell>();
};

TEST_F(FriendsTreesTest, FirstTickShowsTheTimeLeft) {
    struct Case {
        const char* ripening;
        const char* time;
        const char* status;
        bool runs;
    };
    // Now is 10:00:00 and the first tick comes at 10:00:01, so 12:05:04 leaves 2:05:03. A tree one
    // second ahead is ripe at that tick, and its timer stops. 27 hours is 24 for the whole day
    // plus 3.
    const Case cases[] = {
        {"2024-05-20 12:05:04", "距成熟还有: 2小时05分03秒", "当前状态:即将成熟", true},
        {"2024-05-20 10:00:11", "距成熟还有: 0小时00分10秒", "当前状态:即将成熟", true},
        // whole days count as hours: a tree a day away is not ripe
        {"2024-05-21 13:00:01", "距成熟还有: 27小时00分00秒", "当前状态:即将成熟", true},
        {"2024-05-21 10:00:01", "距成熟还有: 24小时00分00秒", "当前状态:即将成熟", true},
        {"2024-05-20 10:00:01", kRipeTime, "当前状态:已成熟", false},
        {"2024-05-19 09:00:00", kRipeTime, "当前状态:已成熟", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ripening);
        setNow(2024, 5, 20, 10);
        // Each case gets a fresh cell, so no timer from an earlier case ticks.
        cell = std::make_shared<OtherFruitFoodCell>();
        cell->setModel(ripeningAt(c.ripening));
        EXPECT_EQ(cell->timeLabel->text, "");  // until the first tick
        advance(1.0);
        EXPECT_EQ(cell->timeLabel->text, c.time);
        EXPECT_EQ(cell->statusLabel->text, c.status);
        EXPECT_EQ(cell->mytimer != nullptr, c.runs);
    }
}

TEST_F(FriendsTreesTest, RipensWhileShownAndStops) {
    cell->setModel(ripeningAt("2024-05-20 10:00:03"));
    advance(1.0);
    EXPECT_EQ(cell->timeLabel->text, "距成熟还有: 0小时00分02秒");
    advance(1.0);
    EXPECT_EQ(cell->timeLabel->text, "距成熟还有: 0小时00分01秒");
    advance(1.0);
    // At the third tick the time has come: the ripe text and ripe status are shown, and no timer
    // remains.
    EXPECT_EQ(cell->timeLabel->text, kRipeTime);
    EXPECT_EQ(cell->statusLabel->text, "当前状态:已成熟");
    EXPECT_EQ(cell->mytimer, nullptr);
    cell->timeLabel->text = "unchanged";
    advance(5.0);
    EXPECT_EQ(cell->timeLabel->text, "unchanged");
}

// setModel replaces the timer, so the first row's countdown, due in two seconds, never shows.
// After three ticks the text counts toward 11:00:00, leaving 0:59:57.
TEST_F(FriendsTreesTest, ReusedCellCountsToItsNewRowOnly) {
    cell->setModel(ripeningAt("2024-05-20 10:00:02"));
    const auto first = cell->mytimer;
    cell->setModel(ripeningAt("2024-05-20 11:00:00"));
    EXPECT_NE(cell->mytimer, first);
    for (int tick = 0; tick < 3; ++tick) advance(1.0);
    EXPECT_EQ(cell->timeLabel->text, "距成熟还有: 0小时59分57秒");
    EXPECT_EQ(cell->statusLabel->text, "当前状态:即将成熟");

    // Until its first tick a reused cell shows no countdown, never its former row's.
    cell->setModel(ripeningAt("2024-05-19 09:00:00"));
    // setModel clears both labels until the first tick.
    EXPECT_EQ(cell->timeLabel->text, "");
    EXPECT_EQ(cell->statusLabel->text, "");
    advance(1.0);
    EXPECT_EQ(cell->statusLabel->text, "当前状态:已成熟");
    cell->setModel(ripeningAt("2024-05-20 11:00:00"));
    EXPECT_EQ(cell->timeLabel->text, "");
    EXPECT_EQ(cell->statusLabel->text, "");
}

TEST_F(FriendsTreesTest, RipeningTimesBeyondTheClocksRange) {
    struct Case {
        const char* acttime;
        const char* status;
    };
    // Very large acttime values, up to the largest 64-bit integer, read as not yet ripe, and a
    // very negative value reads as ripe.
    const Case cases[] = {
        {"99999999999", "当前状态:即将成熟"},  // year 5138: far away, not ripe
        {"9223372036854775807", "当前状态:即将成熟"},
        {"-99999999999", "当前状态:已成熟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acttime);
        cell = std::make_shared<OtherFruitFoodCell>();
        cell->setModel(OtherFruitFoodModel::fromJson({{"id", "9"}, {"acttime", c.acttime}}));
        advance(1.0);
        EXPECT_EQ(cell->statusLabel->text, c.status);
    }
}

TEST_F(FriendsTreesTest, RowsShowTheOwnerAndTheGoods) {
    service.on(kListRoute).reply({{"result",
                                   {{"list", Json::array({{{"id", "9"}, {"userinfo", "张三"}, {"acttime", acttime("2024-05-20 11:00:00")},
                                                           {"goods", Json::array({{{"title", "苹果树"}, {"total", "3"}}})}}})}}}});
    auto screen = std::make_shared<FrientFruitTreeViewController>();
    screen->openid = "o-me";
    showList(screen);
    // One tick fills the countdown: 11:00:00 − 10:00:01 leaves 0:59:59.
    advance(1.0);
    // screenText returns what the terminal shows, and each expected piece is searched for in it.
    const auto text = screenText();
    for (const char* shown : {"所属用户:张三", "果树名称:苹果树", "总种植数:3棵", "距成熟还有: 0小时59分59秒", "当前状态:即将成熟"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

// The cells' timers must not outlive the list: once the screen and its views are released, the
// timer captured earlier is no longer valid.
TEST_F(FriendsTreesTest, LeavingTheListEndsItsCountdowns) {
    service.on(kListRoute).reply({{"result", {{"list", Json::array({{{"id", "9"}, {"acttime", acttime("2024-05-20 11:00:00")}}})}}}});
    auto screen = std::make_shared<FrientFruitTreeViewController>();
    screen->openid = "o-me";
    showList(screen);
    const auto timer = std::static_pointer_cast<OtherFruitFoodCell>(screen->tv->visibleCells().at(0))->mytimer;
    advance(1.0);
    ASSERT_TRUE(timer && timer->isValid());
    // A weak pointer lets the test see the screen being freed without keeping it alive.
    std::weak_ptr<FrientFruitTreeViewController> gone = screen;
    screen.reset();
    command("back");
    screenText();  // the terminal's picture lets go of the list's views
    EXPECT_TRUE(gone.expired());  // with its cells
    EXPECT_FALSE(timer->isValid());
}

// Tapping a row's pick button fetches that friend's tree and opens the detail page with dog null
// and dogid "9".
TEST_F(FriendsTreesTest, OpensTheFriendsTreeWithoutItsGuardDog) {
    auto screen = std::make_shared<FrientFruitTreeViewController>();
    screen->openid = "o-me";
    showList(screen);
    Json friendsTree = ownTree();
    friendsTree["par"] = "tou";
    service.on(kFriendTreeRoute).reply(Json::array({1, friendsTree}));
    // Each tap opens the page and goes back, so the next tap starts again from the list.
    for (const char* button : {"pickBtn@1", "pickBtn@0", "pickBtn@0"}) {
        tap(button);
        auto page = std::dynamic_pointer_cast<MyFruitTreeDetailViewController>(visibleScreen());
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->model->dog.is_null());
        EXPECT_EQ(page->model->dogid, "9");
        command("back");
    }
    const auto fetches = service.requestsTo(kFriendTreeRoute);
    ASSERT_EQ(fetches.size(), 3u);
    // The fetch id ends with the index of the tapped row.
    EXPECT_EQ(fetches[0].field("id"), "othergs-1-1");
    EXPECT_EQ(fetches[1].field("id"), "othergs-1-0");
    // The request carries par "tou" and the viewer's own openid, and the log must not contain
    // "o-owner".
    EXPECT_EQ(fetches[0].field("par"), "tou");
    EXPECT_EQ(fetches[0].field("openid"), "o-me");
    EXPECT_FALSE(log.contains("o-owner"));

    // An answer whose first element is "0" shows its second element in an alert. After confirming
    // it, the list stays on screen.
    service.on(kFriendTreeRoute).reply(Json::array({"0", "果树不存在"}));
    tap("pickBtn@0");
    EXPECT_EQ(alertMessage(), "果树不存在");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), screen);
}

}  // namespace
}  // namespace orchard_test
