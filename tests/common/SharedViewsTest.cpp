/*
 * Tests CategoryLabel, a title label whose scale, from 0 to 1, blends the text from black to red
 * and the underline from clear to red. setContent sets the text and lays the 1-point underline
 * under it.
 */
#include "common/CategoryLabel.h"

#include "kit/ui/TextMetrics.h"

#include <gtest/gtest.h>

using kit::ui::Color;

namespace {

// A new label has scale 0, and its underline is its only subview.
TEST(CategoryLabel, StartsUnselectedWithAClearUnderline) {
    auto label = std::make_shared<CategoryLabel>();
    EXPECT_EQ(label->scale(), 0.0);
    EXPECT_EQ(label->textColor, Color::black());
    ASSERT_EQ(label->subviews().size(), 1u);
    EXPECT_EQ(label->subviews().back(), label->lineView);
    EXPECT_EQ(label->lineView->backgroundColor, Color::clear());
}

TEST(CategoryLabel, ScaleColoursTextAndUnderline) {
    struct Case {
        double scale;
        Color text;
        Color line;
    };
    // At scale s the text colour is (s, 0, 0, 1) and the line colour is (s, 0, 0, s). So 0.5 gives
    // half-red text over a half-red, half-transparent line.
    const Case cases[] = {
        {0.0, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {0.5, {0.5, 0, 0, 1}, {0.5, 0, 0, 0.5}},
        {1.0, {1, 0, 0, 1}, {1, 0, 0, 1}},
    };
    auto label = std::make_shared<CategoryLabel>(kit::ui::Rect{0, 0, 90, 40});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        label->setScale(c.scale);
        EXPECT_EQ(label->scale(), c.scale);
        EXPECT_EQ(label->textColor, c.text);
        EXPECT_EQ(label->lineView->backgroundColor, c.line);
        // Scale changes only colours: the transform stays identity and the frame stays 90 by 40.
        EXPECT_EQ(label->transform, kit::ui::Transform::identity());
        EXPECT_EQ(label->frame(), (kit::ui::Rect{0, 0, 90, 40}));
    }
}

TEST(CategoryLabel, UnderlineCentredUnderTheText) {
    auto label = std::make_shared<CategoryLabel>(kit::ui::Rect{0, 0, 90, 40});
    label->setContent("待发货");
    const double w = kit::ui::textWidth("待发货", 15);
    EXPECT_EQ(label->text, "待发货");
    // The underline is as wide as the text at size 15 and sits on the label's last point row (40 −
    // 1 = 39). It is centred, so its x is (90 − w) / 2.
    EXPECT_EQ(label->lineView->frame(), (kit::ui::Rect{(90 - w) / 2, 39, w, 1}));

    // A title wider than 90 points: the distance is taken whole.
    const std::string wide = "一二三四五六七";
    label->setContent(wide);
    const double wideWidth = kit::ui::textWidth(wide, 15);
    ASSERT_GT(wideWidth, 90);
    EXPECT_EQ(label->lineView->frame(), (kit::ui::Rect{(wideWidth - 90) / 2, 39, wideWidth, 1}));
}

}  // namespace
