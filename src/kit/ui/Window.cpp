/*
 * Holds the window: a weakly kept key window, a root screen placed in the window, and the chain of
 * screens presented over the root that isShowing() and topViewController() walk.
 * setRootViewController() swaps the root and makes appearance calls only once the window has been
 * made visible.
 */
#include "kit/ui/Window.h"

#include "kit/ui/ViewController.h"

namespace kit::ui {
namespace {
std::weak_ptr<Window> key;
}

// The fixed size used for windows and for default screen views.
Rect mainScreenBounds() { return {0, 0, 375, 667}; }

Window::Window() : Window(mainScreenBounds()) {}

Window::Window(const Rect& frame) : View(frame) { backgroundColor = Color::white(); }

Window::~Window() = default;

std::shared_ptr<Window> Window::keyWindow() { return key.lock(); }

void Window::makeKeyAndVisible() {
    // The window becomes key on each call, but appearance calls are made only the first time.
    key = std::static_pointer_cast<Window>(shared_from_this());
    if (visible_) return;
    visible_ = true;
    if (root_) ViewController::transition(nullptr, root_.get(), false);
}

std::shared_ptr<ViewController> Window::topViewController() const {
    auto vc = root_;
    while (vc && vc->presented_) vc = vc->presented_;
    return vc;
}

bool Window::isShowing(const ViewController& vc) const {
    // True only for the root and the screens presented above it, not for their child screens.
    for (auto p = root_; p; p = p->presented_) {
        if (p.get() == &vc) return true;
    }
    return false;
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    if (root == root_) return;
    if (root && isShowing(*root)) {
        // A screen presented over the root becomes the root: the screens under it are let go and
        // what is on screen stays as it is (no appearance calls).
        for (auto vc = root_; vc != root; vc = vc->presented_) {
            if (vc->isViewLoaded() && vc->view()->superview() == this) vc->view()->removeFromSuperview();
        }
        // presenting_ is set here because root lies on the chain and is not the root; cutting the
        // link lets the screens below it go once root_ is replaced.
        root->presenting_->presented_.reset();
        root->presenting_ = nullptr;
        root_ = std::move(root);
        return;
    }
    auto oldTop = topViewController();
    // Every screen on the old chain whose view is loaded and sits in the window loses that view.
    for (auto vc = root_; vc; vc = vc->presented_) {
        if (vc->isViewLoaded() && vc->view()->superview() == this) vc->view()->removeFromSuperview();
    }
    root_ = std::move(root);
    if (root_) {
        root_->view()->setFrame(bounds());
        // Index 0 puts the root under any other subviews of the window.
        insertSubview(root_->view(), 0);
    }
    // The old top disappears and the new root appears only when the window is already visible;
    // before that, makeKeyAndVisible() gives the root its calls.
    if (visible_) ViewController::transition(oldTop.get(), root_.get(), false);
}

}  // namespace kit::ui
