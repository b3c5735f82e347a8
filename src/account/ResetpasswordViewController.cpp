/*
 * Runs the second recovery step. loadView builds two secure ASCII fields and a submit button.
 * putin checks the pair locally and sends the number, the repeat and the code to NetworkTool. A
 * status-200 answer shows a tip, and confirming that tip replaces this screen with a new login
 * screen.
 */
#include "account/ResetpasswordViewController.h"

#include "account/AccountSteps.h"
#include "common/ConfirmedTip.h"
#include "account/LoginViewController.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "common/RootPresentation.h"
#include "common/CustomColors.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

using kit::ui::TextField;

void ResetpasswordViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();
    passwordTF = addOutlet<TextField>(*root, "passwordTF", {30, 100, 315, 40});
    passwordTF->placeholder = "请输入6-16位字母加数字的新密码";
    againTF = addOutlet<TextField>(*root, "againTF", {30, 160, 315, 40});
    againTF->placeholder = "请再次输入新密码";
    for (auto& field : {passwordTF, againTF}) {
        field->secureTextEntry = true;
        field->keyboardType = kit::ui::KeyboardType::ASCIICapable;
    }
    putinBtn = addOutlet<kit::ui::Button>(*root, "putinBtn", {30, 240, 315, 44});
    putinBtn->setTitle("提交");
    putinBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->putin(sender);
    });
    setView(root);
}

void ResetpasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    putinBtn->layer.cornerRadius = 5;
    putinBtn->layer.masksToBounds = true;
    putinBtn->backgroundColor = CustomColors::customYellowColor();
}

void ResetpasswordViewController::putin(kit::ui::Control&) {
    // A false result ends the tap before anything is sent.
    if (!newPasswordReady(*this, passwordTF->text, againTF->text, "密码必须为6-16位字母加数字的组合")) return;
    NetworkTool::confirmForgetPasswordWithMobile(
        phone, againTF->text, check, [weak = kit::ui::weakFrom(this)](const nlohmann::json& answer) {
            auto self = weak.lock();
            // Any status other than 200, like a screen that is gone, ends here without a message.
            if (!self || kit::intValue(kit::member(answer, "status")) != 200) return;
            presentConfirmedTip(*self, "修改成功", [weak] {
                // This runs only once the tip is confirmed, and only if this screen still exists.
                if (auto self = weak.lock()) presentAsRoot(*self, std::make_shared<LoginViewController>());
            });
        },
        failureAlert(*this));
}

void ResetpasswordViewController::touchesBegan() { view()->endEditing(true); }
