#include "app/ScreenLinks.h"

#include "account/WXApiManager.h"
#include "account/WXloginViewController.h"
#include "account/WeChatClient.h"
#include "app/AppLink.h"
#include "account/WelcomeViewController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "mall/HealthMallViewController.h"
#include "farm/UsertillageorderModel.h"
#include "order/AreaPickerViewController.h"
#include "order/EvaluationViewController.h"
#include "order/UserAddressListViewController.h"

#include <string_view>

namespace {

using kit::ui::ViewController;

bool presentOverTop(std::shared_ptr<ViewController> page) {
    auto window = kit::ui::Window::keyWindow();
    auto top = window ? window->topViewController() : nullptr;
    if (!top) return false;
    top->presentViewController(std::move(page), true);
    return true;
}

// `page` titled `title` in a navigation stack of its own whose bar button "返回" closes it: such a
// page has nothing else that leads away from it.
std::shared_ptr<ViewController> inClosableStack(std::shared_ptr<ViewController> page, std::string title) {
    page->title = std::move(title);
    auto navigation = std::make_shared<kit::ui::NavigationController>(page);
    page->navigationItem.leftBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "返回",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = std::weak_ptr<kit::ui::NavigationController>(navigation)](kit::ui::BarButtonItem&) {
            if (auto stack = weak.lock()) stack->dismissViewController(true);
        }});
    return navigation;
}

// One mivo:// link: its host and the screen it presents over the top screen.
struct ScreenLink {
    std::string_view host;
    std::shared_ptr<ViewController> (*make)();
};

const ScreenLink kLinks[] = {
    {"welcome", []() -> std::shared_ptr<ViewController> { return std::make_shared<WelcomeViewController>(); }},
    {"wxlogin", [] { return inClosableStack(std::make_shared<WXloginViewController>(), "微信登录"); }},
    {"areapicker", AreaPickerViewController::inClosableStack},
    {"healthmall", [] { return inClosableStack(std::make_shared<HealthMallViewController>(), "健康商城"); }},
    {"addresses", [] { return inClosableStack(std::make_shared<UserAddressListViewController>(), "地址管理"); }},
    {"evaluation", [] { return inClosableStack(EvaluationViewController::make(UsertillageorderModel::fromJson(
                                                   EvaluationViewController::sampleOrder())), "评价"); }},
};

}  // namespace

bool openScreenLink(const std::string& url) {
    if (WeChatClient::handleOpenURL(url, WXApiManager::sharedManager())) return true;
    const AppLink link = AppLink::parse(url);
    if (link.scheme != "mivo") return false;
    for (const auto& entry : kLinks)
        if (entry.host == link.host) return presentOverTop(entry.make());
    return false;
}
