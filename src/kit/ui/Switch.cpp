/*
 * When the base view consumes the tap, the switch neither flips nor reports.
 */
#include "kit/ui/Switch.h"

namespace kit::ui {

bool Switch::handleTap() {
    if (View::handleTap()) return true;
    on_ = !on_;
    sendActions(ControlEvent::ValueChanged);
    return true;
}

}  // namespace kit::ui
