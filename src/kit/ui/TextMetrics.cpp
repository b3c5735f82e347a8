/*
 * Measures text by summing a per-code-point advance, in font-size units, and scaling the sum by
 * the font size. Control characters add nothing, printable ASCII reads the table, code points in
 * the wide ranges add 1, and all others add 0.6.
 */
#include "kit/ui/TextMetrics.h"

#include "kit/ui/Utf8.h"

namespace kit::ui {
namespace {

// Advances of ' ' (0x20) to '~' (0x7E) in thousandths of the font size.
constexpr short kAsciiAdvance[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0-9 :;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P-Z [\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // p-z {|}~
};

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

double advance(char32_t c) {
    // Code points below the space, and 0x7F, take no width.
    if (c < 0x20 || c == 0x7F) return 0;
    // Here c is between 0x20 and 0x7E, so c − 0x20 indexes 0 to 94 of the 95 entries, and
    // thousandths become font-size units.
    if (c < 0x7F) return kAsciiAdvance[c - 0x20] / 1000.0;
    return isWide(c) ? 1.0 : 0.6;
}

}  // namespace

// Example: two wide characters and one other non-ASCII character at font size 10 give (1 + 1 +
// 0.6) × 10 = 26; empty text gives 0.
double textWidth(std::string_view utf8, double fontSize) {
    double em = 0;
    for (char32_t c : codePoints(utf8)) em += advance(c);
    return em * fontSize;
}

}  // namespace kit::ui
