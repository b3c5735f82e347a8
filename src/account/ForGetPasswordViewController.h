#pragma once
// Password recovery, first step: the service sends a code to the phone and checks the code the
// person types; a passing code opens the reset screen. Presented by the login screen as the root
// of a navigation stack; "返回登录" closes it.
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class ForGetPasswordViewController : public kit::ui::ViewController {
public:
    ForGetPasswordViewController();

    std::shared_ptr<kit::ui::TextField> phoneTF;
    std::shared_ptr<kit::ui::TextField> changeTf;  // the code
    std::shared_ptr<kit::ui::Button> changeBtn;    // send the code
    std::shared_ptr<kit::ui::Button> putinBtn;     // next step

    void loadView() override;
    void viewDidLoad() override;
    void backBtn();
    void change(kit::ui::Control& sender);
    void putin(kit::ui::Control& sender);
    void touchesBegan() override;
};
