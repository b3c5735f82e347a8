#pragma once
// The application's window: it shows its root screen and, over it, the screens presented from it.
// One window is the key window; presentations and the terminal screen use it.
#include "kit/ui/View.h"

#include <memory>

namespace kit::ui {

class ViewController;

// The phone's screen: 375 × 667 points.
Rect mainScreenBounds();

class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    // Replaces the root screen (and whatever was presented over the old one). A screen that is
    // already presented over the root takes its place, keeping what is presented over it: the
    // screens under it are let go and the window shows the same.
    void setRootViewController(std::shared_ptr<ViewController> root);
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Makes this the key window and shows it: the root screen appears.
    void makeKeyAndVisible();
    static std::shared_ptr<Window> keyWindow();

    // The screen on top: the last one presented over the root (the root when none).
    std::shared_ptr<ViewController> topViewController() const;
    // Whether `vc` is the root or one of the screens presented over it.
    bool isShowing(const ViewController& vc) const;

private:
    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
};

}  // namespace kit::ui
