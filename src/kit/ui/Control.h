#pragma once
// A control: a view with target/action pairs per event, an enabled flag and a selected flag.
#include "kit/ui/View.h"

#include <functional>
#include <utility>
#include <vector>

namespace kit::ui {

enum class ControlEvent {
    TouchUpInside,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit,
};

// The states a button keeps titles, colours and images for.
enum class ControlState { Normal, Selected, Disabled };

class Control : public View {
public:
    using View::View;
    using Action = std::function<void(Control& sender)>;

    bool enabled = true;
    bool selected = false;
    // Disabled wins over selected.
    ControlState state() const;

    // Actions run in the order they were added. A reused cell that adds its action again each
    // time it is filled must remove the old one first (removeTargets).
    void addTarget(Action action, ControlEvent event = ControlEvent::TouchUpInside);
    void removeTargets(ControlEvent event);
    bool hasTargets(ControlEvent event) const;
    void sendActions(ControlEvent event);

    // A tap: the tap recognisers if there are any, else the touch-up-inside actions.
    bool handleTap() override;

private:
    std::vector<std::pair<ControlEvent, Action>> targets_;
};

}  // namespace kit::ui
