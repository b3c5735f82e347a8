/*
 * Opens the two wallet pages that links reach. openWalletLink compares the host, builds the page
 * and hands it to push, which finds the navigation stack on show through stackOnShow and pushes
 * the page with the bottom bar hidden. The points page also needs the stored openid, which is read
 * before the page is built.
 */
#include "centre/WalletLinks.h"

#include "centre/FruitwithdrawViewController.h"
#include "centre/IntegralViewController.h"

#include "account/UserModel.h"

#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

namespace {

// The navigation stack on show: the top screen's, or its selected tab's.
std::shared_ptr<kit::ui::NavigationController> stackOnShow() {
    auto window = kit::ui::Window::keyWindow();
    auto screen = window ? window->topViewController() : nullptr;
    // A tab frame on top is looked through to its selected tab's screen; a top screen that is not
    // a navigation controller gives null.
    if (auto tabs = std::dynamic_pointer_cast<kit::ui::TabBarController>(screen)) screen = tabs->selectedViewController();
    return std::dynamic_pointer_cast<kit::ui::NavigationController>(screen);
}

void push(std::shared_ptr<kit::ui::ViewController> page) {
    auto stack = stackOnShow();
    if (!stack) {
        kit::log("没有可打开页面的导航栈");
        return;
    }
    page->hidesBottomBarWhenPushed = true;
    stack->pushViewController(std::move(page), true);
}

}  // namespace

bool openWalletLink(const std::string& host) {
    if (host == "points") {
        const std::string openid = UserModel::storedOpenid();
        if (openid.empty()) {
            kit::log("积分返现需要登录");
            // True still means the host was recognised; only an unknown host returns false.
            return true;
        }
        auto page = std::make_shared<IntegralViewController>();
        page->openid = openid;
        push(page);
        return true;
    }
    if (host == "oldwithdraw") {
        push(std::make_shared<FruitwithdrawViewController>());
        return true;
    }
    return false;
}
