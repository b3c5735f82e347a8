#pragma once
// A tap recogniser: added to a view, it fires its action when a tap reaches that view (see
// Touch.h for when a tap gets through).
//
// A tap lands at a point of the view (tapLocation): the view's centre, or, when a subview that
// takes touches lies over the centre, the nearest point of the view that no such subview covers
// (a person taps the part of a dimming cover that is not under the panel it holds). Before a
// recogniser acts on the touch its delegate may refuse it (gestureRecognizerShouldBegin); both
// the delegate and the action can read the touch's location (locationInView).
#include "kit/ui/Geometry.h"

#include <functional>
#include <memory>

namespace kit::ui {

class View;
class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Whether the recogniser may act on the touch now under way (its location is known).
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Action action) : action_(std::move(action)) {}
    virtual ~GestureRecognizer() = default;

    bool enabled = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate;

    // The view it is attached to (null when detached); the view owns the recogniser.
    View* view() const { return view_; }
    // Where the last touch lay, in the coordinates of `view` (of the recogniser's own view when
    // null). Views are taken in one tree; transforms are not applied (they change only the look).
    Point locationInView(const View* view) const;

    // A touch at `location` (in the recogniser's view's coordinates): when enabled and the
    // delegate lets it begin, the action runs. Returns whether it did.
    bool touch(Point location);
    // Runs the action at once, asking no one.
    void fire() {
        if (action_) action_(*this);
    }

private:
    friend class View;
    Action action_;
    View* view_ = nullptr;
    Point location_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
};

// Where a person's tap on `view` lands, in the view's own coordinates (see above).
Point tapLocation(const View& view);
// The recognisers' part of a tap on `view` at `location` (in its own coordinates): every enabled
// recogniser whose delegate lets it begin fires. Returns whether one fired. View::handleTap()
// calls it with tapLocation(view); a test calls it to tap one particular point.
bool recognizeTap(View& view, Point location);

}  // namespace kit::ui
