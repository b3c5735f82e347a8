#pragma once
// The welcome page: the slogan pager with its register and log-in buttons, a "跳过" button that
// goes to the login screen too, and, while the page is presented over another screen, a "关闭"
// button that closes it. Reached by the link "mivo://welcome" (app/ScreenLinks.h).
#include "account/LoginView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

#include <memory>

class WelcomeViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<LoginView> loginView;
    std::shared_ptr<kit::ui::Button> skipBtn;   // tag 2
    std::shared_ptr<kit::ui::Button> closeBtn;  // tag 3; shown only while the page is presented

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // By the sender's tag: 0 the SMS-code registration page, 1 and 2 the login screen, each as the
    // root of a new navigation stack.
    void clickBtn(kit::ui::Control& sender);
};
