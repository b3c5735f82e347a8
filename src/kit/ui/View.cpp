/*
 * Implements the view tree: each view stores its centre and bounds and derives its frame from
 * them, owns its subviews, and tells the owning screen when its root view moves between
 * superviews. Changes to size or to the subview list set a layout mark that layoutIfNeeded()
 * clears from the top down. animate() applies its changes at once and schedules the completion on
 * the main run loop; the completions are tracked weakly so that animationTimeRemaining() can
 * report the longest wait.
 */
#include "kit/ui/View.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <algorithm>

namespace kit::ui {

View::View(const Rect& frame) { setFrame(frame); }

// Children may outlive this view through other shared_ptrs, so their up-links are cleared rather
// than left pointing here.
View::~View() {
    for (auto& child : subviews_) child->superview_ = nullptr;
}

Rect View::frame() const {
    // The frame is rebuilt around the centre: centre (50, 50) with size 100x40 gives origin (0,
    // 30).
    return {center_.x - bounds_.size.width / 2, center_.y - bounds_.size.height / 2, bounds_.size.width,
            bounds_.size.height};
}

void View::setFrame(const Rect& frame) {
    // Only a size change marks layout; moving the view does not.
    if (frame.size != bounds_.size) needsLayout_ = true;
    bounds_.size = frame.size;
    center_ = {frame.midX(), frame.midY()};
}

void View::setBounds(const Rect& bounds) {
    // The centre is kept, so a new size grows around it, and a new bounds origin (scrolling)
    // leaves the frame where it was.
    const Point c = center_;
    if (bounds.size != bounds_.size) needsLayout_ = true;
    bounds_ = bounds;
    center_ = c;
}

void View::setLeft(double x) { setFrame({{x, top()}, size()}); }
void View::setTop(double y) { setFrame({{left(), y}, size()}); }
// A right edge of 200 with a width of 50 sets left to 150.
void View::setRight(double r) { setLeft(r - width()); }
void View::setBottom(double b) { setTop(b - height()); }
void View::setWidth(double w) { setFrame({origin(), {w, height()}}); }
void View::setHeight(double h) { setFrame({origin(), {width(), h}}); }
void View::setOrigin(Point p) { setFrame({p, size()}); }
void View::setSize(Size s) { setFrame({origin(), s}); }

double View::screenX() const {
    double x = 0;
    // Frame origins are added up the superview chain, from this view to the root.
    for (const View* v = this; v; v = v->superview_) x += v->left();
    return x;
}

double View::screenY() const {
    double y = 0;
    for (const View* v = this; v; v = v->superview_) y += v->top();
    return y;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view || view.get() == this) return;
    // Reinserting into the same superview removes the view first, so `index` counts the list
    // without it; the parameter keeps the view alive through the erase.
    if (view->superview_ == this) {
        std::erase(subviews_, view);
    } else if (view->superview_) {
        view->superview_->detachChild(*view);  // a move: its screen hears about it once, below
    }
    view->superview_ = this;
    needsLayout_ = true;
    // The owner is read before `view` is moved into the list.
    auto owner = view->owner_.lock();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     std::move(view));
    // The screen is told after the insertion, so childViewMoved sees the view in its new place.
    if (owner) ViewController::childViewMoved(*owner);
}

void View::detachChild(View& child) {
    child.superview_ = nullptr;
    needsLayout_ = true;
    std::erase_if(subviews_, [&](const auto& v) { return v.get() == &child; });
}

void View::removeFromSuperview() {
    if (!superview_) return;
    auto keep = shared_from_this();  // the superview may hold the last reference
    superview_->detachChild(*this);
    // The owning screen hears of the removal only after the view has left the tree.
    if (auto owner = owner_.lock()) ViewController::childViewMoved(*owner);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    // addSubview on the current superview takes the view out and appends it again, which draws it
    // on top.
    if (view && view->superview_ == this) addSubview(view);
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
    // The search is depth first with this view checked first; because tag defaults to 0,
    // viewWithTag(0) on an untagged view returns the view itself.
    if (tag == wanted) return shared_from_this();
    for (auto& child : subviews_) {
        if (auto found = child->viewWithTag(wanted)) return found;
    }
    return nullptr;
}

bool View::isDescendantOf(const View& ancestor) const {
    // The loop starts at this view, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_) {
        if (v == &ancestor) return true;
    }
    return false;
}

bool View::endEditing(bool /*force*/) {
    auto responder = TextField::firstResponder();
    // `force` is not used; the result is false when no text field is first responder or when it
    // lies outside this subtree.
    if (!responder || !responder->isDescendantOf(*this)) return false;
    return responder->resignFirstResponder();
}

void View::touchesBegan() {
    if (auto owner = owner_.lock()) {
        owner->touchesBegan();
    } else if (superview_) {
        superview_->touchesBegan();
    }
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // The recogniser keeps a plain back pointer, which removeGestureRecognizer clears.
    recognizer->view_ = this;
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (std::erase(recognizers_, recognizer) > 0) recognizer->view_ = nullptr;
}

bool View::handleTap() { return recognizeTap(*this, tapLocation(*this)); }

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The mark is cleared before layoutSubviews() runs, so marks set during that layout stay
        // set for the next pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // The loop walks a copy, so subviews added or removed by a child's layout do not disturb it,
    // and the children stay alive meanwhile.
    for (auto& child : std::vector(subviews_)) child->layoutIfNeeded();
}

namespace {
// The completions of animations under way (as one-shot timers of the run loop).
std::vector<std::weak_ptr<Timer>> animationCompletions;
}  // namespace

void View::animate(double duration, const std::function<void()>& changes, std::function<void()> completion) {
    if (changes) changes();
    if (!completion) return;
    // A zero or negative duration still runs the completion later, as a posted task, and never
    // inline.
    if (duration <= 0) {
        RunLoop::main().post(std::move(completion));
        return;
    }
    // Finished or invalidated timers are dropped before each new one is added, so the list holds
    // only pending timers plus the new one.
    std::erase_if(animationCompletions, [](const std::weak_ptr<Timer>& weak) {
        auto timer = weak.lock();
        return !timer || !timer->isValid();
    });
    // The timer is stored weakly, so this list never keeps it alive.
    animationCompletions.push_back(RunLoop::main().postAfter(duration, std::move(completion)));
}

double animationTimeRemaining() {
    const TimePoint now = RunLoop::main().now();
    Duration left = Duration::zero();
    for (const auto& weak : animationCompletions) {
        auto timer = weak.lock();
        // The longest wait wins: timers due in 0.3 s and 0.5 s give 0.5. Starting from zero keeps
        // an overdue timer from making the result negative.
        if (timer && timer->isValid()) left = std::max(left, timer->fireDate() - now);
    }
    return std::chrono::duration<double>(left).count();
}

}  // namespace kit::ui
