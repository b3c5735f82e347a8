#include "kit/ui/TextField.h"

#include "kit/ui/Utf8.h"

#include <utility>

namespace kit::ui {
namespace {
std::weak_ptr<TextField> currentResponder;

// The code point starting at s[at] (an invalid byte reads as U+FFFD, as codePoints reads it) and
// how many bytes it takes.
std::pair<char32_t, std::size_t> decodeAt(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    const std::size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
    if (extra == 4 || at + extra >= s.size()) return {0xFFFD, 1};
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(s[at + k]);
        if ((cont & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (cont & 0x3F);
    }
    return {c, extra + 1};
}

std::size_t unitsOf(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// The byte offset of UTF-16 position `units` in `s` (its end when `s` is shorter).
std::size_t byteOffset(std::string_view s, std::size_t units) {
    std::size_t bytes = 0;
    for (std::size_t seen = 0; seen < units && bytes < s.size();) {
        const auto [c, size] = decodeAt(s, bytes);
        seen += unitsOf(c);
        bytes += size;
    }
    return bytes;
}
}  // namespace

std::shared_ptr<TextField> TextField::firstResponder() { return currentResponder.lock(); }

bool TextField::isFirstResponder() const { return currentResponder.lock().get() == this; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (auto previous = firstResponder()) previous->resignFirstResponder();
    currentResponder = std::static_pointer_cast<TextField>(shared_from_this());
    if (auto d = delegate.lock()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return false;
    currentResponder.reset();
    if (auto d = delegate.lock()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::change(Range range, std::size_t from, const std::string& replacement) {
    const std::size_t before = text.size();
    if (auto d = delegate.lock(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    if (text.size() != before) from = byteOffset(text, range.location);  // the delegate set the text itself
    const std::size_t to = from + byteOffset(std::string_view(text).substr(from), range.length);
    text.replace(from, to - from, replacement);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::typeText(std::string_view newText) {
    if (!isFirstResponder()) return false;
    if (!text.empty()) change({0, utf16Length(text)}, 0, "");
    // Every character goes at the end. Where the end is (in UTF-16 units and in bytes) is carried
    // from one character to the next, so that typing a long text stays linear; it is measured
    // again only when the text is not as long as the changes made it (the delegate or a handler
    // set it themselves).
    std::size_t units = utf16Length(text);
    std::size_t bytes = text.size();
    for (std::size_t at = 0; at < newText.size();) {
        const auto [c, size] = decodeAt(newText, at);
        at += size;
        const std::string character = toUtf8(c);
        if (text.size() != bytes) {
            units = utf16Length(text);
            bytes = text.size();
        }
        if (change({units, 0}, bytes, character)) {
            units += unitsOf(c);
            bytes += character.size();
        }
    }
    return true;
}

bool TextField::pressReturn() {
    auto d = delegate.lock();
    const bool allowed = !d || d->textFieldShouldReturn(*this);
    sendActions(ControlEvent::EditingDidEndOnExit);
    return allowed;
}

bool TextField::handleTap() {
    if (View::handleTap()) return true;
    return becomeFirstResponder();
}

}  // namespace kit::ui
