/*
 * Drives the tree page through its fixture: each test shows a tree built from ownTree, acts by
 * tapping or by commands, and answers through stubbed app_seed routes that differ only by op. It
 * then checks the title, buttons, pictures, alerts, navigation stack and timers. advance steps
 * time by fixed amounts, so animations and timers can be checked at known points. tapAndAnswer
 * lets a reply arrive while animations are still running, so their starting state can be seen.
 * Recorded requests are cleared between cases so each action's request is counted alone.
 */
#include "farm/DetailCollectionViewCell.h"
#include "farm/OrchardFixture.h"

#include "kit/ui/Touch.h"

#include <numbers>

namespace orchard_test {
namespace {

using kit::ui::ImageView;
using support::Route;

// Care uses op "-", harvest "pick", theft "tou" and dog food "dogfood".
const Route kCareRoute{.do_ = "order", .p = "app_seed", .op = "-"};
const Route kHarvestRoute{.do_ = "order", .p = "app_seed", .op = "pick"};
const Route kTheftRoute{.do_ = "order", .p = "app_seed", .op = "tou"};
const Route kDogFoodRoute{.do_ = "order", .p = "app_seed", .op = "dogfood"};

class TreePageTest : public OrchardFixture {
protected:
    // Taps a control as a person does and lets the answer arrive, without letting animations end.
    void tapAndAnswer(kit::ui::View& view) {
        // touchRefusal puts the reason a touch was refused into the failure message.
        ASSERT_TRUE(kit::ui::tap(view)) << kit::ui::touchRefusal(view);
        pumpUntilIdle();
    }
    std::shared_ptr<ImageView> careView() {
        return std::dynamic_pointer_cast<ImageView>(descendant(page->view(), "careIV"));
    }
    // Each action must send exactly one request carrying tree id 77, the owner's openid and the
    // service token as to.
    void expectTreeRequest(const Route& route, const char* idField = "id") {
        const auto requests = service.requestsTo(route);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].field(idField), "77");
        EXPECT_EQ(requests[0].field("openid"), "o-owner");
        EXPECT_EQ(requests[0].field("to"), kServiceToken);
    }
};

TEST_F(TreePageTest, WhoMayActOnTheTree) {
    struct Case {
        Json par, openid, isgrowned, isseedover;
        const char* title;
        const char* barButton;  // null: none
        bool harvest;
        bool cover;
    };
    // An own default tree that has grown shows the tool button and harvest, and one not grown
    // hides harvest. A finished seed drops the bar button but shows the 已结期 cover. Another openid,
    // or par "tou" even with the same openid, gives 他人果树 with 偷取 and no harvest.
    const Case cases[] = {
        {"default", "o-owner", "1", "0", "我的果树", "工具", true, false},
        {"default", "o-owner", "0", "0", "我的果树", "工具", false, false},
        {"default", "o-owner", "1", "1", "我的果树", nullptr, true, true},
        {"default", "o-friend", "1", "1", "他人果树", "偷取", false, false},
        {"tou", "o-owner", "0", "1", "他人果树", "偷取", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.par.dump() + " " + c.openid.dump() + " " + c.isgrowned.dump() + " " + c.isseedover.dump());
        Json tree = ownTree();
        tree["par"] = c.par;
        tree["openid"] = c.openid;
        tree["order"]["isgrowned"] = c.isgrowned;
        tree["order"]["isseedover"] = c.isseedover;
        showTree(tree);
        EXPECT_EQ(page->title, c.title);
        const auto& bar = page->navigationItem.rightBarButtonItem;
        EXPECT_EQ(bar ? bar->title : "", c.barButton ? c.barButton : "");
        // The tool bar starts hidden in every case, whoever owns the tree.
        EXPECT_TRUE(page->tool->hidden);
        EXPECT_EQ(!page->tool->pickBtn->hidden, c.harvest);
        if (c.harvest) {
            EXPECT_EQ(page->tool->pickBtn->currentTitle(), "采摘");
        }
        EXPECT_EQ(screenText().find("已结期") != std::string::npos, c.cover);
    }
}

TEST_F(TreePageTest, ToolBarFlipsAndHidesOnDrag) {
    showTree(ownTree());
    tap("工具");
    EXPECT_FALSE(page->tool->hidden);
    // Dragging the grid hides the tool bar but leaves its shown flag as it was.
    command("scroll myCV 0 20");
    EXPECT_TRUE(page->tool->hidden);
    tap("工具");  // the flag still says "shown", so this tap hides
    EXPECT_TRUE(page->tool->hidden);
    tap("工具");
    EXPECT_FALSE(page->tool->hidden);

    // The information view starts visible, and each infoBtn tap flips it.
    tap("infoBtn");
    EXPECT_TRUE(page->informationView->hidden);
    tap("infoBtn");
    EXPECT_FALSE(page->informationView->hidden);
}

TEST_F(TreePageTest, GridShowsTheCurrentStageInEveryCell) {
    for (const char* seedimg : {"seedimg05", "seedimg09"}) {
        SCOPED_TRACE(seedimg);
        Json tree = ownTree();
        tree["seedimg"] = seedimg;
        showTree(tree);
        const auto cells = page->myCV->visibleCells();
        // Every one of the three cells shows the same stage picture under /attachment/; a stage
        // with no picture, seedimg09, leaves the address empty.
        ASSERT_EQ(cells.size(), 3u);
        for (const auto& cell : cells) {
            const auto& image = std::static_pointer_cast<DetailCollectionViewCell>(cell)->fruitTreeIV;
            EXPECT_EQ(image->imageURL(), seedimg == std::string("seedimg05") ? address("/attachment/s/5.png") : "");
        }
    }
}

TEST_F(TreePageTest, HugeTreeCountLaysOutNoMoreThanTheCap) {
    Json tree = ownTree();
    tree["seed"]["total"] = "2147483647";
    showTree(tree);
    // A count of 2147483647 is held at kMaxTreeCells items, and fewer than 40 cells exist at once
    // even after scrolling to the end.
    EXPECT_EQ(page->numberOfItemsInSection(*page->myCV, 0), MyTreeDetailModel::kMaxTreeCells);
    EXPECT_GT(page->myCV->visibleCells().size(), 0u);
    EXPECT_LT(page->myCV->visibleCells().size(), 40u);
    EXPECT_NE(screenText().find("认耕果树:2147483647棵"), std::string::npos);  // the figure as sent
    command("scroll myCV 0 1000000");  // to the end: the last cells show, nothing beyond
    EXPECT_LT(page->myCV->visibleCells().size(), 40u);
}

TEST_F(TreePageTest, CareAnswers) {
    struct Case {
        int tag;
        const char* msg;
        const char* picture;  // null: no animation
        const char* alert;    // null: no alert
    };
    // Tags 1, 2 and 3 are the water, fertiliser and insect tools, each with its own picture. A
    // positive msg animates that picture. A refusal of -1, -2 or -3 alerts only for the tool whose
    // tag matches it, and any other msg does nothing.
    const Case cases[] = {
        {1, "1", "water.png", nullptr},
        {2, "1", "shifei.png", nullptr},
        {3, "2", "miechong.png", nullptr},
        {1, "-1", nullptr, "已经浇过水,请明天继续"},
        {2, "-2", nullptr, "已经施过肥,请明天继续"},
        {3, "-3", nullptr, "已经灭过虫,请明天继续"},
        {1, "-2", nullptr, nullptr},  // another tool's refusal
        {2, "0", nullptr, nullptr},
    };
    showTree(ownTree());
    tap("工具");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.msg);
        service.clear();
        service.on(kCareRoute).reply({{"msg", c.msg}, {"seednum", "4"}});
        tapAndAnswer(*page->tool->viewWithTag(c.tag));
        expectTreeRequest(kCareRoute);
        // The act field carries the tapped tool's tag.
        EXPECT_EQ(service.requestsTo(kCareRoute).at(0).field("act"), std::to_string(c.tag));

        auto picture = careView();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->imageURL(), c.picture ? plantingImage(c.picture) : "");
        if (c.picture) {
            // The animation starts rotated by -π/4 with alpha 0, and after 4 seconds its view is
            // gone from the screen.
            EXPECT_DOUBLE_EQ(picture->transform.rotation, -std::numbers::pi / 4);
            EXPECT_EQ(picture->alpha, 0);
            advance(4.0);
            EXPECT_EQ(picture->superview(), nullptr);
        }
        EXPECT_EQ(alertMessage(), c.alert ? c.alert : "");
        if (c.alert) answerAlert("确定");
        EXPECT_EQ(nav->topViewController(), page);
    }
    EXPECT_EQ(page->seednum, "4");  // from the one answer "2"
}

TEST_F(TreePageTest, OneCareViewHowEverOftenCared) {
    showTree(ownTree());
    tap("工具");
    service.on(kCareRoute).reply({{"msg", "-9"}});
    // Refusal "-9" shows nothing, yet three taps must still leave a single care view.
    for (int i = 0; i < 3; ++i) tapAndAnswer(*page->tool->waterBtn);
    int careViews = 0;
    for (const auto& view : page->view()->subviews()) careViews += view->outletName == "careIV";
    EXPECT_EQ(careViews, 1);
}

TEST_F(TreePageTest, HarvestAnswers) {
    struct Case {
        const char* msg;
        bool animates;
        const char* alert;  // its "确定" returns to the screen below
    };
    // "4" shows the harvest animation and, 2 seconds later, 采摘成功. "-5" alerts at once. Confirming
    // either alert pops the page to root, while "5" does nothing and the page stays.
    const Case cases[] = {{"4", true, "采摘成功"}, {"-5", false, "果树未成熟"}, {"5", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        showTree(ownTree());
        service.clear();
        service.on(kHarvestRoute).reply({{"msg", c.msg}});
        // Each case shows a fresh page, so its tool bar must be opened again before harvest can be
        // tapped.
        tap("工具");
        tapAndAnswer(*page->tool->pickBtn);
        expectTreeRequest(kHarvestRoute);
        EXPECT_EQ(careView()->imageURL(), c.animates ? plantingImage("caizhai.png") : "");
        if (c.animates) {
            EXPECT_EQ(alertMessage(), "");  // not before the 2-second animation ends
            advance(2.0);
            EXPECT_EQ(careView(), nullptr);
        }
        EXPECT_EQ(alertMessage(), c.alert ? c.alert : "");
        if (c.alert) answerAlert("确定");
        // After an alert only root is left; without one, the page is still above root.
        const std::vector<std::shared_ptr<kit::ui::ViewController>> rootOnly{root}, withPage{root, page};
        EXPECT_EQ(nav->viewControllers(), c.alert ? rootOnly : withPage);
    }
}

TEST_F(TreePageTest, TheftAnswers) {
    struct Case {
        const char* msg;
        const char* alert;
        bool leaves;
    };
    // Each code has its own alert. Only "44", a successful theft, leaves the page once confirmed;
    // being caught ("55") alerts but stays, and "1" shows nothing.
    const Case cases[] = {
        {"-66", "已达到偷窃最高上限", false}, {"-77", "果树未成熟", false},
        {"-88", "树苗消费资金过少", false},   {"55", "偷窃被抓,倒扣3个果实", false},
        {"-55", "已经偷过此人果实", false},   {"44", "偷窃成功,偷到3个果实", true},
        {"1", nullptr, false},
    };
    Json friendsTree = ownTree();
    friendsTree["par"] = "tou";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        showTree(friendsTree);
        service.clear();
        service.on(kTheftRoute).reply({{"msg", c.msg}, {"num", 3}});
        tap("偷取");
        expectTreeRequest(kTheftRoute);
        // The theft request also carries par "tou" from the shown tree.
        EXPECT_EQ(service.requestsTo(kTheftRoute).at(0).field("par"), "tou");
        EXPECT_EQ(alertMessage(), c.alert ? c.alert : "");
        if (c.alert) answerAlert("确定");
        EXPECT_EQ(nav->topViewController() == page, !c.leaves);
    }
}

TEST_F(TreePageTest, DogFoodAnswers) {
    struct Case {
        const char* msg;
        bool eats;
        const char* alert;
    };
    // "1" makes the dog eat and empties the bowl; each negative code alerts with the bowl still
    // full, and "0" does nothing.
    const Case cases[] = {
        {"1", true, nullptr},
        {"-1", false, "狗粮不足"},
        {"-2", false, "未达到喂养间隔时间"},
        {"-3", false, "当天已达到狗喂养的次数上限"},
        {"0", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        showTree(ownTree());
        service.clear();
        service.on(kDogFoodRoute).reply({{"msg", c.msg}});
        auto bowl = header()->foodimageIV;
        // The bowl starts with the full picture.
        EXPECT_EQ(bowl->imageURL(), address("/f/full.png"));
        tapAndAnswer(*bowl);
        expectTreeRequest(kDogFoodRoute);
        auto eating = header()->eatfoodIV;
        EXPECT_EQ(eating != nullptr, c.eats);
        if (c.eats) {
            EXPECT_EQ(eating->imageURL(), address("/d/eat.png"));
            EXPECT_EQ(eating->alpha, 0);
            advance(4.0);
            EXPECT_EQ(eating->superview(), nullptr);
            EXPECT_EQ(header()->eatfoodIV, nullptr);
        }
        EXPECT_EQ(bowl->imageURL(), address(c.eats ? "/f/empty.png" : "/f/full.png"));
        EXPECT_EQ(alertMessage(), c.alert ? c.alert : "");
        if (c.alert) answerAlert("确定");
    }
}

TEST_F(TreePageTest, NoDogWithoutDogObject) {
    Json tree = ownTree();
    // "0" is not an object, so the header gets no dog, no bowl and no timer.
    tree["dog"] = "0";
    showTree(tree);
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->dogimage, nullptr);
    EXPECT_EQ(header()->foodimageIV, nullptr);
    EXPECT_EQ(header()->mytimer, nullptr);
}

TEST_F(TreePageTest, OneBowlAndOneDogAfterReloads) {
    showTree(ownTree());
    // Reloading the grid three times must not add a second bowl or dog to the header.
    for (int i = 0; i < 3; ++i) {
        page->myCV->reloadData();
        screenText();
    }
    int bowls = 0, dogs = 0;
    for (const auto& view : header()->subviews()) {
        bowls += view->outletName == "foodimageIV";
        dogs += view->outletName == "dogimage";
    }
    EXPECT_EQ(bowls, 1);
    EXPECT_EQ(dogs, 1);
}

TEST_F(TreePageTest, DogWalksAPointEveryHundredthAndWraps) {
    showTree(ownTree());
    auto dog = header()->dogimage;
    // The dog sits at y = 667 × 0.4 = 266.8, 90 wide and 55 high.
    EXPECT_EQ(dog->frame(), (kit::ui::Rect{dog->left(), 667 * 0.4, 90, 55}));
    dog->setCenterX(400);
    advance(0.2);
    // The dog moves one point per 0.01 seconds, so 0.2 seconds takes its centre from 400 to 420.
    EXPECT_DOUBLE_EQ(dog->centerX(), 420);  // left edge 375: not yet beyond the screen
    advance(0.01);
    // -45 is minus half the dog's 90-point width.
    EXPECT_DOUBLE_EQ(dog->centerX(), -45);  // re-enters with its right edge at the left edge
    advance(0.05);
    EXPECT_DOUBLE_EQ(dog->centerX(), -40);
    // The height is unchanged: 266.8 + 27.5 = 294.3.
    EXPECT_DOUBLE_EQ(dog->centerY(), 667 * 0.4 + 27.5);
}

TEST_F(TreePageTest, TimersStopWhenHiddenAndStartWhenShownAgain) {
    showTree(ownTree());
    auto dog = header()->dogimage;
    const auto& countdown = page->informationView->timeLabel;
    advance(1.0);
    const std::string shownBefore = countdown->text;
    EXPECT_NE(shownBefore, "距下次养护还有:");

    // Covering the page releases both timers, so for 3 seconds neither the dog nor the countdown
    // changes.
    nav->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
    settle();
    EXPECT_EQ(header()->mytimer, nullptr);
    EXPECT_EQ(page->informationView->mytimer, nullptr);
    const double stoppedAt = dog->centerX();
    advance(3.0);
    EXPECT_EQ(dog->centerX(), stoppedAt);
    EXPECT_EQ(countdown->text, shownBefore);

    nav->popViewController(false);
    settle();
    const double resumedAt = dog->centerX();
    advance(0.1);
    // Shown again, the dog walks 10 points in 0.1 seconds, as before it stopped.
    EXPECT_DOUBLE_EQ(dog->centerX(), resumedAt + 10);
    advance(1.0);
    EXPECT_NE(countdown->text, shownBefore);
}

}  // namespace
}  // namespace orchard_test
