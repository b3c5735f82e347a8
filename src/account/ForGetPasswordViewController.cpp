/*
 * Runs the first step of password recovery: a number field, a code field, a get-code button and a
 * next button, all created in loadView. change checks that the number has 11 characters and
 * requests a code, leaving the answer to tellCodeSent. putin checks that the code has four
 * characters, and once the service accepts it, presents a ResetpasswordViewController that carries
 * the checked number and code. viewDidLoad styles buttons that loadView created, so loadView must
 * run first.
 */
#include "account/ForGetPasswordViewController.h"

#include "account/AccountSteps.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "account/ResetpasswordViewController.h"
#include "common/CustomColors.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

using kit::ui::Button;
using kit::ui::TextField;

ForGetPasswordViewController::ForGetPasswordViewController() { title = "找回密码"; }

void ForGetPasswordViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();
    phoneTF = addOutlet<TextField>(*root, "phoneTF", {30, 100, 315, 40});
    phoneTF->placeholder = "请输入手机号";
    phoneTF->keyboardType = kit::ui::KeyboardType::PhonePad;
    changeTf = addOutlet<TextField>(*root, "changeTf", {30, 160, 200, 40});
    changeTf->placeholder = "请输入验证码";
    changeTf->keyboardType = kit::ui::KeyboardType::NumberPad;
    changeBtn = addOutlet<Button>(*root, "changeBtn", {240, 160, 105, 40});
    changeBtn->setTitle("获取验证码");
    changeBtn->setTitleColor(kit::ui::Color::black());
    putinBtn = addOutlet<Button>(*root, "putinBtn", {30, 240, 315, 44});
    putinBtn->setTitle("下一步");

    // Both button targets capture this one weak pointer, so the buttons do not own the screen, and
    // a tap after it has gone does nothing.
    const auto weak = kit::ui::weakFrom(this);
    changeBtn->addTarget([weak](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->change(sender);
    });
    putinBtn->addTarget([weak](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->putin(sender);
    });
    setView(root);
}

void ForGetPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem.leftBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "返回登录",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = kit::ui::weakFrom(this)](kit::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
    // Styling the buttons here depends on loadView having already created putinBtn and changeBtn.
    putinBtn->layer.cornerRadius = 5;
    putinBtn->layer.masksToBounds = true;
    putinBtn->backgroundColor = CustomColors::customGreenColor();
    changeBtn->layer.cornerRadius = 5;
    changeBtn->layer.masksToBounds = true;
    changeBtn->layer.borderColor = kit::ui::Color::black();
    changeBtn->layer.borderWidth = 1;
}

// Dismisses the screen rather than popping it, since "返回登录" leaves the whole presented recovery
// flow.
void ForGetPasswordViewController::backBtn() { dismissViewController(true); }

void ForGetPasswordViewController::change(kit::ui::Control&) {
    // Only the length is checked; a number that is not eleven characters long, such as ten digits,
    // never reaches the service.
    if (!numberHasElevenCharacters(*this, phoneTF->text)) return;
    NetworkTool::getMobileNumberWithMobile(phoneTF->text, tellCodeSent(kit::ui::weakFrom(this)), failureAlert(*this));
}

void ForGetPasswordViewController::putin(kit::ui::Control&) {
    if (!codeHasFourCharacters(*this, changeTf->text)) return;
    // No answered callback is passed, so nothing runs after a refused code or a failed request
    // except the alerts.
    checkCode(*this, phoneTF->text, changeTf->text,
              [](kit::ui::ViewController& screen, const std::string& number, const std::string& code) {
                  auto reset = std::make_shared<ResetpasswordViewController>();
                  reset->phone = number;
                  reset->check = code;
                  // The reset screen is presented from this screen, on top of it; it is not
                  // pushed.
                  screen.presentViewController(reset, true);
              });
}

void ForGetPasswordViewController::touchesBegan() { view()->endEditing(true); }
