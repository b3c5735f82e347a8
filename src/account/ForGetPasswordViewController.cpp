#include "account/ForGetPasswordViewController.h"

#include "account/Outlets.h"
#include "account/ResetpasswordViewController.h"
#include "common/CustomColors.h"
#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Utf8.h"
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
    putinBtn->layer.cornerRadius = 5;
    putinBtn->layer.masksToBounds = true;
    putinBtn->backgroundColor = CustomColors::customGreenColor();
    changeBtn->layer.cornerRadius = 5;
    changeBtn->layer.masksToBounds = true;
    changeBtn->layer.borderColor = kit::ui::Color::black();
    changeBtn->layer.borderWidth = 1;
}

void ForGetPasswordViewController::backBtn() { dismissViewController(true); }

void ForGetPasswordViewController::change(kit::ui::Control&) {
    if (kit::ui::utf16Length(phoneTF->text) != 11) {
        presentTipAlert(*this, "手机号码不正确");
        return;
    }
    NetworkTool::getMobileNumberWithMobile(phoneTF->text, [weak = kit::ui::weakFrom(this)](const nlohmann::json& answer) {
        auto self = weak.lock();
        if (!self) return;
        switch (kit::intValue(kit::member(answer, "status"))) {
        case 1:
            presentTipAlert(*self, "发送成功");
            break;
        case 0:
            presentTipAlert(*self, kit::textOf(kit::member(answer, "result")));
            break;
        default:
            break;
        }
    });
}

void ForGetPasswordViewController::putin(kit::ui::Control&) {
    if (kit::ui::utf16Length(changeTf->text) != 4) {
        presentTipAlert(*this, "验证码格式不正确");
        return;
    }
    // The reset screen gets the number and code that were checked, whatever the fields hold by then.
    const std::string code = changeTf->text;
    const std::string number = phoneTF->text;
    NetworkTool::getCheckcodeWithCode(
        code, number, [weak = kit::ui::weakFrom(this), code, number](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            switch (kit::intValue(kit::member(answer, "status"))) {
            case 1: {
                auto reset = std::make_shared<ResetpasswordViewController>();
                reset->phone = number;
                reset->check = code;
                self->presentViewController(reset, true);
                break;
            }
            case 0:
                presentTipAlert(*self, kit::textOf(kit::member(answer, "result")));
                break;
            default:
                break;
            }
        });
}

void ForGetPasswordViewController::touchesBegan() { view()->endEditing(true); }
