/*
 * Decides whether a simulated tap could reach a view, and delivers it. A view is reachable only
 * when it and each ancestor is shown, has alpha above 0.01 and takes interaction. touchRefusal
 * also reports a disabled control, and a later sibling of the view or of an ancestor that takes
 * touches and covers the view's centre. It returns an empty string when nothing blocks.
 */
#include "kit/ui/Touch.h"

#include "kit/ui/Control.h"

#include <algorithm>

namespace kit::ui {
namespace {

bool takesTouches(const View& v) { return !v.hidden && v.alpha > 0.01 && v.userInteractionEnabled; }

std::string describe(const View& v) { return v.outletName.empty() ? "another view" : "'" + v.outletName + "'"; }

}  // namespace

bool isReachable(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        if (!takesTouches(*v)) return false;
    }
    return true;
}

std::string touchRefusal(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        // The nearest view is checked first, so the reason names the lowest blocking view; each
        // view is checked for hidden, then transparent, then non-interactive.
        if (v->hidden) return v == &view ? "it is hidden" : "a view above it is hidden";
        if (v->alpha <= 0.01) return v == &view ? "it is transparent" : "a view above it is transparent";
        if (!v->userInteractionEnabled) {
            return v == &view ? "it takes no touches" : "a view above it takes no touches";
        }
    }
    if (auto control = dynamic_cast<const Control*>(&view); control && !control->enabled) return "it is disabled";

    // The centre starts in the superview's coordinates. At each level it becomes the grandparent's
    // by subtracting the parent's bounds origin and adding its frame origin. Example: (50,50) with
    // bounds origin (0,20) and frame origin (10,100) becomes (60,130).
    Point p{view.frame().midX(), view.frame().midY()};
    for (const View* v = &view; const View* parent = v->superview(); v = parent) {
        const auto& siblings = parent->subviews();
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == v; });
        // Only siblings after v in subviews are tested as covering it.
        for (++it; it != siblings.end(); ++it) {
            if (takesTouches(**it) && (*it)->frame().contains(p)) return "it is covered by " + describe(**it);
        }
        p = {p.x - parent->bounds().origin.x + parent->frame().minX(),
             p.y - parent->bounds().origin.y + parent->frame().minY()};
    }
    return {};
}

// handleTap runs only when touchRefusal finds nothing in the way; the result is then handleTap's.
bool tap(View& view) { return touchRefusal(view).empty() && view.handleTap(); }

}  // namespace kit::ui
