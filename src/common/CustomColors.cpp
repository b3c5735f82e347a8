/*
 * Makes opaque colours from 0-255 components and from hexadecimal text.
 */
#include "common/CustomColors.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace CustomColors {

kit::ui::Color colorWithRed(unsigned red, unsigned green, unsigned blue) {
    return kit::ui::Color::rgb255(red, green, blue);
}

kit::ui::Color customGrayColor() { return colorWithRed(84, 84, 84); }
kit::ui::Color customRedColor() { return colorWithRed(231, 76, 60); }
kit::ui::Color customYellowColor() { return colorWithRed(241, 196, 15); }
kit::ui::Color customGreenColor() { return colorWithRed(46, 204, 113); }
kit::ui::Color customBlueColor() { return colorWithRed(52, 152, 219); }

}  // namespace CustomColors

kit::ui::Color colorFromHexRGB(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Only one prefix is skipped; a sign or any other character after it gives no digits, and
    // value stays 0, which is black.
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") i += 2;
    std::uint32_t value = 0;
    const auto read = std::from_chars(text.data() + i, text.data() + text.size(), value, 16);
    // On overflow from_chars leaves value unchanged, so it is set to all ones here, which gives
    // white.
    if (read.ec == std::errc::result_out_of_range) value = 0xFFFFFFFFu;
    // Example: "FF8000" reads 0xFF8000, giving red 255, green 128, blue 0; bits above 23 are
    // dropped.
    return CustomColors::colorWithRed((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
