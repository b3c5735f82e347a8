/*
 * Keeps a control's actions per event and turns a tap that no recogniser took into its
 * touch-up-inside actions.
 */
#include "kit/ui/Control.h"

#include <algorithm>

namespace kit::ui {

ControlState Control::state() const {
    if (!enabled) return ControlState::Disabled;
    return selected ? ControlState::Selected : ControlState::Normal;
}

void Control::addTarget(Action action, ControlEvent event) {
    // An empty action is dropped.
    if (action) targets_.emplace_back(event, std::move(action));
}

void Control::removeTargets(ControlEvent event) {
    std::erase_if(targets_, [&](const auto& t) { return t.first == event; });
}

bool Control::hasTargets(ControlEvent event) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const auto& t) { return t.first == event; });
}

void Control::sendActions(ControlEvent event) {
    auto keep = shared_from_this();  // an action may remove the control from the tree
    // The loop runs over a copy, so an action that adds or removes targets does not disturb this
    // pass; a removed action still runs this time.
    for (const auto& [e, action] : std::vector(targets_)) {
        if (e == event) action(*this);
    }
}

// The tap is always reported as handled.
bool Control::handleTap() {
    if (View::handleTap()) return true;
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace kit::ui
