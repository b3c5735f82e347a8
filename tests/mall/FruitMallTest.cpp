// The fruit mall tab: page 35 from the service, its local copy, the network states and the way to
// a goods detail.
#include "MallFixture.h"

#include "kit/net/Reachability.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "mall/FruitDetailViewController.h"
#include "mall/FruitMallViewController.h"
#include "store/FMDBsqlite.h"

#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAre;

namespace malltest {
namespace {

using kit::net::ReachabilityStatus;

class FruitMall : public MallFixture {
protected:
    void open() {
        mall = std::make_shared<FruitMallViewController>();
        showRoot(std::make_shared<kit::ui::NavigationController>(mall));
        pumpUntilIdle();
        settle();
    }
    // Tiles as "goodid:name", in grid order.
    std::vector<std::string> tiles() const {
        std::vector<std::string> out;
        for (const auto& t : mall->dataArray) out.push_back(kit::textOf(t.goodid) + ":" + kit::textOf(t.name));
        return out;
    }
    std::vector<std::string> storedGoods() { return tableRows("FruitMallCommodity", "cid, img, goodid, name, priceold, pricenow"); }
    std::vector<std::string> storedBanner() { return tableRows("FruitMallScorllImages", "cid, img"); }
    // A copy of two goods, as an earlier answer would have left it.
    void seedCopy() {
        FMDBsqlite::openWithFruitMallScorllImages();
        FMDBsqlite::insertWithFruitMallScrollCID("0", "old.jpg");
        FMDBsqlite::openWithFruiteMallWithFruitMallCommodity();
        for (int i = 0; i < 2; ++i) {
            CommodityModel goods;
            goods.cid = "k" + std::to_string(i);
            goods.goodid = std::to_string(900 + i);
            goods.name = "旧" + std::to_string(i);
            FMDBsqlite::insertWithFruitMallCommodity(goods);
        }
    }

    std::shared_ptr<FruitMallViewController> mall;
};

TEST_F(FruitMall, ShowsPage35AndKeepsItsCopy) {
    service.on(kPage).reply(fruitPage(3));
    open();
    ASSERT_EQ(service.requestsTo(kPage).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPage)[0].field("pageid"), "35");
    EXPECT_THAT(tiles(), ElementsAre("100:果0", "101:果1", "102:果2"));
    EXPECT_THAT(storedBanner(), ElementsAre("0|b0.jpg", "1|b1.jpg", "2|b2.jpg"));
    EXPECT_THAT(storedGoods(), ElementsAre("c0|g0.jpg|100|果0|20|10.00", "c1|g1.jpg|101|果1|20|10.00",
                                           "c2|g2.jpg|102|果2|20|10.00"));
    EXPECT_FALSE(findView("Loading..."));

    // The banner turns every 2 seconds on the run loop's clock.
    auto banner = findViewAs<kit::ui::ImageCarousel>("cycleScrollview");
    ASSERT_TRUE(banner);
    EXPECT_THAT(banner->images(), ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_EQ(banner->height(), 300);
    advance(2);
    EXPECT_EQ(banner->currentIndex(), 1);

    // Two tiles a row, each with the page's price and the button title of fruit goods.
    const std::string text = screenText();
    EXPECT_THAT(text, testing::HasSubstr("果1"));
    EXPECT_THAT(text, testing::HasSubstr("立即购买"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("立即认耕")));
    EXPECT_EQ(mall->coll->frameForItemAtIndexPath({0, 1}).minY(), mall->coll->frameForItemAtIndexPath({0, 0}).minY());
}

TEST_F(FruitMall, TheCopyShowsFirstThenThePage) {
    seedCopy();
    service.on(kPage).replyStatus(503);  // the page never comes
    open();
    EXPECT_THAT(tiles(), ElementsAre("900:旧0", "901:旧1"));
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("old.jpg"));

    service.on(kPage).reply(fruitPage(1));
    command("pull");
    EXPECT_THAT(tiles(), ElementsAre("100:果0"));
}

// The page shows before its copy is kept: until a later task of the run loop the stored copy is
// the old one, whole (a process killed then keeps it); pages in a row are kept once, as the last
// one shows.
TEST_F(FruitMall, ThePageShowsFirstThenItsCopyIsKeptOnce) {
    service.on(kPage).reply(fruitPage(3));
    open();
    const auto goodsBefore = storedGoods();
    const auto bannerBefore = storedBanner();
    log.clear();

    mall->pageArrived(fruitPage(5, 2));
    mall->pageArrived(fruitPage(4, 1));
    EXPECT_EQ(tiles().size(), 4u);
    EXPECT_THAT(screenText(), testing::HasSubstr("carousel cycleScrollview \"placeholder\" 1/1"));  // the new banner
    EXPECT_EQ(storedGoods(), goodsBefore);
    EXPECT_EQ(storedBanner(), bannerBefore);

    settle();
    EXPECT_THAT(storedGoods(), ElementsAre("c0|g0.jpg|100|果0|20|10.00", "c1|g1.jpg|101|果1|20|10.00",
                                           "c2|g2.jpg|102|果2|20|10.00", "c3|g3.jpg|103|果3|20|10.00"));
    EXPECT_THAT(storedBanner(), ElementsAre("0|b0.jpg"));
    EXPECT_EQ(log.matching("替换成功").size(), 1u);
}

TEST_F(FruitMall, EmptyGoodsBlockEmptiesTheGridAndTheCopy) {
    service.on(kPage).reply(fruitPage(3));
    open();
    service.on(kPage).reply(fruitPage(0));
    command("pull");
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_FALSE(FMDBsqlite::isTableOK("FruitMallCommodity"));

    command("network none");
    answerAlert("确定");
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
}

TEST_F(FruitMall, OnlyAWholePageReplacesTheGridAndTheCopy) {
    service.on(kPage).reply(fruitPage(3));
    open();
    const auto goodsBefore = storedGoods();
    const auto bannerBefore = storedBanner();

    const kit::Json whole = fruitPage(5);
    const auto withBlock = [&](std::size_t i, kit::Json block) {
        kit::Json answer = whole;
        answer[i] = std::move(block);
        return answer;
    };
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"not JSON", [&] { service.on(kPage).replyRaw("<html>502</html>", "text/html"); }},
        {"an object", [&] { service.on(kPage).reply({{"status", 0}}); }},
        {"two blocks", [&] { service.on(kPage).reply(kit::Json::array({whole[0], whole[1]})); }},
        {"banner data not an array", [&] { service.on(kPage).reply(withBlock(0, {{"data", {{"imgurl", "x"}}}})); }},
        {"goods data not an array", [&] { service.on(kPage).reply(withBlock(2, {{"data", "goods"}})); }},
        {"goods block not an object", [&] { service.on(kPage).reply(withBlock(2, kit::Json::array())); }},
        {"a failed request", [&] { service.on(kPage).replyStatus(500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        command("pull");
        EXPECT_FALSE(findView("Loading..."));
        EXPECT_FALSE(mall->coll->refreshHeader()->isRefreshing());
        EXPECT_THAT(tiles(), ElementsAre("100:果0", "101:果1", "102:果2"));
        EXPECT_EQ(mall->mallmodel.imgurl.size(), 3u);
        EXPECT_EQ(storedGoods(), goodsBefore);
        EXPECT_EQ(storedBanner(), bannerBefore);
    }
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u + std::size(cases));

    // Block 1 is not read: whatever it holds, a page with whole blocks 0 and 2 is taken.
    service.on(kPage).reply(withBlock(1, "anything"));
    command("pull");
    EXPECT_EQ(tiles().size(), 5u);
}

// The handler's four states, from the start with a copy of two goods and a page of three online.
TEST_F(FruitMall, NetworkStatesChooseTheLoadAndTheAlert) {
    struct Case {
        ReachabilityStatus status;
        std::optional<std::string> alert;
        bool header;      // a pull-down header stands
        bool online;      // the page was asked for
    };
    const Case cases[] = {
        {ReachabilityStatus::Unknown, "未识别网络", false, false},
        {ReachabilityStatus::NotReachable, "无网络连接", true, false},
        {ReachabilityStatus::ReachableViaWWAN, std::nullopt, true, true},
        {ReachabilityStatus::ReachableViaWiFi, std::nullopt, true, true},
    };
    service.on(kPage).reply(fruitPage(3));
    seedCopy();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // The last case's screen goes (the terminal screen lets go of what it drew last).
        mall.reset();
        showRoot(std::make_shared<kit::ui::ViewController>());
        command("show");
        service.clear();
        kit::net::Reachability::shared().setStatus(c.status);
        open();
        EXPECT_EQ(alert() ? std::optional(alertMessage()) : std::nullopt, c.alert);
        if (alert()) answerAlert("确定");
        EXPECT_EQ(mall->coll->refreshHeader() != nullptr, c.header);
        EXPECT_EQ(service.requestsTo(kPage).size(), c.online ? 1u : 0u);
        EXPECT_EQ(tiles().size(), c.online ? 3u : 2u);
        if (c.header) {
            // A pull runs the same load again, the copy's tiles once each.
            command("pull");
            EXPECT_EQ(service.requestsTo(kPage).size(), c.online ? 2u : 0u);
            EXPECT_EQ(tiles().size(), c.online ? 3u : 2u);
        }
        if (c.online) {
            // Put the copy back for the next case.
            FMDBsqlite::deleteWithTableName("FruitMallCommodity");
            FMDBsqlite::deleteWithTableName("FruitMallScorllImages");
            seedCopy();
        }
    }
}

TEST_F(FruitMall, NetworkGoneShowsTheCopyAndBackLoadsThePage) {
    service.on(kPage).reply(fruitPage(3));
    open();
    service.on(kPage).reply(fruitPage(4));
    command("network none");
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    EXPECT_EQ(tiles().size(), 3u);
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u);
    command("pull");
    command("pull");
    EXPECT_EQ(tiles().size(), 3u);

    command("network wifi");
    EXPECT_FALSE(alert());
    EXPECT_EQ(tiles().size(), 4u);
    EXPECT_EQ(service.requestsTo(kPage).size(), 2u);
}

// A restart without network shows the copy the last answer left, each goods once, in order.
TEST_F(FruitMall, TheCopySurvivesARestart) {
    service.on(kPage).reply(fruitPage(4));
    open();
    ASSERT_EQ(tiles().size(), 4u);
    const auto online = tiles();
    mall.reset();
    showRoot(std::make_shared<kit::ui::ViewController>());  // the old window and its screens go
    command("show");

    service.on(kPage).replyStatus(500);
    kit::net::Reachability::shared().setStatus(ReachabilityStatus::NotReachable);
    open();
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    EXPECT_EQ(tiles(), online);
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u);
}

TEST_F(FruitMall, ATileOpensItsGoodidNeverItsCid) {
    service.on(kPage).reply(fruitPage(3));
    service.on(kDetail).reply(detailAnswer(fruitGoods()));
    open();
    command("row 2");
    auto detail = std::dynamic_pointer_cast<FruitDetailViewController>(visibleScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cid, "102");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "102");
}

TEST_F(FruitMall, TheTilesBuyButtonDoesNothing) {
    service.on(kPage).reply(fruitPage(3));
    open();
    const auto before = service.requests().size();
    command("tap buyBtn@0.1");
    EXPECT_EQ(visibleScreen(), mall);
    EXPECT_EQ(service.requests().size(), before);
}

}  // namespace
}  // namespace malltest
