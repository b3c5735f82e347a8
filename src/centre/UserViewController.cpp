#include "centre/UserViewController.h"

#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/RootPresentation.h"
#include "account/UserModel.h"
#include "common/TipAlert.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"

using kit::net::Reachability;
using kit::net::ReachabilityStatus;
using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;
using kit::ui::BarButtonItem;

void UserViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();

    const auto weak = kit::ui::weakFrom(this);
    navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "退出登录", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
    navigationItem.leftBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "修改密码", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->changePasswordBtn();
        }});

    auto& reachability = Reachability::shared();
    reachability.setStatusHandler([self = kit::ui::sharedFrom(this)](ReachabilityStatus status) {
        self->networkStatusChanged(status);
    });
    reachability.startMonitoring();
}

void UserViewController::backBtn() {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "是否退出登录",
                                                                     kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default,
                                                  [weak = kit::ui::weakFrom(this)](AlertAction&) {
                                                      auto self = weak.lock();
                                                      if (!self) return;
                                                      UserModel::remove();
                                                      presentAsRoot(*self, std::make_shared<LoginViewController>());
                                                  }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void UserViewController::changePasswordBtn() {
    auto change = std::make_shared<ChangePasswordViewController>();
    change->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(change, true);
}

void UserViewController::networkStatusChanged(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::Unknown:
        presentTipAlert(*this, "未识别网络");
        break;
    case ReachabilityStatus::NotReachable:
        presentTipAlert(*this, "无网络连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
    case ReachabilityStatus::ReachableViaWiFi:
        break;
    }
}
