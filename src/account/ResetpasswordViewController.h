#pragma once
// Password recovery, second step: a new password and its repeat, sent with the number and the code
// that passed the check. After the change a new login screen takes over (RootPresentation.h).
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class ResetpasswordViewController : public kit::ui::ViewController {
public:
    std::string phone;  // the number whose code was checked
    std::string check;  // that code

    std::shared_ptr<kit::ui::TextField> passwordTF;
    std::shared_ptr<kit::ui::TextField> againTF;
    std::shared_ptr<kit::ui::Button> putinBtn;

    void loadView() override;
    void viewDidLoad() override;
    void putin(kit::ui::Control& sender);
    void touchesBegan() override;
};
