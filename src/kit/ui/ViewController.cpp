/*
 * Implements screens: a view loaded on first use, child screens held by shared_ptr with plain
 * pointers back to the parent, and a modal chain hung on the outermost container (presented_
 * owned, presenting_ plain). Appearance runs in two phases through transition(). The will-calls
 * run at once through appearanceWill(), which recurses into the visible child and into the
 * children whose views lie inside. The did-calls follow in a posted task through appearanceDid().
 * View moves report back through childViewMoved(), so a child screen appears or disappears as its
 * view enters or leaves a parent that is on screen.
 */
#include "kit/ui/ViewController.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit::ui {

ViewController::~ViewController() {
    // The back links are plain pointers, so they are cleared here to keep the presented screen and
    // the children from pointing at a freed screen.
    if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
    for (auto& child : children_) release(*child);
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    // A null screen, this screen itself, and a screen that is already a child are all ignored.
    if (!child || child.get() == this || child->parent_ == this) return;
    child->removeFromParentViewController();
    adopt(*child);
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    auto keep = shared_from_this();  // the parent may hold the last reference
    auto& siblings = parent_->children_;
    const auto found = std::find(siblings.begin(), siblings.end(), keep);
    if (found == siblings.end()) return;  // a screen of a navigation stack or a tab bar
    // Reached only when the parent's own list held this screen; otherwise parent_ stays set.
    siblings.erase(found);
    parent_ = nullptr;
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenInView() const {
    std::vector<std::shared_ptr<ViewController>> inside;
    if (!view_) return inside;
    for (const auto& child : children_) {
        // The view check leaves out a child that shares this screen's own view, because
        // isDescendantOf counts a view as its own descendant.
        if (child->isViewLoaded() && child->view_ != view_ && child->view_->isDescendantOf(*view_)) inside.push_back(child);
    }
    return inside;
}

void ViewController::childViewMoved(ViewController& screen) {
    ViewController* parent = screen.parent_;
    if (!parent) return;
    const auto& siblings = parent->children_;
    // Only children added through addChildViewController count; a screen held by a navigation
    // stack or a tab bar is left to its container.
    if (std::none_of(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &screen; })) return;
    const bool inView = parent->view_ && screen.view_ && screen.view_->isDescendantOf(*parent->view_);
    // Example: a pager that is on screen adds a page's view, so shown is true while the page's
    // appeared_ is false; the page gets will-appear now and did-appear in a task.
    const bool shown = parent->appeared_ && inView;
    // No calls are made when the state already matches, so moving a view within the parent's view
    // stays quiet.
    if (shown == screen.appeared_) return;
    transition(shown ? nullptr : &screen, shown ? &screen : nullptr, false);
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        loadView();
        // A loadView() override that sets no view still gets the default plain view, and
        // viewDidLoad() runs after either case.
        if (!view_) setView(std::make_shared<View>(mainScreenBounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view loses its owner, so it stops passing touches and moves to this screen.
    if (view_) view_->owner_.reset();
    view_ = std::move(view);
    if (view_) view_->owner_ = weak_from_this();
}

void ViewController::loadView() { setView(std::make_shared<View>(mainScreenBounds())); }

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Parents are walked nearest first, so the innermost navigation controller wins.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return sharedFrom(nav);
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p)) return sharedFrom(tabs);
    }
    return nullptr;
}

ViewController* ViewController::outermost() {
    ViewController* vc = this;
    while (vc->parent_) vc = vc->parent_;
    return vc;
}

const ViewController* ViewController::outermost() const {
    const ViewController* vc = this;
    while (vc->parent_) vc = vc->parent_;
    return vc;
}

// Presentation state lives on the outermost container, so asking any screen in the same parent
// chain gives the same answer.
std::shared_ptr<ViewController> ViewController::presentedViewController() const { return outermost()->presented_; }

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto* presenting = outermost()->presenting_;
    return presenting ? presenting->shared_from_this() : nullptr;
}

void ViewController::transition(ViewController* disappearing, ViewController* appearing, bool animated,
                                std::function<void()> completion) {
    // These shared_ptrs keep both screens alive until the posted did-calls have run.
    auto out = disappearing ? disappearing->shared_from_this() : nullptr;
    auto in = appearing ? appearing->shared_from_this() : nullptr;
    // The disappearing screen's will-call comes before the appearing screen's.
    if (out) out->appearanceWill(false, animated);
    if (in) in->appearanceWill(true, animated);
    RunLoop::main().post([out, in, animated, completion = std::move(completion)] {
        if (out) out->appearanceDid(false, animated);
        if (in) in->appearanceDid(true, animated);
        if (completion) completion();
    });
}

void ViewController::appearanceWill(bool appearing, bool animated) {
    // The view is loaded before viewWillAppear so that the override can use it.
    if (appearing) view();
    // appeared_ is set before the callbacks, so isAppearing() already reads true inside
    // viewWillAppear and false inside viewWillDisappear.
    appeared_ = appearing;
    if (appearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    if (auto* child = visibleChild()) child->appearanceWill(appearing, animated);
    for (auto& child : childrenInView()) {
        // Children already in the wanted state, such as one that appeared through childViewMoved,
        // are skipped.
        if (child->appeared_ != appearing) child->appearanceWill(appearing, animated);
    }
}

void ViewController::appearanceDid(bool appearing, bool animated) {
    // Once per change: a child may hear the same did-call from its parent and from its own move.
    if (didAppear_ == appearing) return;
    didAppear_ = appearing;
    if (appearing) {
        viewDidAppear(animated);
    } else {
        viewDidDisappear(animated);
    }
    if (auto* child = visibleChild()) child->appearanceDid(appearing, animated);
    for (auto& child : childrenInView()) {
        // Only children whose will-call state matches get the did-call; a child that changed state
        // since then is skipped.
        if (child->appeared_ == appearing) child->appearanceDid(appearing, animated);
    }
}

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
    if (!vc) return;
    // Presentation hangs on the top of the parent chain, so a child screen presents from its
    // outermost container.
    ViewController* host = outermost();
    if (host->presented_) {
        kit::log("kit: a screen was presented over one that already presents another; ignored");
        return;
    }
    // Refuses a screen that is already presented, one that is a child of another screen, or the
    // host itself.
    if (vc->presenting_ || vc->parent_ || vc.get() == host) {
        kit::log("kit: a screen that is already shown was presented again; ignored");
        return;
    }
    auto window = Window::keyWindow();
    if (window && !window->isShowing(*host)) {
        kit::log("kit: a screen was presented over one that is not on screen; ignored");
        return;
    }
    host->presented_ = vc;
    vc->presenting_ = host;
    // Without a key window the links and appearance calls still happen, but no view is placed.
    if (window) {
        vc->view()->setFrame(window->bounds());
        // The view is added last, so it lies above everything else in the window.
        window->addSubview(vc->view());
    }
    // A presented screen that does not cover its presenter (an alert) leaves the host without a
    // disappear call.
    transition(vc->coversPresenter() ? host : nullptr, vc.get(), animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* host = outermost();
    // When the host presents nothing it is itself presented, so its presenter does the dismissing.
    ViewController* target = host->presented_ ? host : host->presenting_;
    if (!target) return;
    // Read before the links are cut below.
    const bool covered = target->presented_->coversPresenter();
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collects every screen stacked above the target: if A presents B and B presents C, dismissing
    // from A gives [B, C].
    for (auto vc = target->presented_; vc; vc = vc->presented_) chain.push_back(vc);
    for (auto& vc : chain) {
        if (vc->isViewLoaded()) vc->view_->removeFromSuperview();
        vc->presenting_ = nullptr;
    }
    // This runs after all the views are removed; `chain` keeps the screens alive while their links
    // are reset.
    for (auto& vc : chain) vc->presented_.reset();
    target->presented_.reset();
    // The screens between the target and the top are marked gone without calls; in [B, C] only C
    // hears will/did-disappear, through the transition below.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->appeared_ = false;
    // The target hears will/did-appear only if the dismissed screen covered it.
    transition(chain.back().get(), covered ? target : nullptr, animated, std::move(completion));
}

}  // namespace kit::ui
