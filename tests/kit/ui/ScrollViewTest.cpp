/*
 * Checks ScrollView paging, its delegate callbacks and its pull-to-refresh controls. Each test
 * drives the view through swipePage, setContentOffset, drag and pullDown, then compares what a
 * logging delegate recorded. Before each test, the fixture builds a four-page horizontal paging
 * view 375 wide with the logger as its delegate. Queued tasks run only on pump, and animations end
 * only when advance moves the manual clock, so the order of those calls decides what each
 * expectation sees.
 */
#include "UiFixture.h"

#include "kit/ui/RefreshControl.h"
#include "kit/ui/ScrollView.h"

namespace uitest {
namespace {

using namespace kit::ui;

// Turns each delegate callback into a short string so that whole call sequences can be compared at
// once; a scroll entry carries the x offset cut to an int.
struct ScrollLog : ScrollViewDelegate {
    std::vector<std::string> calls;
    void scrollViewDidScroll(ScrollView& s) override {
        calls.push_back("scroll " + std::to_string(int(s.contentOffset().x)));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "end+" : "end");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("stop"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("animated"); }
};

class ScrollViewTest : public UiTest {
protected:
    // Content is four pages of 375, so x offsets run from 0 to 375 * 3 = 1125. The log starts
    // empty, which the first expectation of the first test relies on.
    void SetUp() override {
        UiTest::SetUp();
        pages->contentSize = {375 * 4, 667};
        pages->pagingEnabled = true;
        pages->setDelegate(log);
    }
    std::shared_ptr<ScrollView> pages = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
    std::shared_ptr<ScrollLog> log = std::make_shared<ScrollLog>();
};

// Three swipes from page 0 reach page 3, the last one. The fourth swipe has nowhere to go, so it
// returns false, logs only begin and end without deceleration, and leaves x at 1125.
TEST_F(ScrollViewTest, SwipePagesWithTheCallsAFingerCauses) {
    EXPECT_TRUE(pages->swipePage(+1));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "scroll 375", "end+", "stop"}));
    pages->swipePage(+1);
    pages->swipePage(+1);
    log->calls.clear();
    EXPECT_FALSE(pages->swipePage(+1));  // the last page: the finger drags and lets go
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(pages->contentOffset().x, 375 * 3);
    EXPECT_TRUE(pages->swipePage(-1));
    EXPECT_EQ(pages->contentOffset().x, 375 * 2);
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsTheEndOfItsAnimation) {
    // An animated move reports the scroll at once but reports the end of its animation only after
    // the clock passes the animation's length; 0.3 s is enough here.
    pages->setContentOffset({100, 0}, true);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"scroll 100"}));
    advance(0.3);
    EXPECT_EQ(log->calls.back(), "animated");
    log->calls.clear();
    pages->setContentOffset({100, 0}, true);  // no move, nothing to report
    advance(1);
    EXPECT_TRUE(log->calls.empty());
    // The drag is clamped to the largest offset, x = 375 * 3, and to y = 0, because the content
    // height 667 equals the view height.
    pages->drag({5000, -40});  // a drag stops at the content's edge
    EXPECT_EQ(pages->contentOffset(), (Point{375 * 3, 0}));
}

TEST_F(ScrollViewTest, PullDownStartsTheHeaderAndTheEndStartsTheFooter) {
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 375, 600});
    list->contentSize = {375, 1000};
    int loads = 0;
    int more = 0;
    list->setRefreshHeader(std::make_shared<RefreshHeader>([&] { ++loads; }));
    list->setRefreshFooter(std::make_shared<RefreshFooter>([&] { ++more; }));
    auto& header = *list->refreshHeader();
    auto& footer = *list->refreshFooter();

    // pullDown marks the header as refreshing, but its action runs only when pump runs the queued
    // task. Ending the refresh puts y back to 0.
    list->pullDown();
    EXPECT_TRUE(header.isRefreshing());
    EXPECT_EQ(loads, 0);  // the action runs as a task
    pump();
    EXPECT_EQ(loads, 1);
    list->pullDown();  // already refreshing: no second load
    pump();
    EXPECT_EQ(loads, 1);
    header.endRefreshing();
    EXPECT_EQ(list->contentOffset().y, 0);

    // The largest y offset is 1000 - 600 = 400, so a drag to 200 does not reach the end and starts
    // no footer load; a drag to maxContentOffset does.
    list->drag({0, 200});
    pump();
    EXPECT_EQ(more, 0);
    list->drag(list->maxContentOffset());
    pump();
    EXPECT_EQ(more, 1);
    EXPECT_TRUE(footer.isRefreshing());
    // After no-more-data, reaching the end again starts no load. After resetNoMoreData,
    // beginRefreshing runs the action on the next pump.
    footer.endRefreshingWithNoMoreData();
    list->drag({0, 0});
    list->drag(list->maxContentOffset());
    pump();
    EXPECT_EQ(more, 1);
    footer.resetNoMoreData();
    footer.beginRefreshing();
    pump();
    EXPECT_EQ(more, 2);
}

}  // namespace
}  // namespace uitest
