#include "app/AccountLinks.h"

#include "account/WXApiManager.h"
#include "account/WXloginViewController.h"
#include "account/WeChatClient.h"
#include "app/AppLink.h"
#include "app/WelcomeViewController.h"
#include "kit/ui/Window.h"

namespace {

bool presentOverTop(std::shared_ptr<kit::ui::ViewController> page) {
    auto window = kit::ui::Window::keyWindow();
    auto top = window ? window->topViewController() : nullptr;
    if (!top) return false;
    top->presentViewController(std::move(page), true);
    return true;
}

}  // namespace

bool openAccountLink(const std::string& url) {
    if (WeChatClient::handleOpenURL(url, WXApiManager::sharedManager())) return true;
    const AppLink link = AppLink::parse(url);
    if (link.scheme != "mivo") return false;
    if (link.host == "welcome") return presentOverTop(std::make_shared<WelcomeViewController>());
    if (link.host == "wxlogin") return presentOverTop(std::make_shared<WXloginViewController>());
    return false;
}
