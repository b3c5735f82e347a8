/*
 * Checks that the named custom colours and colorWithRed take their components on the 0–255 scale,
 * and that colorFromHexRGB turns hex text into an opaque colour.
 */
#include "common/CustomColors.h"

#include <gtest/gtest.h>

#include <string>

using kit::ui::Color;

namespace {

// Each component is a division by 255, so it is compared within 1e-6. Alpha must be exactly 1, so
// every colour checked here is opaque.
void expectColor(const Color& c, double r, double g, double b) {
    EXPECT_NEAR(c.r, r, 1e-6);
    EXPECT_NEAR(c.g, g, 1e-6);
    EXPECT_NEAR(c.b, b, 1e-6);
    EXPECT_EQ(c.a, 1.0);
}

TEST(CustomColors, ComponentsOnThe255Scale) {
    expectColor(CustomColors::colorWithRed(255, 255, 255), 1, 1, 1);
    expectColor(CustomColors::colorWithRed(0, 0, 0), 0, 0, 0);
    expectColor(CustomColors::customGrayColor(), 84 / 255.0, 84 / 255.0, 84 / 255.0);
    expectColor(CustomColors::customRedColor(), 231 / 255.0, 76 / 255.0, 60 / 255.0);
    expectColor(CustomColors::customYellowColor(), 241 / 255.0, 196 / 255.0, 15 / 255.0);
    expectColor(CustomColors::customGreenColor(), 46 / 255.0, 204 / 255.0, 113 / 255.0);
    expectColor(CustomColors::customBlueColor(), 52 / 255.0, 152 / 255.0, 219 / 255.0);
}

TEST(CustomColors, ColorFromHexRGB) {
    struct Case {
        std::string text;
        double r, g, b;
    };
    // Leading spaces and a 0x or 0X prefix are skipped. Text with no hex digits after them,
    // including empty text, gives black. For example, "FF0000" gives 255/255 = 1 red.
    const Case cases[] = {
        {"FF0000", 1, 0, 0},
        {"0x00FF00", 0, 1, 0},
        {"  0X0000ff", 0, 0, 1},
        {"80ff00zz", 128 / 255.0, 1, 0},  // reading stops at the first non-digit
        {"", 0, 0, 0},
        {"zz", 0, 0, 0},
        {"0x", 0, 0, 0},
        {"1FFFFFFFFF", 1, 1, 1},  // beyond 32 bits: every bit set
    };
    for (const auto& c : cases) {
        // Labels any failure with the input text.
        SCOPED_TRACE(c.text);
        expectColor(colorFromHexRGB(c.text), c.r, c.g, c.b);
    }
}

}  // namespace
