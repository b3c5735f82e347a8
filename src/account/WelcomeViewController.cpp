/*
 * Shows the login view with skip and close buttons, and opens registration or login in a new
 * navigation controller according to the touched button's tag. The login view's timer runs only
 * while the page is on screen: it starts on appearance when none is running and stops on
 * disappearance.
 */
#include "account/WelcomeViewController.h"

#include "account/LoginViewController.h"
#include "common/Outlets.h"
#include "account/RegisterViewController.h"
#include "kit/ui/NavigationController.h"

void WelcomeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    loginView = LoginView::loadFromNib(view()->bounds());
    loginView->outletName = "loginView";
    view()->addSubview(loginView);
    skipBtn = addOutlet<kit::ui::Button>(*view(), "skipBtn", {305, 30, 60, 30});
    skipBtn->setTitle("跳过");
    skipBtn->tag = 2;

    closeBtn = addOutlet<kit::ui::Button>(*view(), "closeBtn", {10, 30, 60, 30});
    closeBtn->setTitle("关闭");
    closeBtn->tag = 3;

    const auto weak = kit::ui::weakFrom(this);
    for (auto& button : {loginView->registerBtn, loginView->LoginBtn, skipBtn}) {
        button->addTarget([weak](kit::ui::Control& sender) {
            if (auto self = weak.lock()) self->clickBtn(sender);
        });
    }
    closeBtn->addTarget([weak](kit::ui::Control&) {
        if (auto self = weak.lock()) self->dismissViewController(true);
    });
}

void WelcomeViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Close shows only when another controller presented this page; touching it dismisses the
    // page.
    closeBtn->hidden = !presentingViewController();
    if (!loginView->timer) loginView->getTimer();
}

void WelcomeViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    loginView->stopTimer();
}

void WelcomeViewController::clickBtn(kit::ui::Control& sender) {
    std::shared_ptr<kit::ui::ViewController> root;
    // Tag 0 opens registration, and tags 1 and 2 open login, so skip leads to the same login
    // screen. Any other tag, such as close's 3, does nothing here.
    switch (sender.tag) {
    case 0:
        root = std::make_shared<RegisterViewController>();
        break;
    case 1:
    case 2:
        root = std::make_shared<LoginViewController>();
        break;
    default:
        return;
    }
    presentViewController(std::make_shared<kit::ui::NavigationController>(root), true);
}
