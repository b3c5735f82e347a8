#pragma once
// Changing the password of the logged-in user, pushed on the owner's-centre stack; the bar button
// "提交" sends the change, and a successful change returns to the stack's root.
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class ChangePasswordViewController : public kit::ui::ViewController {
public:
    ChangePasswordViewController();

    std::shared_ptr<kit::ui::TextField> phoneTF;
    std::shared_ptr<kit::ui::TextField> oldPassword;
    std::shared_ptr<kit::ui::TextField> passwordTF;
    std::shared_ptr<kit::ui::TextField> againPassword;

    void loadView() override;
    void viewDidLoad() override;
    void uploadBtn();
    void touchesBegan() override;
};
