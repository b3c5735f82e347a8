// 我的农夫: one paged list per level under the shared pager.
#include "centre/CentreFixture.h"

#include "centre/MyFarmerViewController.h"

#include <atomic>

namespace centre_test {
namespace {

// Fixture for the 我的农夫 screen, reached through row 3 of the centre menu. Its handler builds each
// page's members from the request's own level and page fields, so every row name shows which
// request filled it. It fails only the page held in failingPage.
class TeamTest : public CentreFixture {
protected:
    void SetUp() override {
        // Each page holds two members named after their level and page ("3-2-1": level 3, page 2).
        service.on(kTeam).handle([this](const support::RecordedRequest& r) {
            // At 0 this matches none of the pages these tests ask for, since pages are counted
            // from 1. Setting it to 2 makes the second page answer with status 500 and no body.
            if (r.field("page") == std::to_string(failingPage.load())) return support::Answer{.status = 500};
            Json list = Json::array();
            for (int i = 0; i < 2; ++i)
                list.push_back({{"avatar", "http://img/m.png"},
                                {"nickname", r.field("level") + "-" + r.field("page") + "-" + std::to_string(i)},
                                {"agenttime", "2024-05-01"},
                                {"commission_total", 12.5},
                                {"agentcount", 3}});
            // The members sit under result.list. Each page holds the same earnings 12.5 and member
            // count 3, so only the nickname tells pages apart.
            return support::Answer{.body = Json{{"result", {{"list", list}}}}.dump()};
        });
        start();
        // Row 3 of the centre menu pushes the team screen, as UserMenuTest's table also checks.
        command("row 3");
        // The cast gives null when another screen is on top, and ASSERT_TRUE then stops SetUp
        // before any test body runs.
        team = std::dynamic_pointer_cast<MyFarmerViewController>(visibleScreen());
        ASSERT_TRUE(team);
    }

    ~TeamTest() override { stopService(); }  // before the failing page its handler reads

    // The pages asked for, as "level/page".
    std::vector<std::string> asked() const {
        std::vector<std::string> pages;
        // In the order the requests arrived. A second-page request for level 1 reads "1/2".
        for (const auto& r : service.requestsTo(kTeam)) pages.push_back(r.field("level") + "/" + r.field("page"));
        return pages;
    }
    std::vector<std::string> names(int level) const {
        std::vector<std::string> out;
        // Rows of the list at index level; index 0 is level 1.
        for (const auto& m : team->list(level)->infoArray()) out.push_back(kit::textOf(m.name));
        return out;
    }
    std::vector<double> scales() const {
        std::vector<double> s;
        // One title per level in pager order. Scale 1 marks the title of the page at rest and 0
        // the others, with fractions between while scrolling.
        for (const auto& label : team->pager->labels) s.push_back(label->scale());
        return s;
    }

    std::shared_ptr<MyFarmerViewController> team;
    std::atomic<int> failingPage = 0;
};

// Only the first level is asked for when the screen opens. Its rows show the service's fields
// formatted: 12.5 becomes "+12.5元" and agentcount 3 becomes "3个成员".
TEST_F(TeamTest, TheFirstLevelLoadsAtOnceWithItsRows) {
    EXPECT_EQ(team->title, "我的农夫");
    EXPECT_EQ(team->categories, (std::vector<std::string>{"一级", "二级", "三级"}));
    // One child list per level, so three for 一级, 二级 and 三级.
    EXPECT_EQ(team->childViewControllers().size(), 3u);
    EXPECT_EQ(asked(), std::vector<std::string>{"1/1"});
    EXPECT_EQ(service.requestsTo(kTeam)[0].field("openid"), "oid-1");
    EXPECT_EQ(names(0), (std::vector<std::string>{"1-1-0", "1-1-1"}));
    EXPECT_EQ(findViewAs<kit::ui::Label>("earningLabel@0.0")->text, "+12.5元");
    EXPECT_EQ(findViewAs<kit::ui::Label>("memberLabel@0.0")->text, "3个成员");
    EXPECT_EQ(findViewAs<kit::ui::Label>("nameLabel@0.1")->text, "1-1-1");
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("userIV@0.0")->imageURL(), "http://img/m.png");
    EXPECT_EQ(team->list(0)->tableView->rowHeight, 86);
    command("row 1");  // selecting does nothing but deselect
    EXPECT_EQ(visibleScreen(), team);
    // Selecting row 1 leaves no selected row behind.
    EXPECT_FALSE(team->list(0)->tableView->indexPathForSelectedRow());
}

// A tap jumps straight from level 1 to level 3. 二级 is passed over without coming to rest, so it is
// never asked for.
TEST_F(TeamTest, ATitleTapShowsItsLevelAndSwipingBackAsksNothing) {
    tap("三级");
    EXPECT_EQ(asked(), (std::vector<std::string>{"1/1", "3/1"}));
    EXPECT_EQ(scales(), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(team->NVC.lock(), team->list(2));
    EXPECT_EQ(findViewAs<kit::ui::Label>("nameLabel@0.0")->text, "3-1-0");

    // Pages are 375 wide, so 562.5 lies halfway between page 1 and page 2. The two titles then
    // share the scale, 0.5 each.
    team->bigScrollView->setContentOffset({375 + 187.5, 0});
    EXPECT_EQ(team->pager->labels[1]->scale(), 0.5);
    EXPECT_EQ(team->pager->labels[2]->scale(), 0.5);
    // Coming back to rest on page 2 asks nothing more.
    team->bigScrollView->setContentOffset({750, 0});

    command("swipe right");
    command("swipe right");
    // The first swipe rests on 二级, which asks for its page 1. The second rests on 一级, whose rows
    // are already there, so 1/1 is not asked again.
    EXPECT_EQ(asked(), (std::vector<std::string>{"1/1", "3/1", "2/1"}));  // 二级 came to rest on the way
    EXPECT_EQ(scales(), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(names(0), (std::vector<std::string>{"1-1-0", "1-1-1"}));
}

// Each "more" asks for the page after the last one loaded, two rows per page. After pages 1, 2 and
// 3 there are six rows, and index 4 is the first row of page 3.
TEST_F(TeamTest, MoreAppendsTheNextPageAndPullLoadsPageOneOnly) {
    command("more");
    command("more");
    EXPECT_EQ(asked(), (std::vector<std::string>{"1/1", "1/2", "1/3"}));
    EXPECT_EQ(names(0).size(), 6u);
    EXPECT_EQ(names(0)[4], "1-3-0");
    // flag is the last page loaded. A pull drops back to 1 and replaces the rows rather than
    // adding to them.
    EXPECT_EQ(team->list(0)->flag(), 3);
    command("pull");
    EXPECT_EQ(asked().back(), "1/1");
    EXPECT_EQ(names(0), (std::vector<std::string>{"1-1-0", "1-1-1"}));
    EXPECT_EQ(team->list(0)->flag(), 1);
    // Neither header nor footer waits; the overlay has gone.
    EXPECT_FALSE(team->list(0)->tableView->refreshHeader()->isRefreshing());
    EXPECT_FALSE(team->list(0)->tableView->refreshFooter()->isRefreshing());
    EXPECT_FALSE(team->list(0)->pages->hud->isShowing());
}

// Coming back to the team (its lists about to appear again) never asks for a page twice.
TEST_F(TeamTest, AfterAScreenOverTheTeamMoreAsksForTheNextPage) {
    command("more");
    // A plain screen is pushed over the team without animation, and settle lets the push finish
    // before going back.
    team->navigationController()->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
    settle();
    command("back");
    EXPECT_EQ(visibleScreen(), team);
    command("more");
    // The page count survives the reappearance: the second "more" asks for page 3, not page 2
    // again and not page 1.
    EXPECT_EQ(asked(), (std::vector<std::string>{"1/1", "1/2", "1/3"}));
    EXPECT_EQ(names(0).size(), 6u);
}

// The request for page 2 fails with 500. The page count does not move, so the next "more" asks for
// page 2 again and the list ends at four rows.
TEST_F(TeamTest, AFailedPageIsAskedForAgainAndNothingWaits) {
    failingPage = 2;
    command("more");
    EXPECT_FALSE(team->list(0)->pages->hud->isShowing());
    EXPECT_FALSE(alert());  // the list's own load says nothing
    failingPage = 0;
    command("more");
    EXPECT_EQ(asked(), (std::vector<std::string>{"1/1", "1/2", "1/2"}));
    EXPECT_EQ(names(0).size(), 4u);
}

}  // namespace
}  // namespace centre_test
