/*
 * Builds the password form in code, checks each field as its editing ends, and posts the password
 * with the phone and code held by the controller. loadView lays out the fields, marks, error lines
 * and button. viewDidLoad makes the controller the fields' delegate and locks the button, which
 * only a passing check of the repeat in textFieldDidEndEditing unlocks. An answer with status 0 is
 * shown as a tip and closes the form once confirmed. An answer carrying a user record stores it
 * and makes the tab frame the root.
 */
#include "account/UserInfoViewController.h"

#include "account/AccountSteps.h"
#include "common/ConfirmedTip.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "account/PassWordUtils.h"
#include "common/RootPresentation.h"
#include "common/Screens.h"
#include "account/UserModel.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

using kit::ui::Color;
using kit::ui::Image;
using kit::ui::Label;
using kit::ui::TextField;

namespace {

// Adds a hidden red one-line label under a field; textFieldDidEndEditing shows it when that
// field's check fails.
std::shared_ptr<Label> addErrorLine(kit::ui::View& root, const char* name, double y, const char* text) {
    auto label = addOutlet<Label>(root, name, {30, y, 315, 20});
    label->text = text;
    label->fontSize = 13;
    label->textColor = Color::red();
    label->hidden = true;
    return label;
}

}  // namespace

void UserInfoViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = Color::white();

    auto heading = std::make_shared<Label>(kit::ui::Rect{30, 90, 315, 30}, "设置登录密码");
    root->addSubview(heading);

    passworkTF = addOutlet<TextField>(*root, "passworkTF", {30, 150, 270, 40});
    passworkTF->placeholder = "请输入6-16位字母加数字的密码";
    // The tags are how textFieldDidEndEditing tells the two fields apart: tag 0 is the password,
    // and any other tag is the repeat.
    passworkTF->tag = 0;
    passworkIV = addOutlet<kit::ui::ImageView>(*root, "passworkIV", {310, 155, 30, 30});
    pwError = addErrorLine(*root, "pwError", 192, "密码长度须为6到16位");

    againTF = addOutlet<TextField>(*root, "againTF", {30, 220, 270, 40});
    againTF->placeholder = "请再次输入密码";
    againTF->tag = 1;
    againIV = addOutlet<kit::ui::ImageView>(*root, "againIV", {310, 225, 30, 30});
    sameError = addErrorLine(*root, "sameError", 262, "两次输入的密码不一致");

    for (auto& field : {passworkTF, againTF}) {
        field->secureTextEntry = true;
        field->keyboardType = kit::ui::KeyboardType::ASCIICapable;
    }
    for (auto& mark : {passworkIV, againIV}) mark->hidden = true;

    uploadBtn = addOutlet<kit::ui::Button>(*root, "uploadBtn", {30, 300, 315, 44});
    uploadBtn->setTitle("注册");
    uploadBtn->layer.cornerRadius = 5;
    uploadBtn->backgroundColor = Color::gray();
    // The target holds the controller weakly, so the button does not keep its own controller
    // alive, and a touch after the controller is gone does nothing.
    uploadBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->clickBtn(sender);
    });
    setView(root);
}

void UserInfoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const std::shared_ptr<kit::ui::TextFieldDelegate> self = kit::ui::sharedFrom(this);
    for (auto& field : {passworkTF, againTF}) {
        field->delegate = self;
        field->clearButtonMode = kit::ui::ClearButtonMode::WhileEditing;
    }
    // Touches stay off until a repeat passes the check; the gray set in loadView already matches
    // this locked state.
    uploadBtn->userInteractionEnabled = false;
}

void UserInfoViewController::textFieldDidEndEditing(TextField& field) {
    if (field.tag == 0) {
        // A new valid password clears the repeat and hides its mark, because a repeat typed for an
        // earlier password no longer counts. Either way the button is locked until the repeat is
        // checked again.
        if (PassWordUtils::hasPasswordLength(passworkTF->text)) {
            againTF->text.clear();
            againIV->hidden = true;
            passworkIV->image = Image::named("right");
            pwError->hidden = true;
        } else {
            passworkIV->image = Image::named("fales");
            pwError->hidden = false;
        }
        passworkIV->hidden = false;
        setUploadEnabled(false);
    } else {
        // Both conditions are needed: a repeat that matches a password failing hasPasswordLength
        // still shows "fales" and leaves the button locked.
        const bool passes = againTF->text == passworkTF->text && PassWordUtils::hasPasswordLength(passworkTF->text);
        againIV->image = Image::named(passes ? "right" : "fales");
        sameError->hidden = passes;
        againIV->hidden = false;
        setUploadEnabled(passes);
    }
}

void UserInfoViewController::setUploadEnabled(bool enabled) {
    uploadBtn->userInteractionEnabled = enabled;
    uploadBtn->backgroundColor = enabled ? Color::green() : Color::gray();
}

void UserInfoViewController::touchesBegan() {
    passworkTF->resignFirstResponder();
    againTF->resignFirstResponder();
}

void UserInfoViewController::clickBtn(kit::ui::Control&) {
    // newPasswordReady checks both texts again before any request, with the given message for
    // special symbols. A false result ends the touch without sending.
    if (!newPasswordReady(*this, passworkTF->text, againTF->text, "密码不能包含特殊符号")) return;
    NetworkTool::uploadUserInfoDataWithPhone(
        phone, againTF->text, code, [weak = kit::ui::weakFrom(this)](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // Status 0 is handled as a refusal: its result text is shown, and the form closes only
            // after the tip is confirmed.
            if (kit::intValue(kit::member(answer, "status")) == 0) {
                // The weak pointer is captured again for the tip's callback, so neither the
                // pending request nor the tip keeps the controller alive.
                presentConfirmedTip(*self, kit::textOf(kit::member(answer, "result")), [weak] {
                    if (auto self = weak.lock()) self->dismissViewController(true);
                });
                return;
            }
            // Registered only when the answer carries the new user's record.
            if (auto user = UserModel::fromJson(kit::member(kit::member(answer, "result"), "userinfo"))) {
                // An answer with another status but no userinfo object leaves the form as it is,
                // with no message.
                user->store();
                presentAsRoot(*self, screens::makeTabFrame());
            }
        },
        failureAlert(*this));
}
