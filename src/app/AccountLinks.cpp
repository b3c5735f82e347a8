/*
 * Routes an opened link to the account pages. The WeChat client sees each link first. A mivo link
 * is then matched by host to a page presented over the key window's top screen, and any other mivo
 * host goes to openWalletLink. The helpers in the anonymous namespace build or present those pages
 * and share no state between calls.
 */
#include "app/AccountLinks.h"

#include "account/WXApiManager.h"
#include "account/WXloginViewController.h"
#include "account/WeChatClient.h"
#include "app/AppLink.h"
#include "account/WelcomeViewController.h"
#include "centre/WalletLinks.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "order/AreaPickerViewController.h"

namespace {

// Presents `page`, animated, over the key window's top view controller. With no key window, or no
// top screen, nothing is shown and false comes back, so the link counts as not handled.
bool presentOverTop(std::shared_ptr<kit::ui::ViewController> page) {
    auto window = kit::ui::Window::keyWindow();
    auto top = window ? window->topViewController() : nullptr;
    if (!top) return false;
    top->presentViewController(std::move(page), true);
    return true;
}

// The WeChat sign-in page in a navigation stack of its own whose bar button "返回" closes it: the
// page itself has only its sign-in button, and nothing else leads away from it.
std::shared_ptr<kit::ui::ViewController> closableWeChatPage() {
    auto page = std::make_shared<WXloginViewController>();
    page->title = "微信登录";
    // The stack is made before the bar button so that the button's action can capture it. The
    // capture is weak because the page owns the item and the stack owns the page, so a strong
    // capture would keep the stack alive in a cycle.
    auto navigation = std::make_shared<kit::ui::NavigationController>(page);
    page->navigationItem.leftBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "返回",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = std::weak_ptr<kit::ui::NavigationController>(navigation)](kit::ui::BarButtonItem&) {
            // Once the stack is gone, a tap does nothing.
            if (auto stack = weak.lock()) stack->dismissViewController(true);
        }});
    return navigation;
}

}  // namespace

bool openAccountLink(const std::string& url) {
    // The WeChat answer comes under the WeChat app id's scheme, so it has to be tried before the
    // scheme test below turns it away.
    if (WeChatClient::handleOpenURL(url, WXApiManager::sharedManager())) return true;
    const AppLink link = AppLink::parse(url);
    if (link.scheme != "mivo") return false;
    if (link.host == "welcome") return presentOverTop(std::make_shared<WelcomeViewController>());
    if (link.host == "wxlogin") return presentOverTop(closableWeChatPage());
    if (link.host == "areapicker") return presentOverTop(AreaPickerViewController::inClosableStack());
    // Every other mivo host falls to the wallet links, and the result is false when those do not
    // know it either.
    if (openWalletLink(link.host)) return true;  // mivo://points, mivo://oldwithdraw
    return false;
}
