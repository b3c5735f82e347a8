#include "kit/ui/GestureRecognizer.h"

#include "kit/ui/View.h"

#include <optional>
#include <vector>

namespace kit::ui {
namespace {

// A point in `view`'s coordinates as its tree's root view sees it.
Point toRoot(const View& view, Point p) {
    for (const View* v = &view; v->superview(); v = v->superview()) {
        p = {p.x - v->bounds().origin.x + v->frame().minX(), p.y - v->bounds().origin.y + v->frame().minY()};
    }
    return p;
}

// A point of the root's coordinates in `view`'s.
Point fromRoot(const View& view, Point p) {
    std::vector<const View*> chain;
    for (const View* v = &view; v->superview(); v = v->superview()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const View* v = *it;
        p = {p.x - v->frame().minX() + v->bounds().origin.x, p.y - v->frame().minY() + v->bounds().origin.y};
    }
    return p;
}

bool takesTouches(const View& v) { return !v.hidden && v.alpha > 0.01 && v.userInteractionEnabled; }

// Whether a subview of `view` that takes touches lies over `p` (in `view`'s coordinates).
bool covered(const View& view, Point p) {
    for (const auto& child : view.subviews()) {
        if (takesTouches(*child) && child->frame().contains(p)) return true;
    }
    return false;
}

}  // namespace

Point GestureRecognizer::locationInView(const View* view) const {
    if (!view || !view_ || view == view_) return location_;
    return fromRoot(*view, toRoot(*view_, location_));
}

bool GestureRecognizer::touch(Point location) {
    if (!enabled) return false;
    location_ = location;
    if (auto d = delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    fire();
    return true;
}

Point tapLocation(const View& view) {
    const Rect b = view.bounds();
    const Point centre{b.midX(), b.midY()};
    if (!covered(view, centre)) return centre;
    // The free point nearest the centre among the middles of a grid of cells over the bounds.
    constexpr int kCells = 32;
    std::optional<Point> best;
    double bestDistance = 0;
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const Point p{b.minX() + (column + 0.5) * b.size.width / kCells,
                          b.minY() + (row + 0.5) * b.size.height / kCells};
            if (covered(view, p)) continue;
            const double dx = p.x - centre.x;
            const double dy = p.y - centre.y;
            const double distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best.value_or(centre);
}

bool recognizeTap(View& view, Point location) {
    bool fired = false;
    for (auto recognizer : std::vector(view.gestureRecognizers())) {
        if (recognizer->touch(location)) fired = true;
    }
    return fired;
}

}  // namespace kit::ui
