/*
 * Tests how ShowItemCell::setCommodity shows a CommodityModel: the buy button title, the name and
 * price labels, and the picture. The fixture replaces the shared ImageLoader's fetch with one that
 * posts its answer on the main run loop. Nothing therefore loads until runPending runs that loop,
 * and only one listed address succeeds. The placeholder image stays up until a load succeeds.
 */
#include "common/ShowItemCell.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ImageLoader.h"

#include <gtest/gtest.h>

namespace {

// Image loads answered by the test: every address fails except those listed as loadable.
class ShowItemCellTest : public ::testing::Test {
protected:
    // The run loop and image cache are reset before each test, so no pending load or cached image
    // from an earlier test reaches this one.
    ShowItemCellTest() {
        kit::RunLoop::main().reset();
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([](const std::string& address, std::function<void(bool)> done) {
            kit::RunLoop::main().post([address, done] { done(address == "http://img/ok.png"); });
        });
    }
    // Teardown clears the fetch, cache and run loop, so the shared loader and run loop carry
    // nothing into the next test.
    ~ShowItemCellTest() override {
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
        kit::RunLoop::main().reset();
    }

    std::shared_ptr<ShowItemCell> cell = std::make_shared<ShowItemCell>();
};

TEST_F(ShowItemCellTest, ButtonTitleByDog) {
    struct Case {
        kit::Json dog;
        const char* title;
    };
    // Only the exact lowercase "dog" gives the purchase title. "Dog", empty text and null all give
    // the other title, so the match is case-sensitive.
    const Case cases[] = {
        {"dog", "立即购买"},
        {"Dog", "立即认耕"},
        {"", "立即认耕"},
        {nullptr, "立即认耕"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dog.dump());
        CommodityModel model;
        model.dog = c.dog;
        cell->setCommodity(model);
        EXPECT_EQ(cell->buyBtn->titleForState(kit::ui::ControlState::Normal), c.title);
    }
}

TEST_F(ShowItemCellTest, ShowsNameAndPriceAsTheyStand) {
    CommodityModel model;
    model.name = "赣南脐橙";
    model.pricenow = 12.5;
    model.cid = "7";
    cell->setCommodity(model);
    EXPECT_EQ(cell->nameLabel->text, "赣南脐橙");
    // The price is shown as the number reads, 12.5, with no fixed two decimals.
    EXPECT_EQ(cell->priceLabel->text, "12.5");
    EXPECT_EQ(cell->commodity().cid, "7");
}

TEST_F(ShowItemCellTest, PlaceholderUntilThePictureLoadsAndForGoodWhenItCannot) {
    struct Case {
        kit::Json img;
        std::string shown;
    };
    const Case cases[] = {
        {"http://img/ok.png", "http://img/ok.png"},
        {"http://img/missing.png", "placeholder"},
        {nullptr, "placeholder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.img.dump());
        CommodityModel model;
        model.img = c.img;
        cell->setCommodity(model);
        // The placeholder shows at once, even for a picture that will load, because the fetch
        // answers only when the run loop runs.
        EXPECT_EQ(cell->commodityImage->image.name, "placeholder");
        kit::RunLoop::main().runPending();
        // A failing or null address keeps the placeholder even after the loop has run.
        EXPECT_EQ(cell->commodityImage->image.name, c.shown);
    }
}

}  // namespace
