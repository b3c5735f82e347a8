#pragma once
// How wide a line of text is in the system font, in points.
//
// The model, per Unicode code point of the UTF-8 text:
//  - wide characters (CJK ideographs and punctuation, kana, Hangul, full-width forms, emoji) are
//    as wide as the font size;
//  - printable ASCII uses a table of advances in font-size units (the proportions of a common
//    sans-serif face: "i" 0.222, "0" 0.556, "W" 0.944, space 0.278);
//  - every other character is 0.6 of the font size.
// Control characters (newlines included) take no width. A renderer with real fonts can replace
// this one function.
#include <string_view>

namespace kit::ui {

double textWidth(std::string_view utf8, double fontSize);

}  // namespace kit::ui
