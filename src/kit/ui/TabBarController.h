#pragma once
// Tabs: one child screen per tab, the selected one's view filling the controller's view above the
// tab bar. Each tab's item is its screen's tabBarItem (title, image, selected image, selected title
// colour); for a navigation stack whose own item is empty, its root screen's item. A title left
// empty is the screen's title. The tab bar hides while the selected tab's navigation stack holds a
// screen with hidesBottomBarWhenPushed.
#include "kit/ui/ViewController.h"

#include <memory>
#include <vector>

namespace kit::ui {

class TabBarController : public ViewController {
public:
    TabBarController() = default;
    ~TabBarController() override;

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    int selectedIndex() const { return selected_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    bool isTabBarVisible() const;
    // The item tab `index` shows (with its title filled in as described above).
    TabBarItem itemForTab(int index) const;

    void loadView() override;
    void viewWillAppear(bool animated) override;

protected:
    ViewController* visibleChild() const override { return selectedViewController().get(); }

private:
    void show(int index);

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = 0;
};

}  // namespace kit::ui
