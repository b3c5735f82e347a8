#pragma once
// Registration with a code from the SMS verification-code service: the web service says whether
// the number is taken, the SMS service sends the code and checks it, and a checked code opens the
// password form with the number and that code. Shown as the root of a navigation stack; "back"
// closes it.
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class RegisterViewController : public kit::ui::ViewController {
public:
    RegisterViewController();

    std::shared_ptr<kit::ui::TextField> phoneNumberTF;
    std::shared_ptr<kit::ui::TextField> checkTF;
    std::shared_ptr<kit::ui::Button> checkBtn;  // send the code
    std::shared_ptr<kit::ui::Button> button;    // "注 册": check the code and go on

    void loadView() override;
    void viewDidLoad() override;
    void getUI();
    void addButton();
    void backBtn();
    void getChangeNumber(kit::ui::Control& sender);
    void registerBtnClick();
    void touchesBegan() override;
};
