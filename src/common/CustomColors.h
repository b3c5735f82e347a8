#pragma once
// The application's named colours and two colour makers.
#include "kit/ui/Color.h"

#include <string_view>

namespace CustomColors {

// Components on the 0-255 scale, each divided by 255; opaque.
kit::ui::Color colorWithRed(unsigned red, unsigned green, unsigned blue);

kit::ui::Color customGrayColor();    // 84, 84, 84
kit::ui::Color customRedColor();     // 231, 76, 60
kit::ui::Color customYellowColor();  // 241, 196, 15
kit::ui::Color customGreenColor();   // 46, 204, 113
kit::ui::Color customBlueColor();    // 52, 152, 219

}  // namespace CustomColors

// An opaque colour from hexadecimal text such as "FF0000" or " 0x00ff00": red is bits 16-23 of
// the number, green 8-15, blue 0-7. Leading white space and a 0x prefix are skipped; a number
// too large for 32 bits reads as 0xFFFFFFFF; no hexadecimal digit at all gives black.
kit::ui::Color colorFromHexRGB(std::string_view text);
