/*
 * Builds the cash-back form in code as label-and-field rows, loads the points balance on opening
 * and sends the request when confirmed. viewDidLoad lays out the rows, styles the button through
 * getui and starts the balance load through getDate. clickBtn checks the mobile number, turns the
 * button off and sends, and answered then reacts to the status. Every callback holds the screen
 * weakly and does nothing once it is gone.
 */
#include "centre/IntegralViewController.h"

#include "centre/FormRows.h"

#include "common/ConfirmedTip.h"
#include "common/CustomColors.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Utf8.h"

using kit::Json;
using namespace wallet_form;

void IntegralViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "积分返现";
    view()->backgroundColor = kit::ui::Color::white();
    // Rows stand 40 apart from y 80. The confirm button follows at 300 and spans the width less 20
    // on each side.
    moneyLabel = addValueRow(*view(), "积分余额:", "moneyLabel", 80);
    accountTF = addFieldRow(*view(), "账号:", "accountTF", 120, "请输入账号");
    accountTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    mobileTF = addFieldRow(*view(), "手机号码:", "mobileTF", 160, "请输入手机号码");
    mobileTF->keyboardType = kit::ui::KeyboardType::PhonePad;
    withdrawalmoneyTF = addFieldRow(*view(), "返现金额:", "withdrawalmoneyTF", 200, "请输入返现金额");
    withdrawalmoneyTF->keyboardType = kit::ui::KeyboardType::DecimalPad;
    passwordTF = addFieldRow(*view(), "密码:", "passwordTF", 240, "请输入密码");
    passwordTF->secureTextEntry = true;
    confirmBtn = addOutlet<kit::ui::Button>(*view(), "confirmBtn", {20, 300, view()->width() - 40, 40});
    confirmBtn->setTitle("确认返现");
    confirmBtn->setTitleColor(kit::ui::Color::white());
    confirmBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->clickBtn();
    });
    getui();
    getDate();
}

void IntegralViewController::touchesBegan() { view()->endEditing(true); }

void IntegralViewController::getui() {
    confirmBtn->layer.cornerRadius = 3;
    confirmBtn->layer.masksToBounds = true;
    confirmBtn->backgroundColor = CustomColors::customRedColor();
}

void IntegralViewController::getDate() {
    // The balance is stored in `credit` inside the callback. The label is written in a task posted
    // to the main run loop, which reads `credit` as it is when that task runs.
    NetworkTool::getIntergralWithOpenid(openid, [weak = kit::ui::weakFrom(this)](const Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        self->credit = kit::textOf(kit::member(kit::member(answer, "result"), "credit"));
        kit::RunLoop::main().post([weak] {
            if (auto self = weak.lock()) self->moneyLabel->text = "￥" + self->credit;
        });
    });
}

void IntegralViewController::clickBtn() {
    // Only exactly 11 UTF-16 units pass: a 10-unit number and a 12-unit number both show the tip
    // and send nothing.
    if (kit::ui::utf16Length(mobileTF->text) != 11) {
        presentTipAlert(*this, "手机号不能少于11位");
        return;
    }
    // The button stays off until the answer or the failure, so a second tap cannot send a second
    // request; both paths turn it back on.
    confirmBtn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::confirmintergralWithOpenid(
        openid, passwordTF->text, withdrawalmoneyTF->text, "a", accountTF->text, mobileTF->text,
        [weak](const Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->confirmBtn->enabled = true;
            self->answered(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->confirmBtn->enabled = true;
        }));
}

void IntegralViewController::answered(const Json& answer) {
    if (kit::intValue(kit::member(answer, "status")) == 0) {
        presentTipAlert(*this, kit::textOf(kit::member(answer, "result")), true);
        return;
    }
    // The pop runs only if the screen still exists and sits in a navigation stack.
    presentConfirmedTip(*this, "提现成功，请稍后到账户上查询", [weak = kit::ui::weakFrom(this)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
}
