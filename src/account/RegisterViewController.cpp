/*
 * Runs the registration screen. loadView builds the number and code fields and the code button;
 * viewDidLoad styles that button and adds the back item and the centred register button. The code
 * button asks NetworkTool whether the number is taken and, if it is not, asks SmsCodeClient to
 * send a code. The register button has SmsCodeClient check the typed code, then opens the password
 * form. Each action and callback holds the screen weakly and does nothing once the screen is gone.
 */
#include "account/RegisterViewController.h"

#include "account/AccountSteps.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "account/SmsCodeClient.h"
#include "account/UserInfoViewController.h"
#include "common/CustomColors.h"
#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

namespace {

// The country code sent with every number to the SMS service.
constexpr const char* kZone = "86";

}  // namespace

RegisterViewController::RegisterViewController() { title = "注册"; }

void RegisterViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();
    phoneNumberTF = addOutlet<kit::ui::TextField>(*root, "phoneNumberTF", {30, 100, 200, 40});
    phoneNumberTF->placeholder = "请输入手机号";
    phoneNumberTF->keyboardType = kit::ui::KeyboardType::PhonePad;
    checkBtn = addOutlet<kit::ui::Button>(*root, "checkBtn", {240, 100, 105, 40});
    checkBtn->setTitle("获取验证码");
    checkBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->getChangeNumber(sender);
    });
    checkTF = addOutlet<kit::ui::TextField>(*root, "checkTF", {30, 160, 315, 40});
    checkTF->placeholder = "请输入验证码";
    checkTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    setView(root);
}

void RegisterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    getUI();
    navigationItem.leftBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "back",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = kit::ui::weakFrom(this)](kit::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
    addButton();
}

void RegisterViewController::getUI() {
    checkBtn->layer.cornerRadius = 3;
    checkBtn->backgroundColor = CustomColors::customBlueColor();
    checkBtn->layer.masksToBounds = true;
}

void RegisterViewController::addButton() {
    const kit::ui::Rect bounds = view()->bounds();
    // This centres a 100-by-30 button: on bounds 375 points wide, x = 187.5 - 50 = 137.5.
    button = addOutlet<kit::ui::Button>(*view(), "button", {bounds.midX() - 50, bounds.midY() - 15, 100, 30});
    button->backgroundColor = CustomColors::customYellowColor();
    button->setTitle("注 册");
    button->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->registerBtnClick();
    });
}

// Closes the screen as it was presented, with animation.
void RegisterViewController::backBtn() { dismissViewController(true); }

void RegisterViewController::getChangeNumber(kit::ui::Control&) {
    const std::string number = phoneNumberTF->text;
    if (!numberHasElevenCharacters(*this, number)) return;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::validationWithPhone(
        number,
        [weak, number](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // This is the same exact service text the login screen's register pane compares;
            // anything else counts as free.
            if (kit::textOf(kit::member(answer, "result")) == "该手机号已被注册！") {
                presentTipAlert(*self, "手机已被注册");
                return;
            }
            // A sent code is not announced: the person waits for the text message. The code goes to
            // the number that was checked, even if the field changed meanwhile.
            SmsCodeClient::getVerificationCode(0, number, kZone, {}, [weak](const std::optional<SmsError>& error) {
                // Only an error with code 0 raises the failure alert; any other error shows
                // nothing.
                if (error && error->code == 0) failureAlert(weak)();
            });
        },
        failureAlert(weak));
}

void RegisterViewController::registerBtnClick() {
    const std::string code = checkTF->text;
    if (!codeHasFourCharacters(*this, code)) return;
    // The number is read at this tap, so it is whatever the field holds now.
    const std::string number = phoneNumberTF->text;
    SmsCodeClient::commitVerificationCode(
        code, number, kZone, [weak = kit::ui::weakFrom(this), code, number](const std::optional<SmsError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // Without a usable answer nothing was verified: that is a failed request.
            if (error) {
                // Code 0 is reported as a network failure, and any other code as a wrong
                // verification code.
                presentTipAlert(*self, error->code == 0 ? kNetworkFailureMessage : "验证码错误");
                return;
            }
            auto form = std::make_shared<UserInfoViewController>();
            form->phone = number;
            form->code = code;
            self->presentViewController(form, true);
        });
}

void RegisterViewController::touchesBegan() {
    // Resigning both fields closes the keyboard, whichever field is being edited.
    phoneNumberTF->resignFirstResponder();
    checkTF->resignFirstResponder();
}
