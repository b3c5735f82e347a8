/*
 * Every change to the stack goes through replaceStack: push, the pops and setViewControllers each
 * build the new stack and hand it over. replaceStack rejects nulls and duplicates before touching
 * anything. It then adopts the new screens, swaps the top view inside the controller's view when
 * that view is loaded, and runs the appearance transition while appearing. The screens that left
 * are released last. The destructor releases every screen still on the stack.
 */
#include "kit/ui/NavigationController.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kit::ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (!root) return;
    adopt(*root);
    stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    for (auto& vc : stack_) release(*vc);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

void NavigationController::loadView() {
    ViewController::loadView();
    if (auto top = topViewController()) {
        top->view()->setFrame(view()->bounds());
        view()->addSubview(top->view());
    }
}

void NavigationController::replaceStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    std::set<ViewController*> seen;
    for (auto& vc : stack) {
        // Null or repeated screens throw before any state changes, so a failed push leaves the
        // stack as it was.
        if (!vc || !seen.insert(vc.get()).second) {
            throw std::logic_error("a screen may stand on a navigation stack only once");
        }
    }
    auto oldTop = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& vc : stack_) {
        if (!seen.contains(vc.get())) removed.push_back(vc);
    }
    for (auto& vc : stack) adopt(*vc);
    stack_ = std::move(stack);
    auto newTop = topViewController();
    if (isViewLoaded() && oldTop != newTop) {
        // Removes the old top's view only while it is still a direct subview here, so a view
        // already moved elsewhere is left alone.
        if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == view().get()) {
            oldTop->view()->removeFromSuperview();
        }
        if (newTop) {
            newTop->view()->setFrame(view()->bounds());
            view()->addSubview(newTop->view());
        }
    }
    if (isAppearing() && oldTop != newTop) transition(oldTop.get(), newTop.get(), animated);
    // Removed screens are released only after the transition, so the old top is still adopted when
    // the transition runs on it.
    for (auto& vc : removed) release(*vc);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    auto stack = stack_;
    stack.push_back(std::move(vc));
    replaceStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped: a stack of one screen, or an empty one, returns null.
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    replaceStack({stack_.begin(), stack_.end() - 1}, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    if (it == stack_.end()) return {};
    // The screens above vc, bottom to top: with stack [A, B, C] and vc = A this is [B, C].
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    replaceStack({stack_.begin(), it + 1}, animated);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    replaceStack(std::move(stack), animated);
}

bool NavigationController::showsBackButton() const {
    if (stack_.size() < 2) return false;
    const auto& item = stack_.back()->navigationItem;
    return !item.hidesBackButton && !item.leftBarButtonItem;
}

// Taken from the screen under the top, in this order: its item's back-button title, its item's
// title, its own title, else the fixed default.
std::string NavigationController::backButtonTitle() const {
    if (stack_.size() < 2) return {};
    const auto& previous = *stack_[stack_.size() - 2];
    if (!previous.navigationItem.backButtonTitle.empty()) return previous.navigationItem.backButtonTitle;
    if (!previous.navigationItem.title.empty()) return previous.navigationItem.title;
    return previous.title.empty() ? "返回" : previous.title;
}

}  // namespace kit::ui
