/*
 * Checks View frame accessors, screen position, the subview tree, ending edits, touch forwarding
 * to a controller, animation timing and the model behind textWidth. Each accessor case starts from
 * a fresh view, so the cases never affect each other. Animation completions fire only when advance
 * moves the fixture's manual clock.
 */
#include "UiFixture.h"

#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextMetrics.h"
#include "kit/ui/View.h"

#include <cmath>

namespace uitest {
namespace {

using namespace kit::ui;

class ViewTest : public UiTest {};

TEST_F(ViewTest, FrameAccessorsKeepTheOtherValues) {
    struct Case {
        const char* name;
        void (*change)(View&);
        Rect expected;
    };
    // Each setter starts from (10,20,100,50) and keeps the values it does not touch. For example,
    // setRight(300) keeps the width of 100 so x becomes 200, and setCenterY(0) with height 50 puts
    // y at -25.
    const Case cases[] = {
        {"left", [](View& v) { v.setLeft(5); }, {5, 20, 100, 50}},
        {"top", [](View& v) { v.setTop(5); }, {10, 5, 100, 50}},
        {"right", [](View& v) { v.setRight(300); }, {200, 20, 100, 50}},
        {"bottom", [](View& v) { v.setBottom(100); }, {10, 50, 100, 50}},
        {"width", [](View& v) { v.setWidth(30); }, {10, 20, 30, 50}},
        {"height", [](View& v) { v.setHeight(30); }, {10, 20, 100, 30}},
        {"centerX", [](View& v) { v.setCenterX(0); }, {-50, 20, 100, 50}},
        {"centerY", [](View& v) { v.setCenterY(0); }, {10, -25, 100, 50}},
        {"origin",
         [](View& v) {
             v.setOrigin({1, 2});
         },
         {1, 2, 100, 50}},
        {"size",
         [](View& v) {
             v.setSize({3, 4});
         },
         {10, 20, 3, 4}},
        {"center",
         [](View& v) {
             // (60,45) is already the centre of (10,20,100,50), so the frame stays the same.
             v.setCenter({60, 45});
         },
         {10, 20, 100, 50}},
    };
    for (const auto& c : cases) {
        auto v = std::make_shared<View>(Rect{10, 20, 100, 50});
        c.change(*v);
        EXPECT_EQ(v->frame(), c.expected) << c.name;
    }
    View v(Rect{10, 20, 100, 50});
    EXPECT_EQ(v.right(), 110);
    EXPECT_EQ(v.bottom(), 70);
    EXPECT_EQ(v.bounds(), (Rect{0, 0, 100, 50}));
}

TEST_F(ViewTest, ScreenPositionSumsTheChain) {
    auto root = std::make_shared<View>(Rect{0, 5, 375, 667});
    auto middle = std::make_shared<View>(Rect{30, 7, 100, 100});
    auto leaf = std::make_shared<View>(Rect{10, 1, 10, 10});
    root->addSubview(middle);
    middle->addSubview(leaf);
    // Screen position adds each frame origin up the chain: x is 0 + 30 + 10 = 40 and y is 5 + 7 +
    // 1 = 13.
    EXPECT_EQ(leaf->screenX(), 40);
    EXPECT_EQ(leaf->screenY(), 13);
}

TEST_F(ViewTest, TreeKeepsOrderAndOneSuperview) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto child = std::make_shared<View>();
    auto other = std::make_shared<View>();
    other->tag = 7;
    a->addSubview(child);
    a->addSubview(other);
    b->addSubview(child);  // moves it
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{other}));
    EXPECT_EQ(child->superview(), b.get());

    a->addSubview(child);
    // bringSubviewToFront moves other after child, so the frontmost view comes last in subviews.
    a->bringSubviewToFront(other);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{child, other}));
    EXPECT_EQ(a->viewWithTag(7), other);
    EXPECT_EQ(a->viewWithTag(8), nullptr);

    a.reset();  // the parent goes: its children no longer point at it
    EXPECT_EQ(child->superview(), nullptr);
    // Once its superview is gone, removeFromSuperview on child can still be called.
    child->removeFromSuperview();
}

TEST_F(ViewTest, EndEditingResignsTheFirstResponderBelow) {
    auto root = std::make_shared<View>();
    auto field = std::make_shared<TextField>();
    auto elsewhere = std::make_shared<TextField>();
    root->addSubview(field);
    elsewhere->becomeFirstResponder();
    // endEditing on root returns false and leaves the first responder alone while that responder
    // lies outside root's tree. When field becomes first responder, elsewhere loses the role.
    EXPECT_FALSE(root->endEditing(true));
    EXPECT_TRUE(elsewhere->isFirstResponder());
    field->becomeFirstResponder();
    EXPECT_FALSE(elsewhere->isFirstResponder());
    EXPECT_TRUE(root->endEditing(true));
    EXPECT_EQ(TextField::firstResponder(), nullptr);
}

TEST_F(ViewTest, BackgroundTouchReachesTheScreen) {
    // A touch on a view with no handler of its own passes up to the controller that owns the view
    // tree.
    struct Screen : ViewController {
        int touches = 0;
        void touchesBegan() override { ++touches; }
    };
    auto screen = std::make_shared<Screen>();
    auto inner = std::make_shared<View>();
    screen->view()->addSubview(inner);
    inner->touchesBegan();
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(ViewTest, AnimationAppliesAtOnceAndCompletesOnTheClock) {
    auto v = std::make_shared<View>();
    bool done = false;
    // The animation block runs at once, so alpha is 0 straight away. The completion waits the full
    // 4 s on the clock while animationTimeRemaining counts down.
    View::animate(
        4.0, [&] { v->alpha = 0; }, [&] { done = true; });
    EXPECT_EQ(v->alpha, 0);
    EXPECT_DOUBLE_EQ(animationTimeRemaining(), 4.0);
    advance(3.9);
    EXPECT_FALSE(done);
    advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(animationTimeRemaining(), 0);
}

TEST_F(ViewTest, TextWidthFollowsTheDocumentedModel) {
    struct Case {
        const char* text;
        double ems;
    };
    // Widths are in ems at font size 10: 'i' is 0.222, each CJK character is 1, an accented letter
    // is 0.6, and a newline adds nothing.
    const Case cases[] = {
        {"", 0}, {"i", 0.222}, {"W0", 0.944 + 0.556}, {"确认订单", 4}, {"a苹", 0.556 + 1}, {"é", 0.6}, {"\n", 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(textWidth(c.text, 10), c.ems * 10, 1e-9) << c.text;
    Label label(Rect{0, 0, 10, 10}, "确认");
    label.fontSize = 13;
    // Two CJK characters at 1 em each, at font size 13, give 26.
    EXPECT_DOUBLE_EQ(label.textWidth(), 26);
}

}  // namespace
}  // namespace uitest
