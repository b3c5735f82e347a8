// The marquee: a label moved left by a repeating timer, wrapping round to beyond the right edge.
#include "UiFixture.h"

#include "kit/ui/MarqueeView.h"

namespace uitest {
namespace {

using namespace kit::ui;

TEST_F(UiTest, MarqueeMovesOnTheClockAndWrapsPastTheLeftEdge) {
    auto marquee = std::make_shared<MarqueeView>(Rect{0, 0, 100, 30});
    EXPECT_FALSE(marquee->isMoving());
    marquee->start({90, 5, 40, 20}, 0.5, 10);
    ASSERT_TRUE(marquee->textLabel);
    EXPECT_FALSE(marquee->textLabel->userInteractionEnabled);

    advance(0.5);
    EXPECT_EQ(marquee->textLabel->left(), 80);
    // The right edge passes 0 on the 14th step (130 - 140 < 0): the label starts again at x = 100.
    advance(0.5 * 12);
    EXPECT_EQ(marquee->textLabel->left(), -40);
    advance(0.5);
    EXPECT_EQ(marquee->textLabel->left(), 100);
    advance(0.5);
    EXPECT_EQ(marquee->textLabel->left(), 90);

    // A second start changes nothing.
    marquee->start({0, 0, 10, 10}, 0.1, 1);
    EXPECT_EQ(marquee->textLabel->width(), 40);
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), 1u);

    marquee->stop();
    advance(5);
    EXPECT_EQ(marquee->textLabel->left(), 90);
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), 0u);
}

TEST_F(UiTest, MarqueeStopsWhenItGoes) {
    auto marquee = std::make_shared<MarqueeView>(Rect{0, 0, 100, 30});
    marquee->start({90, 5, 40, 20}, 0.08, 5);
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), 1u);
    marquee.reset();
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), 0u);
    advance(1);  // nothing left to tick
}

}  // namespace
}  // namespace uitest
