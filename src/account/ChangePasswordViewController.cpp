/*
 * Builds the change-password form in code and sends the change from the "提交" bar button through
 * uploadBtn. uploadBtn checks the fields in a fixed order and shows only the first problem it
 * finds. It then sends the phone, the new password and the old password, and maps the answer's
 * status to an alert. Status 200 shows a confirmed tip, and only after that tip is confirmed does
 * the screen pop to the navigation root. Every callback holds the screen weakly and stops if it is
 * gone.
 */
#include "account/ChangePasswordViewController.h"

#include "common/ConfirmedTip.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "account/PassWordUtils.h"
#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

using kit::ui::TextField;

ChangePasswordViewController::ChangePasswordViewController() { title = "修改密码"; }

void ChangePasswordViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();
    // field is a reference to a member pointer, so assigning row.field in the loop sets phoneTF
    // and the other members themselves.
    struct Row {
        std::shared_ptr<TextField>& field;
        const char* name;
        const char* label;
        const char* placeholder;
    };
    const Row rows[] = {
        {phoneTF, "phoneTF", "手机号", "请输入手机号"},
        {oldPassword, "oldPassword", "原密码", "请输入原密码"},
        {passwordTF, "passwordTF", "新密码", "请输入6-16位新密码"},
        {againPassword, "againPassword", "确认密码", "请再次输入新密码"},
    };
    // The rows are 55 points apart and sit at y = 90, 145, 200 and 255.
    double y = 90;
    for (const auto& row : rows) {
        root->addSubview(std::make_shared<kit::ui::Label>(kit::ui::Rect{20, y, 80, 40}, row.label));
        row.field = addOutlet<TextField>(*root, row.name, {100, y, 255, 40});
        row.field->placeholder = row.placeholder;
        // Runs after row.field has been assigned, so in the first row phoneTF is already set and
        // compares equal; every password field is therefore secure.
        row.field->secureTextEntry = row.field != phoneTF;
        y += 55;
    }
    // Placed after the loop because phoneTF does not exist until the first row has been built.
    phoneTF->keyboardType = kit::ui::KeyboardType::PhonePad;
    setView(root);
}

void ChangePasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem.rightBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "提交",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = kit::ui::weakFrom(this)](kit::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->uploadBtn();
        }});
}

void ChangePasswordViewController::uploadBtn() {
    const std::string& password = passwordTF->text;
    const std::string& again = againPassword->text;
    const char* problem = nullptr;
    // Checks run in order. Empty phone and mismatched passwords together show only "手机号码不能为空". The
    // old password is only checked for being empty, never for its length.
    if (phoneTF->text.empty()) {
        problem = "手机号码不能为空";
    } else if (password.empty() || again.empty() || oldPassword->text.empty()) {
        problem = "密码不能为空";
    } else if (!PassWordUtils::hasPasswordLength(password) || !PassWordUtils::hasPasswordLength(again)) {
        problem = "密码长度要6到16位";
    } else if (password != again) {
        problem = "新密码不一致";
    }
    if (problem) {
        presentTipAlert(*this, problem);
        return;
    }
    // again is sent as the new password; at this point it equals password.
    NetworkTool::changepassworkWithPhone(
        phoneTF->text, again, oldPassword->text, [weak = kit::ui::weakFrom(this)](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            switch (kit::intValue(kit::member(answer, "status"))) {
            case 200:
                // The weak pointer is captured again so that a tip confirmed after the screen has
                // gone does nothing.
                presentConfirmedTip(*self, "修改成功", [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    if (auto navigation = self->navigationController()) navigation->popToRootViewController(true);
                });
                break;
            case 106:
                presentTipAlert(*self, "手机号不存在");
                break;
            case 107:
                presentTipAlert(*self, "原密码不能为空");
                break;
            case 108:
                presentTipAlert(*self, "原密码不正确");
                break;
            // Statuses 0 and 1 show the service's result text; any unlisted status, for example
            // 500, shows nothing.
            case 0:
            case 1:
                presentTipAlert(*self, kit::textOf(kit::member(answer, "result")));
                break;
            default:
                break;
            }
        },
        failureAlert(*this));
}

// A touch ends editing in every field under the root view, which hides the keyboard.
void ChangePasswordViewController::touchesBegan() { view()->endEditing(true); }
