#include "kit/ui/TextField.h"

#include "kit/ui/Utf8.h"

namespace kit::ui {
namespace {
std::weak_ptr<TextField> currentResponder;

// The byte offset of UTF-16 position `units` in `s`.
std::size_t byteOffset(const std::string& s, std::size_t units) {
    std::size_t bytes = 0;
    std::size_t seen = 0;
    for (char32_t c : codePoints(s)) {
        if (seen >= units) break;
        seen += c >= 0x10000 ? 2 : 1;
        bytes += toUtf8(c).size();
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

bool TextField::change(Range range, const std::string& replacement) {
    if (auto d = delegate.lock(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    const std::size_t from = byteOffset(text, range.location);
    const std::size_t to = byteOffset(text, range.location + range.length);
    text.replace(from, to - from, replacement);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::typeText(std::string_view newText) {
    if (!isFirstResponder()) return false;
    if (!text.empty()) change({0, utf16Length(text)}, "");
    for (char32_t c : codePoints(newText)) change({utf16Length(text), 0}, toUtf8(c));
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
