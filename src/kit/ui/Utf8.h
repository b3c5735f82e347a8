#pragma once
// UTF-8 helpers: code points of a text (invalid bytes read as U+FFFD), the UTF-16 length the
// platform's text ranges count in, and the text of one code point.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit::ui {

std::vector<char32_t> codePoints(std::string_view utf8);
std::string toUtf8(char32_t c);
std::size_t utf16Length(std::string_view utf8);

}  // namespace kit::ui
