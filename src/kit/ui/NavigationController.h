#pragma once
// A navigation stack: the top screen's view fills the controller's view under a navigation bar
// showing the top screen's title, its bar buttons and, when the stack is deeper than one and the
// top screen has no left button, a back button that pops it. The stack can be read and replaced
// whole.
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

struct NavigationBar {
    bool hidden = false;
    std::string backgroundImage{};
};

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    NavigationBar navigationBar;
    void setNavigationBarHidden(bool hidden, bool /*animated*/ = false) { navigationBar.hidden = hidden; }

    // Pushing a screen that is already on the stack throws std::logic_error.
    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // The popped screen, or null when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Pops the screens above `vc` (none when `vc` is not on the stack).
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                     bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> stack, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // The screen presented over the stack, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() const;

    // The back button, as the bar shows it for the top screen.
    bool showsBackButton() const;
    std::string backButtonTitle() const;

    void loadView() override;

protected:
    ViewController* visibleChild() const override { return stack_.empty() ? nullptr : stack_.back().get(); }

private:
    void replaceStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
};

}  // namespace kit::ui
