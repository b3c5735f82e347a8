#pragma once
// The password form of a registration: the person sets a password and repeats it; each field is
// checked when its editing ends, and the register button takes touches only after a passing
// repeat. A registration stores the new user and puts the tab frame over the form.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class UserInfoViewController : public kit::ui::ViewController, public kit::ui::TextFieldDelegate {
public:
    std::string phone;  // the number whose code was checked
    std::string code;   // the code that passed the check

    std::shared_ptr<kit::ui::TextField> passworkTF;  // tag 0
    std::shared_ptr<kit::ui::TextField> againTF;     // tag 1
    std::shared_ptr<kit::ui::ImageView> passworkIV, againIV;  // "right" or "fales"
    std::shared_ptr<kit::ui::Label> pwError, sameError;
    std::shared_ptr<kit::ui::Button> uploadBtn;

    void loadView() override;
    void viewDidLoad() override;
    void textFieldDidEndEditing(kit::ui::TextField& field) override;
    void touchesBegan() override;
    void clickBtn(kit::ui::Control& sender);

private:
    void setUploadEnabled(bool enabled);
};
