/*
 * Tests the four-page introduction shown when the application is launched fresh. SetUp launches
 * through AppTest and takes the scroll view that is the first subview of the intro's view. page(k)
 * finds page k by tag, and frontPage picks the page that comes latest in the scroll view's
 * subviews, which is the one drawn on top. The tests check the starting layout, how opacity,
 * rotation, centre and stacking follow the offset, and that only the last page's button leads to
 * the login screen.
 */
#include "app/AppTest.h"

#include "account/LoginViewController.h"
#include "app/PZVersionFeaturesViewController.h"
#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <array>
#include <numbers>

using kit::ui::View;

namespace {

// W and H are the screen's width and height in points, and the layout checks are built on them.
constexpr double W = 375, H = 667;
constexpr double kQuarterTurn = std::numbers::pi / 2;

class IntroPagesTest : public AppTest {
protected:
    void SetUp() override {
        launch();
        intro = topScreenAs<PZVersionFeaturesViewController>();
        ASSERT_TRUE(intro);
        scroll = std::dynamic_pointer_cast<kit::ui::ScrollView>(intro->view()->subviews().at(0));
        ASSERT_TRUE(scroll);
    }

    std::shared_ptr<View> page(int k) const { return scroll->viewWithTag(PZVersionFeaturesViewController::kPageTag + k); }

    // The page drawn over the other three.
    int frontPage() const {
        const auto& views = scroll->subviews();
        int front = -1;
        std::ptrdiff_t frontIndex = -1;
        for (int k = 0; k < 4; ++k) {
            // A later index in the subviews means the view is drawn above, so the page with the
            // highest index is the front page.
            const auto index = std::find(views.begin(), views.end(), page(k)) - views.begin();
            if (index > frontIndex) {
                front = k;
                frontIndex = index;
            }
        }
        return front;
    }

    std::shared_ptr<PZVersionFeaturesViewController> intro;
    std::shared_ptr<kit::ui::ScrollView> scroll;
};

TEST_F(IntroPagesTest, Layout) {
    EXPECT_EQ(scroll->frame(), (kit::ui::Rect{0, 0, W, H}));
    EXPECT_EQ(scroll->contentSize, (kit::ui::Size{4 * W, H}));
    EXPECT_TRUE(scroll->pagingEnabled);
    EXPECT_EQ(frontPage(), 0);
    const char* pictures[] = {"4.jpg", "5.jpg", "3.jpg", "2.jpg"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(page(k)->frame(), (kit::ui::Rect{k * W, 0, W, 2 * H}));
        // At the start only page 0 is opaque, so its picture 4.jpg is the only one on screen.
        EXPECT_EQ(page(k)->alpha, k == 0 ? 1.0 : 0.0);
        EXPECT_EQ(screenText().find(pictures[k]) != std::string::npos, k == 0) << screenText();
    }
    EXPECT_EQ(screenText().find("立即体验"), std::string::npos) << screenText();
}

// The table runs in order, each offset jumping from the one before (as a page turned in one step
// does): no page may keep the opacity of an earlier offset.
TEST_F(IntroPagesTest, WheelAndCrossFading) {
    struct Case {
        double x;
        std::array<double, 4> opacity;
        int front;
    };
    // Take x = W/2: pages 0 and 1 show opacities 0.25 and 0.75, and page 1 is already in front.
    // Their rotations are −π/4 and +π/4, from (k − 0.5)·π/2. Offsets past either end give the same
    // opacities as the end page.
    const Case cases[] = {
        {W / 2, {0.25, 0.75, 0, 0}, 1},
        {W, {0, 1, 0, 0}, 1},
        {1.5 * W, {0, 0.5, 0.5, 0}, 2},
        {2 * W, {0, 0, 1, 0}, 2},
        {3 * W, {0, 0, 0, 1}, 3},
        {3.25 * W, {0, 0, 0, 1}, 3},  // bouncing past the end: clamped
        {-0.25 * W, {1, 0, 0, 0}, 0},  // and past the start
        {0, {1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x / W);
        scroll->setContentOffset({c.x, 0});
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(page(k)->alpha, c.opacity[k], 1e-9);
            // Page k stands upright at x = k·W; all turn about the bottom centre of the screen.
            EXPECT_NEAR(page(k)->transform.rotation, (k - c.x / W) * kQuarterTurn, 1e-9);
            // Every page's centre moves with the offset, so it stays at the middle of the visible
            // width and at height H.
            EXPECT_EQ(page(k)->center(), (kit::ui::Point{c.x + W / 2, H}));
        }
        EXPECT_EQ(frontPage(), c.front);
    }
}

TEST_F(IntroPagesTest, TheButtonOnTheLastPageOpensTheLoginScreen) {
    // Before the third swipe the button is neither shown nor tappable.
    command("swipe left");
    command("swipe left");
    EXPECT_EQ(screenText().find("立即体验"), std::string::npos);
    EXPECT_TRUE(tryCommand("tap 立即体验").starts_with("error: "));
    command("swipe left");
    EXPECT_NE(screenText().find("立即体验"), std::string::npos) << screenText();
    EXPECT_EQ(screenText().find("4.jpg"), std::string::npos) << screenText();

    tap("立即体验");
    EXPECT_TRUE(topScreenAs<LoginViewController>());
    // The login screen is presented over the intro, which stays the window's root while its view
    // is taken out of the hierarchy.
    EXPECT_EQ(kit::ui::Window::keyWindow()->rootViewController(), intro);
    EXPECT_EQ(intro->view()->superview(), nullptr);
}

}  // namespace
