/*
 * Stores each button attribute per control state in a map and resolves it through one lookup, so
 * the current* accessors follow state changes without extra bookkeeping.
 */
#include "kit/ui/Button.h"

#include "kit/ui/TextMetrics.h"

namespace kit::ui {
namespace {

// Tries the state's own value, then the Normal value, then the fallback. Example: a title set only
// for Normal as "登录" is returned for Disabled too; with no Normal entry either, the fallback comes
// back.
template <class T>
T lookup(const std::map<ControlState, T>& values, ControlState state, T fallback) {
    if (auto it = values.find(state); it != values.end()) return it->second;
    if (auto it = values.find(ControlState::Normal); it != values.end()) return it->second;
    return fallback;
}

}  // namespace

void Button::setTitle(std::string title, ControlState state) { titles_[state] = std::move(title); }
void Button::setTitleColor(Color color, ControlState state) { titleColors_[state] = color; }
void Button::setImage(std::string name, ControlState state) { images_[state] = std::move(name); }
void Button::setBackgroundImage(std::string name, ControlState state) { backgrounds_[state] = std::move(name); }

std::string Button::titleForState(ControlState state) const { return lookup(titles_, state, std::string()); }
Color Button::titleColorForState(ControlState state) const { return lookup(titleColors_, state, Color::white()); }
std::string Button::imageForState(ControlState state) const { return lookup(images_, state, std::string()); }
std::string Button::backgroundImageForState(ControlState state) const {
    return lookup(backgrounds_, state, std::string());
}

// Example: a title measuring w at the default 15 points gives w + 12 wide and 15 × 1.2 + 12 = 30
// high.
Size Button::sizeThatFits() const { return {textWidth(currentTitle(), titleFontSize) + 12, titleFontSize * 1.2 + 12}; }

}  // namespace kit::ui
