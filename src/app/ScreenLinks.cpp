#include "app/ScreenLinks.h"

#include "account/WXApiManager.h"
#include "account/WXloginViewController.h"
#include "account/WeChatClient.h"
#include "app/AppLink.h"
#include "centre/MyFriendViewController.h"
#include "centre/WalletLinks.h"
#include "account/WelcomeViewController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "mall/HealthMallViewController.h"
#include "farm/UsertillageorderModel.h"
#include "order/AreaPickerViewController.h"
#include "order/EvaluationViewController.h"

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

// One mivo:// link: its host and what opens its screen (most present it over the top screen).
struct ScreenLink {
    std::string_view host;
    bool (*open)();
};

template <std::shared_ptr<ViewController> (*make)()>
bool presented() {
    return presentOverTop(make());
}

std::shared_ptr<ViewController> welcome() { return std::make_shared<WelcomeViewController>(); }
std::shared_ptr<ViewController> weChatSignIn() {
    return inClosableStack(std::make_shared<WXloginViewController>(), "微信登录");
}
std::shared_ptr<ViewController> healthMall() {
    return inClosableStack(std::make_shared<HealthMallViewController>(), "健康商城");
}
// The evaluation screen with a sample adoption order.
std::shared_ptr<ViewController> evaluation() {
    return inClosableStack(
        EvaluationViewController::make(UsertillageorderModel::fromJson(EvaluationViewController::sampleOrder())), "评价");
}

const ScreenLink kLinks[] = {
    {"welcome", presented<welcome>},
    {"wxlogin", presented<weChatSignIn>},
    {"areapicker", presented<AreaPickerViewController::inClosableStack>},
    {"healthmall", presented<healthMall>},
    {"friends", presented<MyFriendViewController::inClosableStack>},
    {"evaluation", presented<evaluation>},
    // The wallet pages are pushed on the stack on show, as their openers would push them.
    {"points", [] { return openWalletLink("points"); }},
    {"oldwithdraw", [] { return openWalletLink("oldwithdraw"); }},
};

}  // namespace

bool openScreenLink(const std::string& url) {
    if (WeChatClient::handleOpenURL(url, WXApiManager::sharedManager())) return true;
    const AppLink link = AppLink::parse(url);
    if (link.scheme != "mivo") return false;
    for (const auto& entry : kLinks)
        if (entry.host == link.host) return entry.open();
    return false;
}
