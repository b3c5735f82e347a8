// The bounce of a view's scale, step by step on the manual clock.
#include "common/OscillatoryAnimation.h"
#include "support/AppHarness.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

// The fixture supplies the manual clock that advance() moves.
class OscillatoryAnimation : public support::AppHarness {};

TEST_F(OscillatoryAnimation, ThreeStepsOnTheClock) {
    struct Case {
        unsigned type;
        double first, second;
    };
    // Type 0 first grows to 1.15 and then shrinks to 0.92. Types 1 and 7 both start at 0.5 and
    // then reach 1.15.
    const Case cases[] = {{0, 1.15, 0.92}, {1, 0.5, 1.15}, {7, 0.5, 1.15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto view = std::make_shared<kit::ui::View>(kit::ui::Rect{0, 0, 40, 40});
        view->transform = kit::ui::Transform::rotationBy(0.5);
        showOscillatoryAnimationWithLayer(view, c.type);
        // The scale at the start, just before and at each step's end.
        std::vector<double> seen{view->transform.scale};
        // The steps reach 0.149, 0.15, 0.299, 0.30, 0.40 and 1.40 seconds. The scale takes its
        // first value at once, the second at 0.15 s and 1 at 0.30 s, and holds each value until
        // the next change.
        for (double step : {0.149, 0.001, 0.149, 0.001, 0.1, 1.0}) {
            advance(step);
            seen.push_back(view->transform.scale);
        }
        EXPECT_THAT(seen, testing::ElementsAre(c.first, c.first, c.second, c.second, 1.0, 1.0, 1.0));
        // Only the scale is animated; the rotation set before the call survives the whole bounce.
        EXPECT_EQ(view->transform.rotation, 0.5);
        EXPECT_EQ(kit::ui::animationTimeRemaining(), 0);
    }
}

// The animation must not keep its view alive: dropping the only strong reference frees the view
// mid-bounce. Later ticks, and a call with a null view, must then run without failing.
TEST_F(OscillatoryAnimation, ViewGoneMidBounceEndsIt) {
    auto view = std::make_shared<kit::ui::View>();
    showOscillatoryAnimationWithLayer(view, 1);
    const std::weak_ptr<kit::ui::View> weak = view;
    view.reset();
    EXPECT_TRUE(weak.expired());
    advance(1);
    showOscillatoryAnimationWithLayer(nullptr, 0);
    advance(1);
}

}  // namespace
