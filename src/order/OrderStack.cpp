/*
 * Edits the navigation stack by comparing screen pointers, so a page's position on the stack does
 * not matter.
 */
#include "order/OrderStack.h"

#include "kit/ui/NavigationController.h"

#include <algorithm>

void removeFromStack(kit::ui::ViewController& from, const kit::ui::ViewController* screen) {
    auto nav = from.navigationController();
    if (!nav || !screen) return;
    auto stack = nav->viewControllers();
    const auto it = std::find_if(stack.begin(), stack.end(), [screen](const auto& vc) { return vc.get() == screen; });
    if (it == stack.end()) return;
    stack.erase(it);
    nav->setViewControllers(std::move(stack), true);
}

void popScreen(kit::ui::ViewController& screen) {
    auto nav = screen.navigationController();
    if (!nav) return;
    const kit::ui::ViewController* entry = &screen;
    while (entry->parentViewController() && entry->parentViewController() != nav.get()) entry = entry->parentViewController();
    const auto& stack = nav->viewControllers();
    const auto it = std::find_if(stack.begin(), stack.end(), [entry](const auto& vc) { return vc.get() == entry; });
    // With the stack [A, B, C] and screen B, this pops back to A and drops B and C. The root A has
    // nothing below it and is left alone.
    if (it == stack.end() || it == stack.begin()) return;
    nav->popToViewController(*(it - 1), true);
}
