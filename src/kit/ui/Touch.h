#pragma once
// When a person's tap reaches a view. A tap on `view` gets through only when
//  - the view and every view above it are shown (not hidden, alpha above 0.01) and take touches
//    (userInteractionEnabled);
//  - the view, if it is a control, is enabled;
//  - no view drawn over it takes the touch: at each level up the tree, a later sibling that is
//    shown, takes touches and whose frame contains the tapped point (the view's centre) catches
//    the tap instead (a progress overlay or a cover view does this).
// A tap that gets through is handled by View::handleTap(): tap recognisers fire, a control sends
// its touch-up-inside actions, a switch flips, a text field takes the keyboard.
#include <string>

namespace kit::ui {

class View;

// Why a tap on `view` would not reach it; empty when it would.
std::string touchRefusal(const View& view);
// Whether `view` and the views above it are shown and take touches (the first rule alone).
bool isReachable(const View& view);
// A person's tap: false when the rules refuse it or nothing responds.
bool tap(View& view);

}  // namespace kit::ui
