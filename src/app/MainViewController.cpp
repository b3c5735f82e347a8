#include "app/MainViewController.h"

#include "centre/UserViewController.h"
#include "common/BaseViewController.h"
#include "common/TipAlert.h"
#include "farm/TillageViewController.h"
#include "kit/ui/NavigationController.h"
#include "mall/FruitMallViewController.h"
#include "mall/ShopCartViewController.h"
#include "store/FMDBsqlite.h"

#include <memory>
#include <vector>

using kit::net::Reachability;
using kit::net::ReachabilityStatus;
using kit::ui::ViewController;

namespace {

struct Tab {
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

constexpr int kHomeTab = 2;

}  // namespace

void MainViewController::viewDidLoad() {
    TabBarController::viewDidLoad();

    auto& reachability = Reachability::shared();
    reachability.setStatusHandler([self = kit::ui::sharedFrom(this)](ReachabilityStatus status) {
        self->networkStatusChanged(status);
    });
    reachability.startMonitoring();

    std::vector<std::shared_ptr<ViewController>> stacks;
    for (const auto& tab : kTabs) {
        auto root = tab.make();
        root->title = tab.title;
        root->tabBarItem.image = tab.image;
        root->tabBarItem.selectedImage = tab.selectedImage;
        root->tabBarItem.selectedTitleColor = kit::ui::Color::orange();
        stacks.push_back(std::make_shared<kit::ui::NavigationController>(root));
    }
    setViewControllers(std::move(stacks));
    setSelectedIndex(kHomeTab);

    FMDBsqlite::openWithCartForSQLdate();
}

void MainViewController::networkStatusChanged(ReachabilityStatus status) {
    logNetworkStatus(status);
    switch (status) {
    case ReachabilityStatus::Unknown:
        presentTipAlert(*this, "未识别网络");
        break;
    case ReachabilityStatus::NotReachable:
        presentTipAlert(*this, "无网络连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
        presentTipAlert(*this, "您在4g网络下", true);
        break;
    case ReachabilityStatus::ReachableViaWiFi:
        break;
    }
}
