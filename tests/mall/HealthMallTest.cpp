// The health mall (page 39, the banner and the moving notice), its goods detail with the stepper and
// the buy bar, and the link that opens it.
#include "MallFixture.h"

#include "app/AppDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "mall/HealthDetailViewController.h"
#include "mall/HealthMallViewController.h"
#include "mall/HealthOrderViewController.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;

namespace malltest {
namespace {

// Every test starts with a page of three goods and a detail answer titled 枸杞 with five pictures.
// Tests that need another answer register it again.
class HealthMall : public MallFixture {
protected:
    HealthMall() {
        service.on(kPage).reply(healthPage(3));
        service.on(kDetail).reply(detailAnswer(fruitGoods({{"title", "枸杞"}, {"images", {"p0", "p1", "p2", "p3", "p4"}}})));
    }
    void open() {
        mall = std::make_shared<HealthMallViewController>();
        // The stack is kept so that tests can read its top screen after pushes and backs.
        nav = std::make_shared<kit::ui::NavigationController>(mall);
        showRoot(nav);
        pumpUntilIdle();
        settle();
    }
    // Each tile is written as goodid:name, in the order of the grid.
    std::vector<std::string> tiles() const {
        std::vector<std::string> out;
        for (const auto& t : mall->dataArray) out.push_back(kit::textOf(t.goodid) + ":" + kit::textOf(t.name));
        return out;
    }
    // The tile index is given to the "row" command. The pump and settle let the detail request be
    // answered. The result is null when the top screen is not a health detail.
    std::shared_ptr<HealthDetailViewController> openDetail(int tile) {
        command("row " + std::to_string(tile));
        pumpUntilIdle();
        settle();
        return std::dynamic_pointer_cast<HealthDetailViewController>(visibleScreen());
    }

    std::shared_ptr<HealthMallViewController> mall;
    std::shared_ptr<kit::ui::NavigationController> nav;
};

// Block 0 gives the two banner images, block 1 the notice, and block 4 the three goods.
TEST_F(HealthMall, ShowsBlocksZeroOneAndFour) {
    open();
    ASSERT_EQ(service.requestsTo(kPage).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPage)[0].field("pageid"), "39");
    EXPECT_THAT(tiles(), ElementsAre("100:健0", "101:健1", "102:健2"));
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg"));
    EXPECT_EQ(mall->mallmodel.notice, "健康通知");
    EXPECT_FALSE(mall->coll->refreshHeader()->isRefreshing());
    EXPECT_FALSE(findView("Loading..."));

    auto banner = findViewAs<kit::ui::ImageCarousel>("cycleScrollview");
    ASSERT_TRUE(banner);
    // The banner turns every 3 seconds and is 200 high.
    EXPECT_EQ(banner->autoScrollTimeInterval(), 3.0);
    EXPECT_EQ(banner->height(), 200);
    auto notice = findViewAs<kit::ui::Label>("textLabel");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "健康通知");
    // Tiles of goods that are not dogs; the button does nothing.
    EXPECT_THAT(screenText(), testing::HasSubstr("立即认耕"));
    // Tapping a tile's buy button leaves the mall on screen.
    command("tap buyBtn@0.1");
    EXPECT_EQ(visibleScreen(), mall);
}

TEST_F(HealthMall, AShortOrBrokenAnswerKeepsTheTiles) {
    open();
    // A page of five goods is built once; its blocks are reused to make the short and broken
    // answers.
    kit::Json page = healthPage(5);
    for (const kit::Json& answer : {kit::Json(kit::Json::array({page[0], page[1], page[2], page[3]})),
                                    kit::Json({{"status", 0}}), [&] {
                                        kit::Json broken = page;
                                        broken[4]["data"] = "goods";
                                        return broken;
                                    }()}) {
        SCOPED_TRACE(answer.dump());
        service.on(kPage).reply(answer);
        command("pull");
        EXPECT_EQ(tiles().size(), 3u);
        EXPECT_EQ(mall->mallmodel.notice, "健康通知");
    }
    // Without a notice block of the usual shape the page still comes, with no notice.
    page[1] = "notice";
    service.on(kPage).reply(page);
    command("pull");
    EXPECT_EQ(tiles().size(), 5u);
    EXPECT_EQ(mall->mallmodel.notice, "");
}

// With no network the screen shows only the alert. It makes no request, shows no tiles and has no
// pull header. Switching to wifi then loads the page once.
TEST_F(HealthMall, NoNetworkGivesTheAlertOnlyThenTheNetworkLoads) {
    kit::net::Reachability::shared().setStatus(kit::net::ReachabilityStatus::NotReachable);
    open();
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    EXPECT_TRUE(service.requestsTo(kPage).empty());
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_FALSE(mall->coll->refreshHeader());

    command("network wifi");
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u);
    EXPECT_EQ(tiles().size(), 3u);
}

TEST_F(HealthMall, TheNoticeMovesAndWrapsUntilThePageGoes) {
    open();
    auto notice = findViewAs<kit::ui::Label>("textLabel");
    ASSERT_TRUE(notice);
    // The notice starts at x 370 and is 465 wide. Each 0.08 s tick moves it 5 to the left.
    EXPECT_EQ(notice->frame(), (kit::ui::Rect{370, 5, 465, 20}));
    advance(0.08);
    EXPECT_EQ(notice->left(), 365);
    // 167 steps leave the right edge at 835 - 835 = 0; the 168th (13.44 s) wraps round.
    advance(0.08 * 166 + 0.01);
    EXPECT_EQ(notice->left(), 370 - 5 * 167);
    advance(0.08);
    // The wrap puts the notice at the screen width, 375. The next tick moves it on to 370.
    EXPECT_EQ(notice->left(), 375);
    advance(0.08);
    EXPECT_EQ(notice->left(), 370);

    // The page goes: nothing ticks any more.
    std::weak_ptr<kit::ui::View> marquee = notice->superview()->shared_from_this();
    ASSERT_FALSE(marquee.expired());
    mall.reset();
    nav.reset();
    showRoot(std::make_shared<kit::ui::ViewController>());
    command("show");
    EXPECT_TRUE(marquee.expired());
    // The test still holds the label, so it can be read. An unchanged left after one second shows
    // that nothing moves it any more.
    const double left = notice->left();
    advance(1);
    EXPECT_EQ(notice->left(), left);
}

TEST_F(HealthMall, ATileOpensItsGoodidNeverItsCid) {
    open();
    auto detail = openDetail(2);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cid, "102");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "102");
    // The detail request also carries the stored user's openid.
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("openid"), "oid-1");
}

TEST_F(HealthMall, DetailShowsTheGoodsAndOneRowOfPictures) {
    open();
    auto detail = openDetail(0);
    ASSERT_TRUE(detail && detail->detailModel);
    EXPECT_EQ(detail->title, "枸杞");
    EXPECT_EQ(detail->headerView->itemDV->nameLabel->text, "枸杞");
    EXPECT_EQ(detail->headerView->itemDV->priceLabel->text, "39.90");
    EXPECT_THAT(detail->headerView->cycleScrollview->images(), ElementsAre("thumb.jpg"));
    // The detail banner turns every 2 seconds, unlike the mall's 3.
    EXPECT_EQ(detail->headerView->cycleScrollview->autoScrollTimeInterval(), 2.0);
    // Five pictures of height 350 at width 375 stack to 5 × 350 = 1750. The fifth one starts at 4
    // × 350 = 1400.
    EXPECT_EQ(detail->heightForRowAtIndexPath(*detail->myTV, {0, 0}), 1750);

    auto cell = std::dynamic_pointer_cast<HealthDetailViewCell>(detail->myTV->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->imageViews().size(), 5u);
    EXPECT_EQ(cell->imageViews()[4]->frame(), (kit::ui::Rect{0, 1400, 375, 350}));
    // A reload keeps one set of pictures in the cell.
    const auto pictures = [&] {
        const auto& views = cell->contentView()->subviews();
        return std::count_if(views.begin(), views.end(),
                             [](const auto& v) { return std::dynamic_pointer_cast<kit::ui::ImageView>(v) != nullptr; });
    };
    const auto before = pictures();
    detail->myTV->reloadData();
    screenText();
    ASSERT_EQ(detail->myTV->cellForRowAtIndexPath({0, 0}), cell);
    EXPECT_EQ(cell->imageViews().size(), 5u);
    EXPECT_EQ(pictures(), before);
}

TEST_F(HealthMall, StepperAnnouncesEveryTapAndBuyNowTakesTheCount) {
    open();
    std::vector<std::string> posted;
    // This collects the text of each healthnumberofbuy notification. Every tap posts, including a
    // minus at 1.
    auto observation = kit::NotificationCenter::defaultCenter().addObserver(
        "healthnumberofbuy", [&](const kit::Notification& n) { posted.push_back(kit::textOf(kit::member(n.userInfo, "text"))); });
    auto detail = openDetail(0);
    ASSERT_TRUE(detail);

    // Minus at 1 keeps the count at 1 but still posts "1".
    tap("dicBtn");
    EXPECT_EQ(detail->headerView->itemDV->numberTF->text, "1");
    tap("addBtn");
    tap("dicBtn");
    EXPECT_THAT(posted, ElementsAre("1", "2", "1"));
    for (int i = 0; i < 3; ++i) tap("addBtn");
    EXPECT_EQ(detail->headerView->itemDV->numberTF->text, "4");
    EXPECT_EQ(posted.back(), "4");

    // Buy now opens the order screen with the current count and the detail's own model.
    tap("oderBtn");
    auto order = std::dynamic_pointer_cast<HealthOrderViewController>(nav->topViewController());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->count, 4);
    EXPECT_EQ(order->model, detail->detailModel);
    command("back");

    // The quantity has no limit but the largest figure: it never wraps.
    detail->headerView->itemDV->number = 2147483646;
    tap("addBtn");
    tap("addBtn");
    EXPECT_EQ(detail->headerView->itemDV->numberTF->text, "2147483647");
}

// With no stepper tap, the order count is the field's starting 1.
TEST_F(HealthMall, BuyNowWithoutATapCountsOne) {
    open();
    ASSERT_TRUE(openDetail(1));
    tap("oderBtn");
    auto order = std::dynamic_pointer_cast<HealthOrderViewController>(nav->topViewController());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->count, 1);
}

// The cart lives only in the local Cartcommodity table. A second add of the same goods is refused,
// and no request is made. The row keeps the goods' cid, title, price and thumb.
TEST_F(HealthMall, AddToCartKeepsOneLocalRowAndAsksNothing) {
    open();
    ASSERT_TRUE(openDetail(0));
    tap("addBtn");
    const auto before = service.requests().size();
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "添加成功");
    answerAlert("确定");
    tap("addshopCartBtn");
    EXPECT_EQ(alertMessage(), "已经添加过了");
    answerAlert("确定");
    EXPECT_EQ(service.requests().size(), before);
    EXPECT_THAT(tableRows("Cartcommodity", "cid, total, title, costprice, sale_state, stock_quantity, img"),
                ElementsAre("g7|∅|枸杞|39.90|∅|∅|thumb.jpg"));
    // "购物车" does nothing.
    tap("shopCartBtn");
    EXPECT_FALSE(alert());
}

TEST_F(HealthMall, BackToTheMallWorksBeforeTheRecord) {
    // Null goods leave the detail without a model. Cart and buy taps then do nothing, but the
    // back-to-mall button still pops.
    service.on(kDetail).reply({{"result", {{"goods", nullptr}}}});
    open();
    auto detail = openDetail(0);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->detailModel);
    tap("addshopCartBtn");
    tap("oderBtn");
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->topViewController(), detail);
    tap("返回商城");
    EXPECT_EQ(nav->topViewController(), mall);
    EXPECT_TRUE(tableRows("Cartcommodity", "cid").empty());
}

// No screen opens the health mall: a link opens it as the root of a stack of its own.
TEST_F(HealthMall, TheLinkOpensItInAStackOfItsOwn) {
    // The app is launched through its delegate so that the link is handled as it is in the app.
    kit::ui::Application::shared().launch(std::make_shared<AppDelegate>());
    settle();
    const auto start = topScreen();
    command("open mivo://healthmall");
    // The link presents a new stack whose root is the health mall.
    auto stack = std::dynamic_pointer_cast<kit::ui::NavigationController>(topScreen());
    ASSERT_TRUE(stack);
    auto opened = std::dynamic_pointer_cast<HealthMallViewController>(stack->viewControllers().at(0));
    ASSERT_TRUE(opened);
    pumpUntilIdle();
    settle();
    EXPECT_EQ(opened->dataArray.size(), 3u);
    EXPECT_THAT(screenText(), testing::HasSubstr("nav \"健康商城\""));

    command("row 1");
    pumpUntilIdle();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<HealthDetailViewController>(stack->topViewController()));
    // Back-to-mall pops the detail within that stack. Back then dismisses the whole stack and
    // returns to the starting screen.
    tap("返回商城");
    EXPECT_EQ(stack->topViewController(), opened);
    tap("返回");
    EXPECT_EQ(topScreen(), start);
}

}  // namespace
}  // namespace malltest
