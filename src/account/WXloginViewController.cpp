/*
 * Lays out a one-button WeChat sign-in page in viewDidLoad. A touch either sends the authorisation
 * request through WXApiManager or, when the WeChat app is not installed, presents an alert with
 * one dismissing action.
 */
#include "account/WXloginViewController.h"

#include "account/WXApiManager.h"
#include "account/WeChatClient.h"
#include "kit/ui/AlertController.h"

using kit::ui::AlertAction;

void WXloginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    myBtn = std::make_shared<kit::ui::Button>(kit::ui::Rect{100, 100, 100, 100});
    myBtn->outletName = "myBtn";
    myBtn->setTitle("登录");
    myBtn->backgroundColor = kit::ui::Color::red();
    // The target holds the page weakly, so the button does not keep its own page alive.
    myBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->click();
    });
    view()->addSubview(myBtn);
}

void WXloginViewController::click() {
    if (WeChatClient::isWXAppInstalled()) {
        WXApiManager::requestToken();
    } else {
        setupAlertController();
    }
}

void WXloginViewController::setupAlertController() {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("温馨提示", "请先安装微信客户端",
                                                                     kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", kit::ui::AlertActionStyle::Default));
    presentViewController(alert, true);
}
