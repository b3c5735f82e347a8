/*
 * Owns the tab screens as adopted children and puts the selected one's view into its own. show
 * acts only once this view is loaded and appearing, which is why loadView and viewWillAppear both
 * call it to catch up. Changing the selected screen while appearing runs the child transition from
 * the old screen to the new one.
 */
#include "kit/ui/TabBarController.h"

#include "kit/ui/NavigationController.h"

#include <algorithm>

namespace kit::ui {

TabBarController::~TabBarController() {
    // Undoes the adopt made for each tab.
    for (auto& vc : tabs_) release(*vc);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selected_ >= 0 && selected_ < static_cast<int>(tabs_.size()) ? tabs_[selected_] : nullptr;
}

void TabBarController::loadView() {
    ViewController::loadView();
    show(selected_);
}

void TabBarController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    show(selected_);
}

// Puts the view of tab `index` in place of the selected one's. Like the phone, a tab's screen is
// loaded only once the tabs are on screen, and then only the selected one.
void TabBarController::show(int index) {
    if (!isViewLoaded() || !isAppearing()) return;
    for (auto& vc : tabs_) {
        // isViewLoaded is checked first so that inspecting a tab never loads its view, and only
        // views placed in this controller's view are removed.
        if (vc->isViewLoaded() && vc->view()->superview() == view().get()) vc->view()->removeFromSuperview();
    }
    if (index >= 0 && index < static_cast<int>(tabs_.size())) {
        tabs_[index]->view()->setFrame(view()->bounds());
        view()->addSubview(tabs_[index]->view());
    }
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    auto old = selectedViewController();
    for (auto& vc : tabs_) release(*vc);
    tabs_.clear();
    for (auto& vc : controllers) {
        if (!vc) continue;
        adopt(*vc);
        tabs_.push_back(vc);
    }
    // Keeps the index inside the new tabs: 3 tabs with index 5 give 2, and no tabs give 0.
    selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(tabs_.size()) - 1));
    show(selected_);
    auto now = selectedViewController();
    // The transition runs only when the selected screen itself changed, not when the same
    // controller stays at the selected index.
    if (isAppearing() && old != now) transition(old.get(), now.get(), animated);
}

void TabBarController::setSelectedIndex(int index) {
    // Reselecting the current tab does nothing, so no transition runs.
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selected_) return;
    auto old = selectedViewController();
    selected_ = index;
    show(index);
    if (isAppearing()) transition(old.get(), tabs_[index].get(), false);
}

bool TabBarController::isTabBarVisible() const {
    auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    if (!nav) return true;
    const auto& stack = nav->viewControllers();
    return std::none_of(stack.begin(), stack.end(), [](const auto& vc) { return vc->hidesBottomBarWhenPushed; });
}

TabBarItem TabBarController::itemForTab(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return {};
    const ViewController* vc = tabs_[index].get();
    auto* nav = dynamic_cast<const NavigationController*>(vc);
    const auto& own = vc->tabBarItem;
    // Falls back to the root screen only when the stack has no title, item title or item image of
    // its own.
    if (nav && !nav->viewControllers().empty() && own.title.empty() && own.image.empty() && vc->title.empty()) {
        vc = nav->viewControllers().front().get();
    }
    TabBarItem item = vc->tabBarItem;
    if (item.title.empty()) item.title = vc->title;
    return item;
}

}  // namespace kit::ui
