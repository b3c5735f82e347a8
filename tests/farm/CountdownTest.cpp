/*
 * Tests TreeInformationView's care countdown and its figure labels on the harness's manual clock.
 * setModel fills the labels from a MyTreeDetailModel built from tree JSON. When the tree has been
 * cared for and its next care time, built from times_y, times_m, times_d and times_his, is still
 * ahead, setModel starts mytimer. Each one-second tick rewrites timeLabel with the hours, minutes
 * and seconds left. Once the time has passed, the due text is shown and the timer is dropped.
 */
#include "farm/TreeInformationView.h"

#include "support/AppHarness.h"

namespace {

using kit::Json;

// The panel on its own, on the manual clock (each test starts at 2024-05-20 10:00:00).
class CountdownTest : public support::AppHarness {
protected:
    // The model is shared as a const object built from the given tree JSON.
    std::shared_ptr<TreeInformationView> panelFor(Json tree) {
        auto panel = std::make_shared<TreeInformationView>(kit::ui::Rect{30, 503, 335, 154});
        panel->setModel(std::make_shared<const MyTreeDetailModel>(MyTreeDetailModel::fromTree(tree)));
        return panel;
    }
    // seednum defaults to "3" so the tree counts as cared for; "0" means no care yet.
    static Json tree(const char* y, const char* m, const char* d, const char* his, const char* seednum = "3") {
        return {{"times_y", y}, {"times_m", m}, {"times_d", d}, {"times_his", his}, {"order", {{"seednum", seednum}}}};
    }
};

TEST_F(CountdownTest, FirstTickShowsTimeLeftInHoursMinutesSeconds) {
    struct Case {
        Json tree;
        const char* shown;
        bool runs;
    };
    // Now is 10:00:00, so the first tick comes at 10:00:01, and 11:05:08 − 10:00:01 leaves
    // 1:05:07. A month without a leading zero is read too. A time already passed, an invalid date
    // or missing fields show the due text, and the timer stops. 744 hours is 31 days × 24.
    const Case cases[] = {
        {tree("2024", "05", "20", "11:05:08"), "距下次养护还有: 1小时05分07秒", true},
        {tree("2024", "5", "20", "10:12:31"), "距下次养护还有: 0小时12分30秒", true},
        {tree("2024", "05", "20", "10:10:11"), "距下次养护还有: 0小时10分10秒", true},
        // whole days count as hours: a tree a day away is not shown as due
        {tree("2024", "05", "21", "12:00:01"), "距下次养护还有: 26小时00分00秒", true},
        {tree("2024", "06", "20", "10:00:01"), "距下次养护还有: 744小时00分00秒", true},
        {tree("2024", "05", "20", "09:00:00"), TreeInformationView::kCareDueText, false},
        {tree("2024", "13", "40", "later"), TreeInformationView::kCareDueText, false},
        {Json::object(), TreeInformationView::kCareDueText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree.dump());
        // The clock is reset for each case because advance moves it forward.
        setNow(2024, 5, 20, 10);
        auto panel = panelFor(c.tree);
        EXPECT_EQ(panel->timeLabel->text, "距下次养护还有:");  // until the first tick
        advance(1.0);
        EXPECT_EQ(panel->timeLabel->text, c.shown);
        EXPECT_EQ(panel->mytimer != nullptr, c.runs);
    }
}

TEST_F(CountdownTest, TicksEverySecondAndStopsOncePassed) {
    // Care falls due three seconds after the start: the ticks show 2, 1 and 0 seconds left, and
    // the fourth finds the time passed.
    auto panel = panelFor(tree("2024", "05", "20", "10:00:03"));
    const char* expected[] = {"距下次养护还有: 0小时00分02秒", "距下次养护还有: 0小时00分01秒",
                              "距下次养护还有: 0小时00分00秒", TreeInformationView::kCareDueText};
    for (const char* shown : expected) {
        advance(1.0);
        EXPECT_EQ(panel->timeLabel->text, shown);
    }
    EXPECT_EQ(panel->mytimer, nullptr);
    // Overwriting the label checks that no timer is left to write to it.
    panel->timeLabel->text = "unchanged";
    advance(5.0);
    EXPECT_EQ(panel->timeLabel->text, "unchanged");
}

TEST_F(CountdownTest, NoCareYetShowsDueTextAtOnceWithoutTimer) {
    // The tree is a day away, but with seednum "0" it shows the due text at once and no timer is
    // started.
    auto panel = panelFor(tree("2024", "05", "21", "12:00:00", "0"));
    EXPECT_EQ(panel->timeLabel->text, TreeInformationView::kCareDueText);
    EXPECT_EQ(panel->mytimer, nullptr);
}

TEST_F(CountdownTest, LabelsShowTheTreesFigures) {
    // The expected harvest joins seedmoney3 and seedmoney4 whatever their JSON type, and the dog
    // food count comes from the total inside the dogfood object.
    Json full = {{"grownname", "开花期"}, {"seedmoney3", 10}, {"seedmoney4", "20"}, {"dogfood", {{"total", "5"}}},
                 {"order", {{"seedday", "12"}, {"seednum", "3"}}}, {"seed", {{"total", "2"}}}};
    auto panel = panelFor(full);
    EXPECT_EQ(panel->maintenanceLabel->text, "已养护:3次");
    EXPECT_EQ(panel->growdLabel->text, "已生长:12天");
    EXPECT_EQ(panel->statusLabel->text, "当前状态:开花期");
    EXPECT_EQ(panel->tatolLabel->text, "认耕果树:2棵");
    EXPECT_EQ(panel->foodLabel->text, "预计收获果实:10~20个");
    EXPECT_EQ(panel->dogLabel->text, "剩余狗粮:5个");

    full["dogfood"] = 5;  // a number carries no portions
    EXPECT_EQ(panelFor(full)->dogLabel->text, "剩余狗粮:0个");
}

}  // namespace
