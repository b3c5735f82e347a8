#pragma once
// The login screen: three panes behind three tab buttons (tags 0, 1, 2): registration by SMS code,
// login by phone number and password, login by farm-owner number (庄主编号) and password. A
// successful login stores the user record and puts the tab frame over the screen (which is then
// let go, see RootPresentation.h). The phone pane shows first.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"
#include "service/NetworkTool.h"

#include <memory>
#include <string>

class LoginViewController : public kit::ui::ViewController {
public:
    LoginViewController();

    std::shared_ptr<kit::ui::ImageView> logoIV;
    std::shared_ptr<kit::ui::Button> registerBtn, phoneBtn, accountBtn;
    std::shared_ptr<kit::ui::View> registerView, phoneView, accountView;
    // phone pane
    std::shared_ptr<kit::ui::Label> phoneNumberLabel;
    std::shared_ptr<kit::ui::TextField> phoneNumberTF, checkTF;
    std::shared_ptr<kit::ui::Button> phoneLoginBtn, forgetBtn;
    // farm-owner number pane
    std::shared_ptr<kit::ui::TextField> accountnumTF, accountpasswordTF;
    std::shared_ptr<kit::ui::Button> accountLoginBtn;
    // register pane
    std::shared_ptr<kit::ui::TextField> registerphoneTF, registernumTF;
    std::shared_ptr<kit::ui::Button> registercheckBtn, registerLoginBtn;
    // the progress overlay of the latest request
    std::shared_ptr<kit::ui::ProgressOverlay> hud;

    void loadView() override;
    void viewDidLoad() override;
    void getUI();
    // Tab switch by the sender's tag.
    void clickBtn(kit::ui::Control& sender);
    void clickPhoneLoginBtn();
    void accountBtnClick();
    void forgetPassworkBtn(kit::ui::Control& sender);
    void touchesBegan() override;
    // Register pane: send the code, then check it and go on to the password form.
    void getChangeNumber();
    void registerBtnClick();

private:
    // The texts that tell the two logins apart.
    struct LoginTexts {
        const char* empty;     // either field empty
        const char* notFound;  // status 106
        const char* refused;   // status 0; nullptr shows nothing
    };
    using Send = void (*)(const std::string&, const std::string&, NetworkTool::Callback, NetworkTool::Failure);
    void login(const std::string& name, const std::string& password, const LoginTexts& texts, Send send);
    void loginAnswered(const nlohmann::json& answer, const LoginTexts& texts);
    void flashOverlay();
    void hideOverlaySoon();
};
