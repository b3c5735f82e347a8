// The area picker over its dimmed cover, driven as a person drives it, on a small hand-made data
// file: a province of three cities (one without districts), a single-city province, a province
// of two cities and a province without cities.
#include "AreaDataFile.h"
#include "order/AreaPickerViewController.h"
#include "order/ChooseLocationCover.h"
#include "order/ChooseLocationView.h"
#include "support/ScreenHarness.h"

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using area_test::Places;

// Row numbers used by the tests index into this order: at the first level row 0 is 甲省, 1 is 乙市, 2
// is 丙省 and 3 is 丁省; within 甲省, row 2 is 空市, which has no districts.
const Places kPlaces = {
    {"甲省", {{"甲一市", {"甲一区", "甲二区"}}, {"甲二市", {"甲三区", "甲四区", "甲五区"}}, {"空市", {}}}},
    {"乙市", {{"乙市", {"乙一区", "乙二区"}}}},
    {"丙省", {{"丙一市", {"丙一区"}}, {"丙二市", {"丙二区"}}}},
    {"丁省", {}},
};

class AreaPicker : public support::ScreenHarness {
protected:
    // `areas` is declared before `dataFile`, so the file is written and MIVO_RESOURCES set before
    // the path is copied; a test can delete `dataFile` before `open()` runs.
    AreaPicker() : areas(home / "resources", kPlaces), dataFile(areas.path) {}

    // The trial screen presented over a plain root, and its picker opened.
    void open() {
        auto root = std::make_shared<kit::ui::ViewController>();
        window = showRoot(root);
        // Presented without animation, then `settle()`, so the navigation stack is on screen
        // before `topScreen()` is read.
        root->presentViewController(AreaPickerViewController::inClosableStack(), false);
        settle();
        auto stack = std::dynamic_pointer_cast<kit::ui::NavigationController>(topScreen());
        ASSERT_TRUE(stack);
        host = std::dynamic_pointer_cast<AreaPickerViewController>(stack->topViewController());
        ASSERT_TRUE(host);
        // The host creates its cover only on this tap, which is why `areaCover` is checked right
        // after it.
        tap("chooseAddressBtn");
        ASSERT_TRUE(host->areaCover);
        picker = host->areaCover->chooseLocationView();
        // Notes when the finish runs and whether the picker had hidden by then.
        picker->chooseFinish = [this, finish = picker->chooseFinish] {
            finishes.push_back(picker->hidden);
            finish();
        };
    }

    std::vector<std::string> tabs() const {
        std::vector<std::string> titles;
        for (const auto& tab : picker->topTabbarItems) titles.push_back(tab->currentTitle());
        return titles;
    }
    // The names in the rows of a level.
    std::vector<std::string> rows(std::size_t level) const {
        // Level 0 comes from the `dataSouce()` call and level 1 from `dataSouce1`; every other
        // level maps to `dataSouce2`. The row count check makes each call also verify that the
        // table agrees with its model.
        const auto& entries = level == 0 ? picker->dataSouce() : level == 1 ? picker->dataSouce1 : picker->dataSouce2;
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.addressItem->name);
        // `.at` throws when the level has no table, e.g. asking for level 2 after a single-city
        // province.
        EXPECT_EQ(picker->tableViews.at(level)->numberOfRowsInSection(0), static_cast<int>(names.size()));
        return names;
    }
    // The chosen row of each level, -1 for none.
    std::vector<int> chosen() const {
        std::vector<int> out;
        for (const auto& table : picker->tableViews) {
            const auto path = table->indexPathForSelectedRow();
            // `indexPathForSelectedRow` is empty when nothing is chosen, which gives -1 here.
            out.push_back(path ? path->row : -1);
        }
        return out;
    }
    // Offset divided by 375 with integer truncation; an offset of 750 gives page 2.
    int page() const { return static_cast<int>(picker->contentView.lock()->contentOffset().x / 375); }
    void row(int n) { command("row " + std::to_string(n)); }
    void tapTab(std::size_t level) {
        ASSERT_TRUE(kit::ui::tap(*picker->topTabbarItems.at(level)));
        settle();
    }
    bool coverShown() const { return !host->areaCover->cover()->hidden; }
    // A full choice, waited out: 甲省, 甲一市, 甲二区.
    void chooseFully() {
        // Rows 0, 0 and 1 give 甲省, 甲一市 and 甲二区; the half second lets the delayed finish run before
        // the test goes on.
        row(0);
        row(0);
        row(1);
        advance(0.5);
        settle();
    }

    area_test::AreaDataFile areas;
    std::filesystem::path dataFile;
    std::shared_ptr<kit::ui::Window> window;
    std::shared_ptr<AreaPickerViewController> host;
    std::shared_ptr<ChooseLocationView> picker;
    std::vector<bool> finishes;  // for each finish: whether the picker had hidden
};

TEST_F(AreaPicker, ProvinceCityDistrictGiveTheTextTabsAndNames) {
    open();
    EXPECT_THAT(tabs(), ElementsAre("请选择"));
    EXPECT_THAT(rows(0), ElementsAre("甲省", "乙市", "丙省", "丁省"));

    row(0);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "请选择"));
    EXPECT_THAT(rows(1), ElementsAre("甲一市", "甲二市", "空市"));
    EXPECT_EQ(page(), 1);
    row(1);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲二市", "请选择"));
    EXPECT_THAT(rows(2), ElementsAre("甲三区", "甲四区", "甲五区"));
    EXPECT_EQ(page(), 2);
    row(2);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲二市", "甲五区"));
    // Each name is followed by a space, hence the trailing space after the district.
    EXPECT_EQ(picker->address, "甲省 甲二市 甲五区 ");
    EXPECT_EQ(picker->addressNames, (AddressNames{"甲省", "甲二市", "甲五区"}));
    EXPECT_THAT(chosen(), ElementsAre(0, 1, 2));
    const std::string shown = screenText();
    // The chosen district row shows a `selectFlag` image under its label.
    EXPECT_NE(shown.find("row 0.2 [selected]\n      label addressLabel \"甲五区\"\n      image selectFlag"),
              std::string::npos)
        << shown;

    // Half a second later on the clock: hidden, then the finish; the trial screen shows the line.
    advance(0.49);
    EXPECT_FALSE(picker->hidden);
    EXPECT_THAT(finishes, IsEmpty());
    // 0.49 plus 0.01 reaches the half second; the finish runs once, and `true` shows the picker
    // was hidden before it ran.
    advance(0.01);
    EXPECT_THAT(finishes, ElementsAre(true));
    settle();
    EXPECT_FALSE(coverShown());
    EXPECT_EQ(host->addressLabel->text, "甲省 甲二市 甲五区 ");
    EXPECT_EQ(host->namesLabel->text, "甲省 / 甲二市 / 甲五区");
    // The form, scaled down while the cover shows, is back to its normal size.
    EXPECT_EQ(host->view()->transform, kit::ui::Transform::identity());
}

TEST_F(AreaPicker, ASingleCityProvinceListsItsDistrictsAtOnceAndKeepsItsCity) {
    open();
    // Choosing 乙市 skips the city level: its districts show on the second page at once.
    row(1);
    EXPECT_THAT(tabs(), ElementsAre("乙市", "请选择"));
    EXPECT_THAT(rows(1), ElementsAre("乙一区", "乙二区"));
    row(1);
    EXPECT_THAT(tabs(), ElementsAre("乙市", "乙二区"));
    EXPECT_EQ(picker->tableViews.size(), 2u);
    EXPECT_EQ(picker->address, "乙市 乙二区 ");
    // `addressNames` repeats the one city in the city slot, while `address` holds only two parts.
    EXPECT_EQ(picker->addressNames, (AddressNames{"乙市", "乙市", "乙二区"}));
    advance(0.5);
    EXPECT_THAT(finishes, ElementsAre(true));
}

TEST_F(AreaPicker, AnotherCityThroughItsTabReplacesTheDistrictLevelButNotTheChoice) {
    open();
    chooseFully();
    // Opening again shows the levels of the last choice.
    tap("chooseAddressBtn");
    EXPECT_TRUE(coverShown());
    EXPECT_FALSE(picker->hidden);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲一市", "甲二区"));
    EXPECT_EQ(page(), 2);
    EXPECT_THAT(chosen(), ElementsAre(0, 0, 1));

    // Tapping the city tab goes back a level; choosing another city there clears the district
    // choice (-1) but not the last full choice.
    tapTab(1);
    EXPECT_EQ(page(), 1);
    row(1);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲二市", "请选择"));
    EXPECT_EQ(picker->tableViews.size(), 3u);
    EXPECT_THAT(rows(2), ElementsAre("甲三区", "甲四区", "甲五区"));
    EXPECT_THAT(chosen(), ElementsAre(0, 1, -1));

    // Closed without a final choice: the line and the names are still those of the last one.
    EXPECT_EQ(picker->address, "甲省 甲一市 甲二区 ");
    // Closing without a new district keeps the labels at the previous full choice.
    tap("cover");
    EXPECT_FALSE(coverShown());
    EXPECT_EQ(host->addressLabel->text, "甲省 甲一市 甲二区 ");
    EXPECT_EQ(host->namesLabel->text, "甲省 / 甲一市 / 甲二区");
}

TEST_F(AreaPicker, AnotherProvinceAfterAFullChoiceLeavesTwoLevels) {
    open();
    chooseFully();
    tap("chooseAddressBtn");
    tapTab(0);
    row(2);
    EXPECT_THAT(tabs(), ElementsAre("丙省", "请选择"));
    EXPECT_EQ(picker->tableViews.size(), 2u);
    EXPECT_THAT(rows(1), ElementsAre("丙一市", "丙二市"));
    EXPECT_EQ(page(), 1);
    // Two levels give two pages, so the scrollable width shrinks to 2 × 375.
    EXPECT_EQ(picker->contentView.lock()->contentSize.width, 2 * 375);
    row(0);
    row(0);
    EXPECT_EQ(picker->address, "丙省 丙一市 丙一区 ");
}

TEST_F(AreaPicker, TheRowAlreadyChosenKeepsTheLevelsBelowIt) {
    open();
    chooseFully();
    tap("chooseAddressBtn");
    // Drops the finish that `chooseFully` recorded, so `IsEmpty` below counts only what happens
    // after reopening.
    finishes.clear();

    tapTab(0);
    row(0);  // 甲省 again
    EXPECT_EQ(page(), 1);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲一市", "甲二区"));
    EXPECT_THAT(chosen(), ElementsAre(0, 0, 1));
    row(0);  // 甲一市 again
    EXPECT_EQ(page(), 2);
    EXPECT_THAT(tabs(), ElementsAre("甲省", "甲一市", "甲二区"));
    EXPECT_THAT(chosen(), ElementsAre(0, 0, 1));
    EXPECT_EQ(picker->tableViews.size(), 3u);
    EXPECT_EQ(picker->topTabbarItems.size(), 3u);
    // Choosing a row that is already chosen neither rebuilds the lower levels nor finishes; only a
    // district row finishes.
    EXPECT_THAT(finishes, IsEmpty());

    row(1);  // 甲二区 again: a final choice again
    advance(0.5);
    EXPECT_THAT(finishes, ElementsAre(true));
    EXPECT_EQ(picker->address, "甲省 甲一市 甲二区 ");
    EXPECT_EQ(picker->tableViews.size(), 3u);
}

TEST_F(AreaPicker, TabTapsMoveBetweenLevelsAndChangeNothing) {
    open();
    chooseFully();
    tap("chooseAddressBtn");
    // An order that is not monotonic checks both forward and backward jumps between tabs.
    for (std::size_t level : {0u, 2u, 1u}) {
        SCOPED_TRACE(level);
        tapTab(level);
        EXPECT_EQ(page(), static_cast<int>(level));
        const auto underline = picker->underLine.lock();
        // The underline takes the tapped tab's left edge and width.
        EXPECT_EQ(underline->left(), picker->topTabbarItems[level]->left());
        EXPECT_EQ(underline->width(), picker->topTabbarItems[level]->width());
        EXPECT_THAT(chosen(), ElementsAre(0, 0, 1));
        EXPECT_THAT(tabs(), ElementsAre("甲省", "甲一市", "甲二区"));
        EXPECT_EQ(picker->address, "甲省 甲一市 甲二区 ");
    }
}

TEST_F(AreaPicker, OnlyATapBesideThePickerClosesTheCover) {
    open();
    // The form under the cover cannot be reached while it shows.
    EXPECT_NE(tryCommand("tap chooseAddressBtn").find("covered by 'cover'"), std::string::npos);
    EXPECT_EQ(host->view()->transform, kit::ui::Transform::scaleBy(0.95));

    const auto cover = host->areaCover->cover();
    // A touch at (100, 400) falls on the picker's area; the cover does not take it as a tap, so
    // nothing closes.
    EXPECT_FALSE(kit::ui::recognizeTap(*cover, {100, 400})) << "a touch on the picker's area";
    settle();
    EXPECT_TRUE(coverShown());
    EXPECT_FALSE(picker->hidden);
    EXPECT_THAT(finishes, IsEmpty());

    // Before any final choice the line is cleared.
    host->addressLabel->text = "old";
    tap("cover");
    EXPECT_FALSE(coverShown());
    EXPECT_EQ(host->addressLabel->text, "");
    EXPECT_EQ(host->namesLabel->text, "");
    EXPECT_EQ(host->view()->transform, kit::ui::Transform::identity());
    EXPECT_EQ(screenText().find("所在地区"), std::string::npos) << "the picker went with the cover";
}

TEST_F(AreaPicker, EmptyLevelsAreLeftByATab) {
    open();
    row(3);  // 丁省: no cities
    EXPECT_THAT(tabs(), ElementsAre("丁省", "请选择"));
    EXPECT_THAT(rows(1), IsEmpty());
    // The empty level has no rows, so the harness refuses "row 0".
    EXPECT_NE(tryCommand("row 0").find("there is no row 0"), std::string::npos);

    tapTab(0);
    row(0);
    row(2);  // 空市: no districts
    EXPECT_THAT(tabs(), ElementsAre("甲省", "空市", "请选择"));
    EXPECT_THAT(rows(2), IsEmpty());
    tapTab(1);
    row(0);
    row(0);
    EXPECT_EQ(picker->address, "甲省 甲一市 甲一区 ");
}

TEST_F(AreaPicker, AMissingFileGivesAnEmptyProvinceLevel) {
    // Deleting the file before `open()` means the picker finds no data when it loads.
    std::filesystem::remove(dataFile);
    open();
    EXPECT_THAT(rows(0), IsEmpty());
    EXPECT_THAT(tabs(), ElementsAre("请选择"));
    tap("cover");
    EXPECT_EQ(host->addressLabel->text, "");
}

TEST_F(AreaPicker, TheCoverLeavesTheKeyWindowWithItsOwner) {
    open();
    auto onWindow = [this] {
        int covers = 0;
        // Counts the window's subviews whose outlet is "cover"; the cover sits on the window, not
        // inside the host's view.
        for (const auto& view : window->subviews()) covers += view->outletName == "cover";
        return covers;
    };
    EXPECT_EQ(onWindow(), 1);
    chooseFully();
    std::weak_ptr<AreaPickerViewController> weakHost = host;
    host.reset();
    picker.reset();
    tap("返回");
    // The harness keeps the screen it showed last until the next `screenText()`, so without this
    // call the host would not expire.
    screenText();  // the driver lets go of the screen it showed last
    EXPECT_TRUE(weakHost.expired());
    EXPECT_EQ(onWindow(), 0);

    // Also while it shows.
    auto shown = ChooseLocationCover::make({});
    shown->toggle();
    EXPECT_EQ(onWindow(), 1);
    EXPECT_NE(screenText().find("所在地区"), std::string::npos);
    shown.reset();
    EXPECT_EQ(onWindow(), 0);
}

}  // namespace
