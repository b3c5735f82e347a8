#pragma once
// A tap recogniser: added to a view, it fires its action when a tap reaches that view (see
// Touch.h for when a tap gets through).
#include <functional>

namespace kit::ui {

class View;

class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Action action) : action_(std::move(action)) {}
    virtual ~GestureRecognizer() = default;

    bool enabled = true;
    // The view it is attached to (null when detached); the view owns the recogniser.
    View* view() const { return view_; }
    void fire() {
        if (action_) action_(*this);
    }

private:
    friend class View;
    Action action_;
    View* view_ = nullptr;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
};

}  // namespace kit::ui
