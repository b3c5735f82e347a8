// The tillage tab: the page from the service, its local copy, and the way to a goods detail.
#include "farm/TillageDetailViewController.h"
#include "farm/TillageViewController.h"
#include "support/ScreenHarness.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "store/FMDBsqlite.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The designer page request; its "pageid" field carries 34.
const support::Route kPage{.do_ = "plugin", .p = "designer", .method = "app_index"};

// Designer page 34 with `goods` goods entries ("g0", "g1", ...).
kit::Json page(int goods) {
    kit::Json entries = kit::Json::array();
    for (int i = 0; i < goods; ++i) {
        const std::string n = std::to_string(i);
        entries.push_back({{"id", "c" + n}, {"img", "g" + n + ".jpg"}, {"goodid", 100 + i}, {"name", "苗" + n},
                           {"priceold", "20"}, {"pricenow", "10.00"}});
    }
    // Three blocks in fixed order: banner images, the title image and the goods. Tests replace a
    // block by its index, so the order matters.
    return kit::Json::array({
        {{"data", {{{"imgurl", "b0.jpg"}}, {{"imgurl", "b1.jpg"}}, {{"imgurl", "b2.jpg"}}}}},
        {{"data", {{{"imgurl", "title.jpg"}}}}},
        {{"data", entries}},
    });
}

class TillageMall : public support::ScreenHarness {
protected:
    // Every image load fails at once, so no test waits on an image.
    TillageMall() {
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
    }
    ~TillageMall() override { kit::ui::ImageLoader::shared().setFetch({}); }

    // A new mall as the navigation root each time. The page request is answered, then the screen
    // settles.
    void open() {
        mall = std::make_shared<TillageViewController>();
        showRoot(std::make_shared<kit::ui::NavigationController>(mall));
        pumpUntilIdle();
        settle();
    }
    // Which tiles are dog tiles, in grid order.
    std::vector<bool> dogTiles() const {
        std::vector<bool> dogs;
        // A tile counts as a dog only when its dog field equals "dog".
        for (const auto& tile : mall->dataArray) dogs.push_back(kit::equalsLiteral(tile.dog, "dog"));
        return dogs;
    }
    std::vector<std::string> storedBanner() const {
        std::vector<std::string> banner;
        // Returns whatever the callback has stored by the time the call returns; it is empty if
        // nothing was stored.
        FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback([&](const auto& rows) { banner = rows; });
        return banner;
    }

    std::shared_ptr<TillageViewController> mall;
};

// Online, the ninth and tenth tiles are dogs by position. The local copy keeps every field, yet it
// restores no tile as a dog.
TEST_F(TillageMall, DogsByPositionOnlineAndNoneFromTheLocalCopy) {
    service.on(kPage).reply(page(10));
    open();
    ASSERT_EQ(service.requestsTo(kPage).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPage)[0].field("pageid"), "34");
    EXPECT_THAT(dogTiles(), ElementsAre(false, false, false, false, false, false, false, false, true, true));
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_EQ(mall->mallmodel.imageTitle, "title.jpg");
    EXPECT_THAT(storedBanner(), ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_FALSE(findView("Loading..."));
    auto banner = findViewAs<kit::ui::ImageCarousel>("cycleScrollview");
    ASSERT_TRUE(banner);
    EXPECT_THAT(banner->images(), ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_EQ(banner->autoScrollTimeInterval(), 3.0);
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("titleImage")->imageURL(), "title.jpg");

    // Losing the network shows an alert, and the grid is refilled from the local copy without a
    // new page request.
    command("network none");
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    ASSERT_EQ(mall->dataArray.size(), 10u);
    EXPECT_EQ(dogTiles(), std::vector<bool>(10, false));
    EXPECT_EQ(kit::textOf(mall->dataArray[9].goodid), "109");
    EXPECT_EQ(kit::textOf(mall->dataArray[9].name), "苗9");
    EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    EXPECT_EQ(mall->mallmodel.imageTitle, "title.jpg");

    // Pulling again offline shows the same tiles once.
    command("pull");
    // A second offline pull must not add the copied tiles again.
    command("pull");
    EXPECT_EQ(mall->dataArray.size(), 10u);
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u);
}

// With 8 goods no position reaches the dog tiles, so no buy-now title appears anywhere.
TEST_F(TillageMall, EightGoodsOrFewerAreAllSeedlings) {
    service.on(kPage).reply(page(8));
    open();
    EXPECT_EQ(dogTiles(), std::vector<bool>(8, false));
    EXPECT_THAT(screenText(), testing::Not(testing::HasSubstr("立即购买")));
}

// An empty goods block drops the goods table, while the stored banner is kept for later offline
// loads.
TEST_F(TillageMall, EmptyGoodsBlockLeavesNoGoodsTable) {
    service.on(kPage).reply(page(3));
    open();
    ASSERT_TRUE(FMDBsqlite::isTableOK("TillageMallCommodity"));

    service.on(kPage).reply(page(0));
    command("pull");
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_FALSE(FMDBsqlite::isTableOK("TillageMallCommodity"));

    command("network none");
    answerAlert("确定");
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_THAT(storedBanner(), ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
}

TEST_F(TillageMall, AnswersWithoutBlocksShowNothing) {
    // An object, an empty array, and a block whose data is not an array all leave the grid and
    // banner empty.
    for (const kit::Json& answer : {kit::Json::object(), kit::Json::array(), kit::Json::array({{{"data", 5}}})}) {
        SCOPED_TRACE(answer.dump());
        service.on(kPage).reply(answer);
        open();
        EXPECT_TRUE(mall->dataArray.empty());
        EXPECT_TRUE(mall->mallmodel.imgurl.empty());
    }
}

// Any answer that is not a whole, well-formed page leaves the grid, the dog tiles and both stored
// copies exactly as the first load left them.
TEST_F(TillageMall, OnlyAWholePageReplacesTheGridAndTheCopy) {
    service.on(kPage).reply(page(10));
    open();
    ASSERT_EQ(mall->dataArray.size(), 10u);
    const auto storedGoods = [] {
        std::vector<std::string> goods;
        FMDBsqlite::selectWithTillageMallCommodityMySQLCallback([&](const std::vector<CommodityModel>& rows) {
            for (const auto& row : rows) goods.push_back(kit::textOf(row.cid) + "/" + kit::textOf(row.goodid));
        });
        return goods;
    };
    const auto goodsBefore = storedGoods();
    ASSERT_EQ(goodsBefore.size(), 10u);
    EXPECT_EQ(goodsBefore[9], "c9/109");

    const kit::Json whole = page(3);
    // A copy of the whole three-block page with block i replaced.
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
        {"a status answer", [&] { service.on(kPage).reply({{"status", 0}, {"result", "busy"}}); }},
        {"an empty array", [&] { service.on(kPage).reply(kit::Json::array()); }},
        {"not JSON", [&] { service.on(kPage).replyRaw("<html>502</html>", "text/html"); }},
        {"the goods block missing", [&] { service.on(kPage).reply(kit::Json::array({whole[0], whole[1]})); }},
        {"goods data of the wrong type", [&] { service.on(kPage).reply(withBlock(2, {{"data", 5}})); }},
        {"banner data of the wrong type", [&] { service.on(kPage).reply(withBlock(0, {{"data", {{"imgurl", "x"}}}})); }},
        {"a title block that is no object", [&] { service.on(kPage).reply(withBlock(1, "title.jpg")); }},
        {"a failed request", [&] { service.on(kPage).replyStatus(500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        command("pull");
        // The overlay and the refresh header end even when an answer is rejected.
        EXPECT_FALSE(findView("Loading..."));
        EXPECT_FALSE(mall->coll->refreshHeader()->isRefreshing());
        EXPECT_EQ(mall->dataArray.size(), 10u);
        EXPECT_EQ(dogTiles().back(), true);
        EXPECT_THAT(mall->mallmodel.imgurl, ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
        EXPECT_EQ(storedGoods(), goodsBefore);
        EXPECT_THAT(storedBanner(), ElementsAre("b0.jpg", "b1.jpg", "b2.jpg"));
    }
    // One request for the first load plus one for each pull.
    EXPECT_EQ(service.requestsTo(kPage).size(), 1u + std::size(cases));

    // The copy is still whole when the network goes.
    command("network none");
    answerAlert("确定");
    EXPECT_EQ(mall->dataArray.size(), 10u);
    EXPECT_EQ(mall->mallmodel.imageTitle, "title.jpg");

    // A whole page with an empty title block still replaces everything.
    command("network wifi");
    // An empty title block still counts as a whole page: it clears the title and replaces the grid
    // and copy with two goods.
    kit::Json untitled = page(2);
    untitled[1]["data"] = kit::Json::array();
    service.on(kPage).reply(untitled);
    command("pull");
    EXPECT_EQ(mall->dataArray.size(), 2u);
    EXPECT_EQ(mall->mallmodel.imageTitle, "");
    EXPECT_EQ(storedGoods(), (std::vector<std::string>{"c0/100", "c1/101"}));
}

// A failing first load still ends the overlay and the refresh, leaving an empty grid.
TEST_F(TillageMall, FailedPageEndsTheOverlay) {
    service.on(kPage).replyStatus(500);
    open();
    EXPECT_TRUE(mall->dataArray.empty());
    EXPECT_FALSE(findView("Loading..."));
    EXPECT_FALSE(mall->coll->refreshHeader()->isRefreshing());
}

TEST_F(TillageMall, TenthTileOpensItsGoodsDetail) {
    service.on(kPage).reply(page(10));
    open();
    // The detail's cid is taken from the tile's goodid (109), not from its id "c9".
    command("row 9");
    auto detail = std::dynamic_pointer_cast<TillageDetailViewController>(visibleScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cid, "109");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
}

TEST_F(TillageMall, TileButtonOpensItsGoodsDetail) {
    service.on(kPage).reply(page(10));
    open();
    // An empty reply means the command found and tapped the second tile's button.
    EXPECT_EQ(command("tap buyBtn@0.1"), "");
    auto detail = std::dynamic_pointer_cast<TillageDetailViewController>(visibleScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cid, "101");
}

// Setting another handler on the shared reachability replaces the mall's. Losing the network then
// shows no alert and keeps the grid, while a pull still sends a second request.
TEST_F(TillageMall, AnotherScreensHandlerStopsNetworkReloads) {
    service.on(kPage).reply(page(2));
    open();
    kit::net::Reachability::shared().setStatusHandler([](kit::net::ReachabilityStatus) {});
    command("network none");
    EXPECT_FALSE(alert());
    EXPECT_EQ(mall->dataArray.size(), 2u);
    command("pull");
    EXPECT_EQ(service.requestsTo(kPage).size(), 2u);
}

}  // namespace
