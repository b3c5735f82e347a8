#pragma once
// The view tree. A view owns its subviews (shared_ptr, drawn in order, the last on top); the link up
// to the superview is a plain pointer that the superview keeps right (it clears it when the child
// leaves or the superview goes), so a view may build its subviews in its own constructor.
//
// Geometry: `frame` is the view's rectangle in its superview's coordinates; `bounds` is the same
// rectangle in the view's own coordinates, whose origin is where its content starts (a scroll view
// moves its bounds' origin to scroll). The transform changes how the view is drawn, not its frame.
//
// Views are always made with std::make_shared (the tree and the touch rules rely on it).
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

class GestureRecognizer;
class ViewController;

struct Layer {
    double borderWidth = 0;
    Color borderColor = Color::black();
    double cornerRadius = 0;
    bool masksToBounds = false;  // clip the subviews to the bounds
};

class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- appearance (plain properties) ---
    bool hidden = false;
    double alpha = 1.0;
    Color backgroundColor = Color::clear();
    int tag = 0;
    bool userInteractionEnabled = true;
    Layer layer;
    Transform transform;
    // The name a screen gives the view when it builds it as an outlet ("phoneLoginBtn"); the
    // terminal screen and the driver use it as the view's handle.
    std::string outletName;

    // --- geometry ---
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center) { center_ = center; }

    // Frame accessors: each setter keeps the other frame values.
    double left() const { return frame().minX(); }
    double top() const { return frame().minY(); }
    double right() const { return frame().maxX(); }
    double bottom() const { return frame().maxY(); }
    double width() const { return bounds_.size.width; }
    double height() const { return bounds_.size.height; }
    double centerX() const { return center_.x; }
    double centerY() const { return center_.y; }
    Point origin() const { return frame().origin; }
    Size size() const { return bounds_.size; }
    void setLeft(double x);
    void setTop(double y);
    void setRight(double right);
    void setBottom(double bottom);
    void setWidth(double w);
    void setHeight(double h);
    void setCenterX(double x) { center_.x = x; }
    void setCenterY(double y) { center_.y = y; }
    void setOrigin(Point p);
    void setSize(Size s);
    // Sums of left() / top() over this view and every view above it.
    double screenX() const;
    double screenY() const;

    // The size the view would like (a label's text, a button's title); the current size for
    // views that have no preference. sizeToFit() applies it, keeping the origin.
    virtual Size sizeThatFits() const { return bounds_.size; }
    void sizeToFit() { setSize(sizeThatFits()); }

    // --- the tree ---
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    // Adds `view` on top of the others, taking it from its old superview first.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    // This view or the first descendant (depth first, in subview order) with `tag`.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isDescendantOf(const View& ancestor) const;
    // Ends editing in this view and below: the first responder among them resigns.
    bool endEditing(bool force = true);

    // --- touches ---
    // A touch on the view's background. By default it passes the touch on: to the view
    // controller whose root view this is, else to the superview.
    virtual void touchesBegan();
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // A finished tap that the touch rules let through (see Touch.h). The default hands it to the
    // view's tap recognisers where it lands (GestureRecognizer.h); returns whether anything
    // responded.
    virtual bool handleTap();

    // --- layout ---
    // Layout runs lazily: setNeedsLayout() marks the view, layoutIfNeeded() runs layoutSubviews()
    // on marked views here and below (the terminal screen does it before it reads the window).
    // A size change, and a subview added or removed, mark the view.
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // --- animation ---
    // Animations have no frames: `changes` runs at once (the end state), `completion` runs as a
    // task `duration` seconds later on the run loop's clock.
    static void animate(double duration, const std::function<void()>& changes, std::function<void()> completion = {});

    // The view controller whose root view this is (null for other views).
    std::shared_ptr<ViewController> owningViewController() const { return owner_.lock(); }

protected:
    // For views that add and remove their own subviews inside layoutSubviews() (the cells of a
    // list): those changes mark the view again, and clearing the mark once the layout is complete
    // keeps them from causing a second layout.
    bool needsLayout() const { return needsLayout_; }
    void clearNeedsLayout() { needsLayout_ = false; }

private:
    friend class ViewController;
    void detachChild(View& child);

    Point center_;
    Rect bounds_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<ViewController> owner_;
    bool needsLayout_ = false;
};

// Seconds until the completions of the animations under way have run, on the run loop's clock
// (0 when none is waiting). The terminal driver lets this time pass after each step.
double animationTimeRemaining();

// A shared_ptr / weak_ptr to an object that derives (through View or ViewController) from
// enable_shared_from_this: sharedFrom(this) inside a screen gives shared_ptr<ThatScreen>.
template <class T>
std::shared_ptr<T> sharedFrom(T* object) {
    return std::static_pointer_cast<T>(object->shared_from_this());
}
template <class T>
std::weak_ptr<T> weakFrom(T* object) {
    return sharedFrom(object);
}

}  // namespace kit::ui
