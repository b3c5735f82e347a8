/*
 * Converts between UTF-8 bytes and Unicode code points: codePoints() decodes and is what
 * utf16Length() counts over, while toUtf8() encodes a single code point back into bytes.
 */
#include "kit/ui/Utf8.h"

namespace kit::ui {

std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give how many continuation bytes follow: 0xxxxxxx none,
        // 110xxxxx one, 1110xxxx two, 11110xxx three; any other lead, a stray continuation byte
        // included, gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A bad lead byte, or a sequence cut off by the end of the text, yields one U+FFFD and
        // moves on by a single byte.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; for the bytes C3 A9 this is 0x03, and the loop then
        // makes (0x03 << 6) | 0x29 = U+00E9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // On a bad continuation byte only the lead is skipped, so the next byte is read again as a
        // possible lead.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Picks one to four bytes by range, so U+00E9 gives 0xC3 0xA9.
std::string toUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    // A code point above U+FFFF takes a surrogate pair, so "a" followed by one such character
    // counts 3; each U+FFFD from a bad byte counts 1.
    for (char32_t c : codePoints(utf8)) n += c >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace kit::ui
