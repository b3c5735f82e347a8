#include "UiFixture.h"

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"

#include <optional>

namespace uitest {
namespace {

using namespace kit::ui;

// Lets a touch begin only outside `panel`'s frame, as an address form does for its cover.
struct OutsidePanel : GestureRecognizerDelegate {
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        asked = recognizer.locationInView(recognizer.view());
        return !panel->frame().contains(*asked);
    }
    std::shared_ptr<View> panel;
    std::optional<Point> asked;
};

// window ─ cover (the whole screen) ─ panel (its lower 350 points), the cover's recogniser asking
// OutsidePanel.
class GestureRecognizerTest : public UiTest {
protected:
    GestureRecognizerTest() {
        window->addSubview(cover);
        cover->addSubview(panel);
        delegate->panel = panel;
        recognizer->delegate = delegate;
        cover->addGestureRecognizer(recognizer);
    }

    std::shared_ptr<View> window = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> cover = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> panel = std::make_shared<View>(Rect{0, 317, 375, 350});
    std::shared_ptr<OutsidePanel> delegate = std::make_shared<OutsidePanel>();
    int fired = 0;
    std::optional<Point> firedAt;
    std::shared_ptr<TapGestureRecognizer> recognizer =
        std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) {
            ++fired;
            firedAt = r.locationInView(nullptr);
        });
};

TEST_F(GestureRecognizerTest, ATapOnTheCoverLandsBesideThePanelItHolds) {
    ASSERT_TRUE(tap(*cover));
    EXPECT_EQ(fired, 1);
    ASSERT_TRUE(delegate->asked);
    EXPECT_FALSE(panel->frame().contains(*delegate->asked));
    EXPECT_EQ(firedAt, delegate->asked);
    // Nearest to the centre: just above the panel, in the middle.
    EXPECT_LT(delegate->asked->y, 317);
    EXPECT_GT(delegate->asked->y, 290);
    EXPECT_NEAR(delegate->asked->x, 187.5, 6);

    // A panel that takes no touches (or is hidden) does not move the landing point.
    panel->userInteractionEnabled = false;
    EXPECT_EQ(tapLocation(*cover), (Point{187.5, 333.5}));
    panel->userInteractionEnabled = true;
    panel->hidden = true;
    EXPECT_EQ(tapLocation(*cover), (Point{187.5, 333.5}));
    // Nothing free: the centre.
    panel->hidden = false;
    panel->setFrame({0, 0, 375, 667});
    EXPECT_EQ(tapLocation(*cover), (Point{187.5, 333.5}));
}

TEST_F(GestureRecognizerTest, TheDelegateDecidesByTheTouchLocation) {
    struct Case {
        const char* what;
        Point at;
        bool fires;
    };
    const Case cases[] = {
        {"above the panel", {100, 100}, true},
        {"on the panel", {100, 400}, false},
        {"on the panel's top edge", {0, 317}, false},
        {"just above it", {0, 316.9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fired = 0;
        EXPECT_EQ(recognizeTap(*cover, c.at), c.fires);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_EQ(delegate->asked, c.at);
    }

    // Without a delegate (or once it is gone) every touch begins; a disabled recogniser takes none.
    fired = 0;
    delegate.reset();
    EXPECT_TRUE(recognizeTap(*cover, {100, 400}));
    recognizer->enabled = false;
    EXPECT_FALSE(recognizeTap(*cover, {100, 100}));
    EXPECT_EQ(fired, 1);
}

TEST_F(GestureRecognizerTest, TheLocationIsGivenInAnyViewOfTheTree) {
    // A page of a scrolled paging view: its content is moved one page to the left.
    auto pages = std::make_shared<ScrollView>(Rect{0, 40, 375, 300});
    pages->contentSize = {750, 300};
    panel->addSubview(pages);
    pages->setContentOffset({375, 0});
    auto page = std::make_shared<View>(Rect{375, 0, 375, 300});
    pages->addSubview(page);
    page->addGestureRecognizer(recognizer);

    ASSERT_TRUE(recognizeTap(*page, {10, 20}));
    EXPECT_EQ(recognizer->locationInView(page.get()), (Point{10, 20}));
    EXPECT_EQ(recognizer->locationInView(pages.get()), (Point{385, 20}));
    EXPECT_EQ(recognizer->locationInView(panel.get()), (Point{10, 60}));
    EXPECT_EQ(recognizer->locationInView(cover.get()), (Point{10, 377}));
    EXPECT_EQ(recognizer->locationInView(window.get()), (Point{10, 377}));
}

}  // namespace
}  // namespace uitest
