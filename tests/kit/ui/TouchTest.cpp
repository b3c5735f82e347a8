/*
 * Checks touchRefusal and tap on a small view tree. touchRefusal gives the reason text for a view
 * that cannot be touched, and tap is tried on labels, switches, text fields, buttons and plain
 * views. tap returns true only when something took the touch, and the button's target records each
 * tap. So an empty refusal must go with exactly one recorded tap, and any refusal with none.
 */
#include "UiFixture.h"

#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"

namespace uitest {
namespace {

using namespace kit::ui;

// root ─ parent (0,0,200,200) ─ button (10,10,50,50): the button's centre is (35,35) everywhere.
struct Scene {
    // The target stores the sender, so tests can check which control fired and how many times.
    Scene() {
        root->addSubview(parent);
        parent->addSubview(button);
        button->addTarget([this](Control& sender) { tapped.push_back(&sender); });
    }
    // Adds a plain view with the given frame above where's existing subviews, and returns it so a
    // case can change it further.
    std::shared_ptr<View> cover(View& where, Rect frame) {
        auto v = std::make_shared<View>(frame);
        where.addSubview(v);
        return v;
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> parent = std::make_shared<View>(Rect{0, 0, 200, 200});
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{10, 10, 50, 50});
    std::vector<Control*> tapped;
};

// Mixes the scene into the fixture, so each test gets the same tree on a clean run loop.
class TouchTest : public UiTest, public Scene {};

TEST_F(TouchTest, RefusedUnlessEveryViewAboveIsShownAndTakesTouches) {
    struct Case {
        const char* name;
        void (*setUp)(Scene&);
        const char* refusal;
    };
    // Alpha 0.01 counts as transparent while 0.02 does not. A cover refuses the touch only if it
    // is shown, takes touches, sits above the button and lies over the button's centre (35,35). A
    // cover with an outletName is named in the refusal text.
    const Case cases[] = {
        {"plain", [](Scene&) {}, ""},
        {"hidden", [](Scene& t) { t.button->hidden = true; }, "it is hidden"},
        {"transparent", [](Scene& t) { t.button->alpha = 0.01; }, "it is transparent"},
        {"faint but visible", [](Scene& t) { t.button->alpha = 0.02; }, ""},
        {"no touches", [](Scene& t) { t.button->userInteractionEnabled = false; }, "it takes no touches"},
        {"disabled", [](Scene& t) { t.button->enabled = false; }, "it is disabled"},
        {"parent hidden", [](Scene& t) { t.parent->hidden = true; }, "a view above it is hidden"},
        {"root transparent", [](Scene& t) { t.root->alpha = 0; }, "a view above it is transparent"},
        {"parent no touches", [](Scene& t) { t.parent->userInteractionEnabled = false; },
         "a view above it takes no touches"},
        {"sibling over it",
         [](Scene& t) {
             t.cover(*t.parent, {30, 30, 10, 10});
         },
         "it is covered by another view"},
        {"cover over the parent",
         [](Scene& t) {
             t.cover(*t.root, {0, 0, 375, 667})->outletName = "hud";
         },
         "it is covered by 'hud'"},
        {"cover beside the centre",
         [](Scene& t) {
             t.cover(*t.parent, {40, 40, 10, 10});
         },
         ""},
        {"cover below it",
         [](Scene& t) {
             // Inserted at index 0, behind the button, so it does not cover it.
             t.parent->insertSubview(std::make_shared<View>(Rect{0, 0, 200, 200}), 0);
         },
         ""},
        {"cover taking no touches",
         [](Scene& t) {
             t.cover(*t.root, {0, 0, 375, 667})->userInteractionEnabled = false;
         },
         ""},
        {"hidden cover",
         [](Scene& t) {
             t.cover(*t.root, {0, 0, 375, 667})->hidden = true;
         },
         ""},
    };
    // A fresh Scene for each case keeps one case's change out of the others.
    for (const auto& c : cases) {
        Scene scene;
        c.setUp(scene);
        // An empty refusal means the tap must go through and fire the button once.
        const bool through = std::string(c.refusal).empty();
        EXPECT_EQ(touchRefusal(*scene.button), c.refusal) << c.name;
        EXPECT_EQ(tap(*scene.button), through) << c.name;
        EXPECT_EQ(scene.tapped.size(), through ? 1u : 0u) << c.name;
    }
}

TEST_F(TouchTest, CoverPositionFollowsTheScrollOffset) {
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 375, 300});
    scroll->contentSize = {375, 1000};
    root->addSubview(scroll);
    auto low = std::make_shared<Button>(Rect{10, 500, 50, 50});  // content position
    scroll->addSubview(low);
    scroll->setContentOffset({0, 480});  // now on screen at y 20..70
    cover(*root, {0, 0, 100, 50});       // over (35, 45): the button's centre
    // Coverage is judged from the on-screen position, which subtracts the scroll offset from the
    // content position.
    EXPECT_EQ(touchRefusal(*low), "it is covered by another view");
}

TEST_F(TouchTest, WhatATapDoes) {
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 20}, "原因");
    int recognised = 0;
    // The recogniser reports the label as its view.
    label->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& g) {
        EXPECT_EQ(g.view(), label.get());
        ++recognised;
    }));
    EXPECT_FALSE(tap(*label));  // labels take no touches until told to
    label->userInteractionEnabled = true;
    EXPECT_TRUE(tap(*label));
    EXPECT_EQ(recognised, 1);

    auto sw = std::make_shared<Switch>();
    int changes = 0;
    sw->addTarget([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    // Setting the switch from code sends no ValueChanged; a tap flips it and sends exactly one.
    sw->setOn(true);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(tap(*sw));
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 1);

    auto field = std::make_shared<TextField>();
    // Tapping a text field makes it the first responder.
    EXPECT_TRUE(tap(*field));
    EXPECT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(tap(*button));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], button.get());
    EXPECT_FALSE(tap(*parent));  // a plain view: nothing responds
}

}  // namespace
}  // namespace uitest
