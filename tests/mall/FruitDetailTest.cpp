// The fruit goods detail: the purchase checks, what the page shows of the goods, and the detail
// images' row.
#include "MallFixture.h"

#include "kit/ui/NavigationController.h"
#include "mall/FruitDetailViewController.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <optional>

using testing::ElementsAre;

namespace malltest {
namespace {

// Each row's fields are given to fruitGoods, the resulting goods go through fromGoodsDetail, and
// fruitRefusal judges that model, so parsing and rule order are tested together. The rules apply
// in order: canbuy, then userbuy, then groupbuy or levelbuy, then total, then istime with timebuy.
// The first one that fails gives the message. For example, canbuy "1" passes, so userbuy 0 gives
// the limit message. A null canbuy or userbuy refuses, but null groupbuy, levelbuy and total do
// not. Total "00" passes while "0" and 0 refuse.
TEST(FruitPurchaseChecks, FirstFailingRuleWins) {
    // A refusal of nullopt means the goods may be bought. Fields not listed here keep fruitGoods'
    // defaults.
    struct Case {
        kit::Json fields;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {kit::Json::object(), std::nullopt},
        {{{"canbuy", 0}, {"total", "0"}}, "商品已下架"},
        {{{"canbuy", nullptr}}, "商品已下架"},
        {{{"canbuy", "2"}}, "商品已下架"},
        {{{"canbuy", "1"}, {"userbuy", 0}, {"groupbuy", "0"}}, "您已超出购买上限"},
        {{{"userbuy", nullptr}, {"total", "0"}}, "您已超出购买上限"},
        {{{"groupbuy", "0"}, {"total", "0"}}, "您不能购买此商品，请联系客服"},
        {{{"levelbuy", 0}}, "您不能购买此商品，请联系客服"},
        {{{"total", "0"}, {"istime", "1"}, {"timebuy", "1"}}, "库存不足，无法购买"},
        {{{"total", 0}}, "库存不足，无法购买"},
        {{{"total", "00"}}, std::nullopt},
        {{{"istime", "1"}, {"timebuy", "1"}}, "限时购活动已经结束，请下次再来"},
        {{{"istime", "1"}, {"timebuy", "0"}}, std::nullopt},
        {{{"istime", "0"}, {"timebuy", "1"}}, std::nullopt},
        {{{"groupbuy", nullptr}, {"levelbuy", nullptr}, {"total", nullptr}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The dumped fields name the failing row in the test output.
        SCOPED_TRACE(c.fields.dump());
        kit::Json goods = fruitGoods(c.fields);
        EXPECT_EQ(fruitRefusal(FruitCommodityDetailModel::fromGoodsDetail(goods)), c.refusal);
    }
}

// Each open builds a fresh stack: a blank root screen with the detail screen pushed on top. A
// refused goods can therefore be seen to pop back to that root.
class FruitDetail : public MallFixture {
protected:
    // The detail reply is registered before the push, because the screen's request is answered
    // while pumpUntilIdle runs. Settle then lets the answer fill the page and lay it out. Calling
    // open again replaces nav and detail.
    void open(const kit::Json& answer) {
        service.on(kDetail).reply(answer);
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        detail = std::make_shared<FruitDetailViewController>();
        detail->cid = "107";
        nav->pushViewController(detail, false);
        pumpUntilIdle();
        settle();
    }
    // The row height comes from asking the controller itself as the table's delegate, not from the
    // laid-out table.
    double rowHeight() { return detail->heightForRowAtIndexPath(*detail->myTV, {0, 0}); }
    std::vector<kit::ui::Rect> imageFrames() {
        // The result is empty when row 0 has no FruitDetailViewCell. layoutIfNeeded makes the
        // frames follow the images loaded so far.
        auto cell = std::dynamic_pointer_cast<FruitDetailViewCell>(detail->myTV->cellForRowAtIndexPath({0, 0}));
        std::vector<kit::ui::Rect> frames;
        if (!cell) return frames;
        cell->layoutIfNeeded();
        for (const auto& view : cell->imageViews()) frames.push_back(view->frame());
        return frames;
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<FruitDetailViewController> detail;
};

TEST_F(FruitDetail, ShowsTheGoodsOfTheStoredUser) {
    open(detailAnswer(fruitGoods()));
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "107");
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("openid"), "oid-1");
    // The openid sent with the request is also kept on the screen.
    EXPECT_EQ(detail->openid, "oid-1");
    EXPECT_EQ(detail->title, "赣南脐橙");
    EXPECT_FALSE(alert());
    const auto& block = *detail->headerView->itemDV;
    EXPECT_EQ(block.nameLabel->text, "赣南脐橙");
    EXPECT_EQ(block.priceLabel->text, "39.90");
    EXPECT_EQ(block.didexchangeLabel->text, "已销售56件");
    EXPECT_EQ(block.canexchangeLabel->text, "可使用水果币2个兑换");
    EXPECT_EQ(block.canexchangeseedLabel->text, "可使用种子币3个兑换");
    EXPECT_EQ(block.numberTF->text, "1");
    // The banner shows exactly the goods' thumb.
    EXPECT_THAT(detail->headerView->cycleScrollview->images(), ElementsAre("thumb.jpg"));
    // The buy bar shares the screen's model object rather than holding one of its own.
    EXPECT_EQ(detail->buyview->model, detail->detailModel);
    ASSERT_EQ(detail->dataArr.size(), 1u);
    EXPECT_THAT(screenText(), testing::HasSubstr("nav \"赣南脐橙\""));
}

// The refusal alert appears after the answer has filled the page. Answering it pops the detail
// screen, leaving only the blank root.
TEST_F(FruitDetail, ARefusedGoodsSaysWhyAndItsButtonCloses) {
    open(detailAnswer(fruitGoods({{"canbuy", 0}, {"total", "0"}})));
    EXPECT_EQ(alertMessage(), "商品已下架");
    EXPECT_EQ(detail->title, "赣南脐橙");  // the page is filled underneath
    answerAlert("确定");
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(FruitDetail, AnAnswerWithoutGoodsOrThumbLeavesThePageEmpty) {
    kit::Json noThumb = fruitGoods();
    noThumb.erase("thumb");
    // The four answers are a result without goods, goods as a string, goods without a thumb, and a
    // bare array. None gives a model, rows or an alert.
    for (const kit::Json& answer : {kit::Json{{"result", "none"}}, detailAnswer("goods"), detailAnswer(noThumb),
                                    kit::Json::array()}) {
        SCOPED_TRACE(answer.dump());
        open(answer);
        EXPECT_FALSE(detail->detailModel);
        EXPECT_TRUE(detail->dataArr.empty());
        EXPECT_FALSE(alert());
        EXPECT_EQ(detail->myTV->numberOfRowsInSection(0), 0);
    }
}

// The row is 375 wide, so each image is scaled to width 375. The heights are 1500/2 = 750, 750/2 =
// 375 and 375/2 = 187.5. The loads finish in the order d3, d1, d2. The frames still stack d1, d2,
// d3, at y 0, 750 and 1125.
TEST_F(FruitDetail, DetailImagesStackInListOrderWhateverOrderTheyLoadIn) {
    kit::ui::Image::registerSize("d1.jpg", {750, 1500});
    kit::ui::Image::registerSize("d2.jpg", {750, 750});
    kit::ui::Image::registerSize("d3.jpg", {750, 375});
    open(detailAnswer(fruitGoods({{"images", {"d1.jpg", "d2.jpg", "d3.jpg"}}})));
    screenText();  // the row is laid out and its images asked for
    EXPECT_EQ(rowHeight(), 0);  // nothing has loaded yet

    finishLoad("d3.jpg", true);
    finishLoad("d1.jpg", true);
    // Only d1 and d3 have loaded so far: 750 + 187.5 = 937.5.
    EXPECT_EQ(rowHeight(), 750 + 187.5);
    finishLoad("d2.jpg", true);
    EXPECT_EQ(rowHeight(), 1312.5);
    EXPECT_EQ(detail->myTV->rectForRowAtIndexPath({0, 0}).size.height, 1312.5);
    const auto frames = imageFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (kit::ui::Rect{0, 0, 375, 750}));
    EXPECT_EQ(frames[1], (kit::ui::Rect{0, 750, 375, 375}));
    EXPECT_EQ(frames[2], (kit::ui::Rect{0, 1125, 375, 187.5}));

    // Reloads keep one set of image views in the cell.
    auto cell = detail->myTV->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // This counts the image subviews of the cell's content view. A reload must reuse both the cell
    // and its views rather than add a second set.
    const auto imageViews = [&] {
        const auto& views = cell->contentView()->subviews();
        return std::count_if(views.begin(), views.end(),
                             [](const auto& v) { return std::dynamic_pointer_cast<kit::ui::ImageView>(v) != nullptr; });
    };
    const auto before = imageViews();
    detail->myTV->reloadData();
    screenText();
    ASSERT_EQ(detail->myTV->cellForRowAtIndexPath({0, 0}), cell);
    EXPECT_EQ(imageViews(), before);
    EXPECT_EQ(imageFrames().size(), 3u);
}

// A failed load and an image of width 0 each add no height. Only d1 counts, scaled to 375 × 375.
// It therefore sits at y 0 even though it is third in the list.
TEST_F(FruitDetail, AFailedOrWidthlessImageCountsNothing) {
    kit::ui::Image::registerSize("d1.jpg", {750, 750});
    kit::ui::Image::registerSize("flat.jpg", {0, 300});
    open(detailAnswer(fruitGoods({{"images", {"broken.jpg", "flat.jpg", "d1.jpg"}}})));
    screenText();
    finishLoad("broken.jpg", false);
    finishLoad("flat.jpg", true);
    finishLoad("d1.jpg", true);
    EXPECT_EQ(rowHeight(), 375);
    const auto frames = imageFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2], (kit::ui::Rect{0, 0, 375, 375}));
}

}  // namespace
}  // namespace malltest
