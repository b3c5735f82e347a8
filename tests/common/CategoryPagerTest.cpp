// The shared pager: titles over paged child screens.
#include "common/CategoryPager.h"

#include "support/ScreenHarness.h"

#include "kit/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::ui::ViewController;

// A page that notes its loading and appearing.
class Page : public ViewController {
public:
    // log_ refers to the host's log, so loads and appears of all pages land in one list in the
    // order they happened.
    Page(std::string name, std::vector<std::string>& log) : log_(log) { title = std::move(name); }
    void viewDidLoad() override { log_.push_back(title + ":load"); }
    void viewWillAppear(bool) override { log_.push_back(title + ":appear"); }

private:
    std::vector<std::string>& log_;
};

class Host : public ViewController {
public:
    explicit Host(std::vector<std::string> titles) : titles_(std::move(titles)) {}
    // The pager fills the host's bounds. onRest records each page index as its scrolling stops.
    void viewDidLoad() override {
        pager = std::make_shared<CategoryPager>(view()->bounds());
        view()->addSubview(pager);
        pager->onRest = [this](int page) { rests.push_back(page); };
        std::vector<std::shared_ptr<ViewController>> pages;
        for (const auto& t : titles_) pages.push_back(std::make_shared<Page>(t, log));
        // setPages makes every page a child of the host at once, though a page's view loads only
        // when it first comes to rest.
        pager->setPages(*this, pages);
    }
    std::shared_ptr<CategoryPager> pager;
    std::vector<std::string> log;
    std::vector<int> rests;

private:
    std::vector<std::string> titles_;
};

class CategoryPagerTest : public support::ScreenHarness {
protected:
    std::shared_ptr<Host> show(std::vector<std::string> titles) {
        auto host = std::make_shared<Host>(std::move(titles));
        showRoot(std::make_shared<kit::ui::NavigationController>(host));
        return host;
    }
    static std::vector<double> scales(const CategoryPager& pager) {
        std::vector<double> s;
        for (const auto& label : pager.labels) s.push_back(label->scale());
        return s;
    }
};

TEST_F(CategoryPagerTest, ATitleTapScrollsToItsPageWhichLoadsAndAppearsOnce) {
    auto host = show({"一级", "二级", "三级"});
    auto& pager = *host->pager;
    EXPECT_EQ(host->childViewControllers().size(), 3u);
    // Three titles of 90 make a 270-wide strip. The page area is three 375-wide pages.
    EXPECT_EQ(pager.smallScrollView->contentSize, (kit::ui::Size{270, 0}));
    EXPECT_EQ(pager.bigScrollView->contentSize, (kit::ui::Size{3 * 375, 0}));
    // The third title sits at 2 × 90 = 180, 90 wide and 40 high.
    EXPECT_EQ(pager.labels[2]->frame(), (kit::ui::Rect{180, 0, 90, 40}));
    EXPECT_EQ(scales(pager), (std::vector<double>{1, 0, 0}));
    // At first only the first page loads and appears.
    EXPECT_EQ(host->log, (std::vector<std::string>{"一级:load", "一级:appear"}));

    host->log.clear();
    tap("三级");
    // Page 2 starts at 2 × 375 = 750.
    EXPECT_EQ(pager.bigScrollView->contentOffset().x, 750);
    EXPECT_EQ(scales(pager), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(host->rests, std::vector<int>{2});
    EXPECT_EQ(host->log, (std::vector<std::string>{"三级:load", "三级:appear"}));
    // The page's view is placed at its own offset, one page wide.
    EXPECT_EQ(pager.page(2)->view()->frame(), (kit::ui::Rect{750, 0, 375, 627}));
    EXPECT_FALSE(pager.page(1)->isViewLoaded());  // passed over, never at rest

    host->log.clear();
    command("swipe right");
    command("swipe right");
    EXPECT_EQ(scales(pager), (std::vector<double>{1, 0, 0}));
    // Each page the swipes stop on is recorded, after the 2 from the tap.
    EXPECT_EQ(host->rests, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(host->log, (std::vector<std::string>{"二级:load", "二级:appear"}));  // the first was placed already
}

TEST_F(CategoryPagerTest, TitlesFollowTheAreaWhileItScrolls) {
    auto host = show({"一级", "二级", "三级"});
    auto& pager = *host->pager;
    struct Case {
        double x;
        std::size_t left;  // the titles on either side of the offset
        double leftScale, rightScale;
    };
    // Offset x covers the title at floor(x / 375) and the one after it. The right title's scale is
    // the fraction past that page, and the left title gets the rest: 468.75 / 375 = 1.25 gives
    // title 1 0.75 and title 2 0.25.
    const Case cases[] = {
        {187.5, 0, 0.5, 0.5},
        {375 + 93.75, 1, 0.75, 0.25},
        {750, 2, 1, -1},  // the last title has none to its right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        pager.bigScrollView->setContentOffset({c.x, 0});
        EXPECT_EQ(pager.labels[c.left]->scale(), c.leftScale);
        if (c.left + 1 < pager.labels.size()) {
            EXPECT_EQ(pager.labels[c.left + 1]->scale(), c.rightScale);
        }
    }
    EXPECT_TRUE(host->rests.empty());  // scrolling alone is no rest
}

TEST_F(CategoryPagerTest, TheStripCanCentreTheTitleOfThePageAtRest) {
    auto host = show({"a", "b", "c", "d", "e", "f"});
    auto& pager = *host->pager;
    pager.centresTitleOnRest = true;
    struct Case {
        int page;
        double stripX;
    };
    // 540 points of titles in a 375-point strip: at most 165 to the left.
    for (const Case c : {Case{3, 315 - 187.5}, Case{5, 165}, Case{0, 0}}) {
        SCOPED_TRACE(c.page);
        // The strip centres a title when possible. Title 3's centre is 3 × 90 + 45 = 315, minus
        // half the strip (187.5), giving 127.5. Title 5's centre 495 − 187.5 = 307.5 is held at
        // 165. Title 0's negative result is held at 0.
        pager.lblClick(c.page);
        settle();
        EXPECT_EQ(pager.smallScrollView->contentOffset().x, c.stripX);
    }
}

}  // namespace
