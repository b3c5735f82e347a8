// The tillage goods detail: the purchase rules for seedlings, dogs, the chosen quantity and the
// detail images.
#include "farm/TillageDetailViewController.h"
#include "farm/TillageOrderViewController.h"
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

// Matched by do/p/op against the requests the detail screen sends.
const support::Route kDetail{.do_ = "shop", .p = "app_detail"};
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};

// A seedling that passes every purchase rule: the first case below, with no changes, expects no
// refusal. Given fields replace the defaults key by key.
kit::Json buyable(kit::Json fields = kit::Json::object()) {
    kit::Json goods = {{"id", "c5"},      {"title", "苹果树苗"}, {"marketprice", "100.00"}, {"pcate", "220"},
                       {"canbuy", 1},     {"userbuy", 1},        {"canrg", 10},             {"groupbuy", "1"},
                       {"levelbuy", "1"}, {"total", "-1"},       {"istime", "0"},           {"timebuy", "0"},
                       {"maxbuy", "5"},   {"rgmax", "20"},       {"deduct1", "2"}};
    goods.update(fields);
    return goods;
}

// Each case breaks one or more rules, and the expected text belongs to the earliest failing one.
// For example, canrg 0 with total "0" yields the allowance refusal, not the stock refusal, so
// canrg is tested before stock. total "0" with an ended timed sale yields the stock refusal, so
// stock comes before the time check.
TEST(TillageEligibility, FirstFailingRuleWins) {
    struct Case {
        kit::Json fields;
        std::optional<std::string> refusal;
    };
    // String and number forms both count: canbuy "1" passes like 1, total -1 like "-1". Null
    // groupbuy, levelbuy and total refuse nothing, while a null canbuy or canrg refuses.
    const Case cases[] = {
        {kit::Json::object(), std::nullopt},
        {{{"canbuy", 0}, {"userbuy", 0}, {"total", "0"}}, "商品已下架"},
        {{{"canbuy", nullptr}}, "商品已下架"},
        {{{"canbuy", "1"}, {"userbuy", 0}, {"groupbuy", "0"}}, "您已超出购买上限"},
        {{{"canrg", 0}, {"total", "0"}}, "您已超出购买上限"},
        {{{"groupbuy", "0"}, {"total", "0"}}, "您不能购买此商品，请联系客服"},
        {{{"levelbuy", 0}}, "您不能购买此商品，请联系客服"},
        {{{"total", "0"}, {"istime", "1"}, {"timebuy", "1"}}, "库存不足，无法购买"},
        {{{"total", 0}}, "库存不足，无法购买"},
        {{{"canrg", -2}}, "您已超出购买上限"},
        {{{"canrg", nullptr}}, "您已超出购买上限"},
        {{{"total", "-2"}}, "库存不足，无法购买"},
        {{{"total", -1}}, std::nullopt},
        {{{"maxbuy", "-2"}}, std::nullopt},
        {{{"istime", "1"}, {"timebuy", "1"}}, "限时购活动已经结束，请下次再来"},
        {{{"istime", "1"}, {"timebuy", "0"}}, std::nullopt},
        {{{"groupbuy", nullptr}, {"levelbuy", nullptr}, {"total", nullptr}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        const auto model = TillageCommodityDetailModel::fromDetail({{"goods", buyable(c.fields)}});
        // nullopt means the goods may be bought.
        EXPECT_EQ(tillageRefusal(*model), c.refusal);
    }
}

// Each test starts with a stored user whose openid is "oid-1". Image fetches are queued in loads
// rather than run, so a test chooses when and in what order they finish.
class TillageDetail : public support::ScreenHarness {
protected:
    TillageDetail() {
        UserModel user;
        user.openid = "oid-1";
        user.store();
        kit::ui::ImageLoader::shared().setFetch([this](const std::string& address, std::function<void(bool)> done) {
            loads.emplace_back(address, std::move(done));
        });
    }
    // The fetch captures this, so it is cleared before the fixture goes away and the shared loader
    // is left without a dangling capture.
    ~TillageDetail() override { kit::ui::ImageLoader::shared().setFetch({}); }

    // The tab's root with the detail of `goods` pushed over it.
    void open(const kit::Json& goods) {
        // Registered before the push, so the detail's first request is answered with these goods.
        service.on(kDetail).reply({{"result", {{"goods", goods}, {"seeddays", 90}}}});
        // A plain root under the detail, so a refusal or a pop leaves exactly one controller on
        // the stack.
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        detail = std::make_shared<TillageDetailViewController>();
        // Sent as the request's "id" field, as AsksForTheGoodsWithTheStoredUser checks.
        detail->cid = "c5";
        nav->pushViewController(detail, false);
        // First lets the detail request complete, then lets the screen apply the answer and show
        // any refusal alert.
        pumpUntilIdle();
        settle();
    }
    // Null whenever the top screen is not an order confirmation, which is how the tests tell that
    // no confirmation opened.
    std::shared_ptr<TillageOrderViewController> confirmation() {
        return std::dynamic_pointer_cast<TillageOrderViewController>(nav->topViewController());
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<TillageDetailViewController> detail;
    // One entry per fetch in request order: the address and the callback that finishes that load.
    std::vector<std::pair<std::string, std::function<void(bool)>>> loads;
};

TEST_F(TillageDetail, AsksForTheGoodsWithTheStoredUser) {
    open(buyable());
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "c5");
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("openid"), "oid-1");
    EXPECT_EQ(detail->title, "苹果树苗");
    EXPECT_EQ(detail->headerView->itemDV->dayLabel->text, "90天");
    EXPECT_EQ(detail->buyview->oderBtn->currentTitle(), "立即认耕");
}

TEST_F(TillageDetail, RefusedSeedlingLeavesWithItsAlert) {
    open(buyable({{"total", "0"}}));
    EXPECT_EQ(alertMessage(), "库存不足，无法购买");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// After coming back from the first confirmation the field still reads 1, so two plus taps make the
// second order's count 3.
TEST_F(TillageDetail, SeedlingBoughtWithTheLastPostedQuantity) {
    open(buyable());
    tap("oderBtn");
    ASSERT_TRUE(confirmation());
    EXPECT_EQ(confirmation()->count, 1);
    EXPECT_EQ(confirmation()->pcate, "220");
    EXPECT_EQ(confirmation()->openid, "oid-1");
    EXPECT_EQ(confirmation()->model, detail->detailModel);

    command("back");
    tap("addBtn");
    tap("addBtn");
    tap("oderBtn");
    EXPECT_EQ(confirmation()->count, 3);
}

// Each bound of the seedling record below 1 refuses the goods; otherwise every step and the order
// stay within 1 … the least bound (maxbuy below 1 sets none).
TEST_F(TillageDetail, QuantityStaysWithinTheBounds) {
    // most 0 marks a refused record.
    struct Case {
        const char* field;
        kit::Json value;
        int most;             // the largest quantity; 0: refused
        const char* refusal;  // the alert of a refused seedling
    };
    // With maxbuy "-2" or "0" there is no per-order limit, so the default canrg 10 is the least
    // bound and most is 10.
    const Case cases[] = {
        {"canrg", -2, 0, "您已超出购买上限"},     {"canrg", 0, 0, "您已超出购买上限"},
        {"canrg", 1, 1, nullptr},                 {"canrg", 3, 3, nullptr},
        {"maxbuy", "-2", 10, nullptr},            {"maxbuy", "0", 10, nullptr},
        {"maxbuy", "1", 1, nullptr},              {"maxbuy", "3", 3, nullptr},
        {"total", "-2", 0, "库存不足，无法购买"}, {"total", "0", 0, "库存不足，无法购买"},
        {"total", "1", 1, nullptr},               {"total", "3", 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        // Drops the requests recorded by the previous case, so the preview checks count only this
        // one.
        service.clear();
        open(buyable({{c.field, c.value}}));
        auto& block = *detail->headerView->itemDV;
        if (c.refusal) {
            EXPECT_EQ(alertMessage(), c.refusal);
            answerAlert("确定");
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            EXPECT_TRUE(service.requestsTo(kPreview).empty());
            continue;
        }
        EXPECT_FALSE(alert());
        std::vector<std::string> alerts;
        const auto step = [&](const char* button) {
            tap(button);
            if (alert()) {
                alerts.push_back(alertMessage());
                answerAlert("确定");
            }
        };
        // From 1, most - 1 taps reach the bound and the two extra taps each alert without moving.
        // With most 3, four taps give 2, 3, 3, 3 and two alerts; with most 1, both taps alert.
        for (int i = 0; i < c.most + 1; ++i) step("addBtn");  // the last two taps stop at the bound
        EXPECT_EQ(block.numberTF->text, std::to_string(c.most));
        EXPECT_EQ(alerts, std::vector<std::string>(2, "您最多可购买" + std::to_string(c.most) + "件"));
        // most - 1 minus taps return to 1 without an alert.
        for (int i = 1; i < c.most; ++i) step("dicBtn");
        EXPECT_EQ(block.numberTF->text, "1");
        // From 1, a ten-fold step gives 10 or stops at the bound: most 3 gives 3, and most 10
        // gives exactly 10.
        step("tenBtn");
        const int tenfold = std::min(10, c.most);
        EXPECT_EQ(block.number, tenfold);
        EXPECT_EQ(block.numberTF->text, std::to_string(tenfold));

        tap("oderBtn");
        ASSERT_TRUE(confirmation());
        EXPECT_EQ(confirmation()->count, tenfold);
        ASSERT_EQ(service.requestsTo(kPreview).size(), 1u);
        // The preview request carries the chosen quantity in its "total" field.
        EXPECT_EQ(service.requestsTo(kPreview)[0].field("total"), std::to_string(tenfold));
    }
}

// The detail adds exactly one quantity observer and removes it once it is destroyed. The final
// post must then reach no destroyed controller.
TEST_F(TillageDetail, StopsObservingWhenDestroyed) {
    auto& center = kit::NotificationCenter::defaultCenter();
    const auto before = center.observerCount("tillagenumberofbuy");
    open(buyable());
    EXPECT_EQ(center.observerCount("tillagenumberofbuy"), before + 1);
    nav->popViewController(false);
    detail.reset();
    settle();
    EXPECT_EQ(center.observerCount("tillagenumberofbuy"), before);
    center.post("tillagenumberofbuy", {{"text", "2"}});
}

// canbuy 0 and total "0" would refuse a seedling, but a dog opens with no alert. Its order passes
// only the dog model, and the count is 2 after one plus tap.
TEST_F(TillageDetail, DogGoodsAreNotTestedAndHideSeedlingLabels) {
    open(buyable({{"pcate", "244"}, {"id", "1449"}, {"canbuy", 0}, {"total", "0"}}));
    EXPECT_FALSE(alert());
    EXPECT_EQ(detail->buyview->oderBtn->currentTitle(), "立即购买");
    EXPECT_TRUE(detail->headerView->itemDV->dayLabel->hidden);
    tap("addBtn");
    tap("oderBtn");
    ASSERT_TRUE(confirmation());
    EXPECT_EQ(confirmation()->dogmodel, detail->dogModel);
    EXPECT_FALSE(confirmation()->model);
    EXPECT_EQ(confirmation()->count, 2);
}

// pcate 230 is neither a seedling nor a dog: the table has no rows and the order button opens
// nothing.
TEST_F(TillageDetail, UnknownCategoryOpensNoConfirmation) {
    open(buyable({{"pcate", "230"}}));
    EXPECT_EQ(detail->myTV->numberOfRowsInSection(0), 0);
    EXPECT_EQ(detail->buyview->oderBtn->currentTitle(), "立即认耕");
    tap("oderBtn");
    EXPECT_EQ(nav->topViewController(), detail);
}

// Each image is scaled to the cell width of 375. d0 (375×100) keeps a height of 100, and d1
// (750×500) halves to 250, so the row is 350 high. The frames are stacked in list order even
// though d1 finishes loading first.
TEST_F(TillageDetail, DetailImagesStandInListOrderWhateverOrderTheyLoad) {
    kit::ui::Image::registerSize("d0.jpg", {375, 100});
    kit::ui::Image::registerSize("d1.jpg", {750, 500});
    open(buyable({{"images", {"d0.jpg", "d1.jpg"}}}));
    // Asking for the visible cell is what starts the two image fetches.
    ASSERT_TRUE(detail->myTV->cellForRowAtIndexPath({0, 0}));  // the row on show asks for its images
    std::vector<std::function<void(bool)>> pending;
    for (auto& [address, done] : loads)
        if (address == "d0.jpg" || address == "d1.jpg") pending.push_back(done);
    ASSERT_EQ(pending.size(), 2u);
    pending[1](true);  // the second image arrives first
    settle();
    pending[0](true);
    settle();

    EXPECT_EQ(detail->heightForRowAtIndexPath(*detail->myTV, {0, 0}), 350);
    auto cell = detail->myTV->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    std::vector<kit::ui::Rect> frames;
    for (const auto& view : cell->contentView()->subviews())
        if (auto image = std::dynamic_pointer_cast<kit::ui::ImageView>(view); image && !image->imageURL().empty())
            frames.push_back(image->frame());
    EXPECT_THAT(frames, testing::ElementsAre(kit::ui::Rect{0, 0, 375, 100}, kit::ui::Rect{0, 100, 375, 250}));
    // The registered sizes are global, so they are cleared for the tests that follow.
    kit::ui::Image::clearRegisteredSizes();
}

}  // namespace
