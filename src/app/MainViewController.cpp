/*
 * Builds the tab frame from a fixed table. Each entry's maker creates a root screen, which gets
 * the tab's title and images and is wrapped in a navigation stack of its own. The stacks become
 * the tabs in table order, and then the home tab is selected and the cart table opened.
 */
#include "app/MainViewController.h"

#include "centre/UserViewController.h"
#include "common/BaseViewController.h"
#include "farm/TillageViewController.h"
#include "kit/ui/NavigationController.h"
#include "mall/FruitMallViewController.h"
#include "mall/ShopCartViewController.h"
#include "store/FMDBsqlite.h"

#include <memory>
#include <vector>

using kit::ui::ViewController;

namespace {

struct Tab {
    // A plain function pointer, filled in by the make template below, so that the table can stay a
    // constant array.
    std::shared_ptr<ViewController> (*make)();
    const char* title;
    const char* image;
    const char* selectedImage;
};

template <class Screen>
std::shared_ptr<ViewController> make() {
    return std::make_shared<Screen>();
}

const Tab kTabs[] = {
    {make<TillageViewController>, "认耕园", "tillage", "tillage_select"},
    {make<FruitMallViewController>, "水果商城", "fruit", "fruit_select"},
    {make<UserViewController>, "庄主府", "home", "home_select"},
    {make<ShopCartViewController>, "购物车", "cart", "cart_select"},
};

// An index into kTabs that points to 庄主府, the third entry; it has to follow the table's order.
constexpr int kHomeTab = 2;

}  // namespace

void MainViewController::viewDidLoad() {
    TabBarController::viewDidLoad();

    // Alerts only; a tab screen that loads by network state installs its own rule once it shows.
    watchNetworkOf<MainViewController>(*this, [](MainViewController&) {
        return NetworkRule{.offline = {}, .online = {}, .mobileDataAlert = "您在4g网络下"};
    });

    std::vector<std::shared_ptr<ViewController>> stacks;
    for (const auto& tab : kTabs) {
        auto root = tab.make();
        root->title = tab.title;
        root->tabBarItem.image = tab.image;
        root->tabBarItem.selectedImage = tab.selectedImage;
        root->tabBarItem.selectedTitleColor = kit::ui::Color::orange();
        stacks.push_back(std::make_shared<kit::ui::NavigationController>(root));
    }
    // The tabs are set before the selection below, because that index refers to these stacks.
    setViewControllers(std::move(stacks));
    setSelectedIndex(kHomeTab);

    FMDBsqlite::openWithCartForSQLdate();
}
