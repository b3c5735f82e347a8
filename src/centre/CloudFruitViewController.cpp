/*
 * Runs the cloud-fruit page, where two tab buttons switch between a transfer form and a withdrawal
 * form. Each form is made lazily by its accessor and added to the view once. The load fills the
 * balance on both forms and the withdrawal rules. A transfer takes two requests in order: a
 * recipient check, then, after the person confirms the name the check returns, the transfer
 * itself, which sends the number kept at check time. A withdrawal goes by Alipay or by bank card
 * according to the pressed button's tag, and every request keeps its button disabled until an
 * answer or a failure arrives.
 */
#include "centre/CloudFruitViewController.h"

#include "centre/ExactAmount.h"

#include "account/UserModel.h"
#include "common/ConfirmedTip.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

using kit::Json;
using kit::ui::Button;
using kit::ui::Color;
using kit::ui::ControlState;

namespace {

// The y of the tab buttons; both forms start below them, at kTabsY plus the tab height (top) plus
// 5.
constexpr double kTabsY = 70;

std::shared_ptr<Button> makeTabButton(const char* outletName, const char* title, const kit::ui::Rect& frame) {
    auto button = std::make_shared<Button>(frame);
    button->outletName = outletName;
    button->setTitle(title);
    button->setTitleColor(Color::black());
    // The title is black normally and white when selected; the background stays orange in both
    // states.
    button->setTitleColor(Color::white(), ControlState::Selected);
    button->layer.borderColor = Color::orange();
    button->layer.borderWidth = 1;
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    button->backgroundColor = Color::orange();
    return button;
}

// What a withdrawal answer's status shows, and whether its button leads back to the stack's root.
struct WithdrawalOutcome {
    std::string message;  // empty: nothing is shown
    bool toRoot = false;
};

// Maps a status to what withdrawn shows. An empty message means nothing is shown: an unknown
// status, or a status that belongs to the other method (103 for the bank card, 104 for Alipay).
// Only 106 and 200 lead back to the root, and only for Alipay; status 0 shows the answer's own
// result text, for Alipay only.
WithdrawalOutcome withdrawalOutcome(const Json& answer, bool alipay) {
    switch (kit::intValue(kit::member(answer, "status"))) {
    case 111: return {"密码有误"};
    case 103: return {alipay ? "支付宝信息不能为空" : ""};
    case 104: return {alipay ? "" : "银行卡信息不能为空"};
    case 106: return {"你已提现'1'次", alipay};
    case 107: return {"申请金额必须是'100'的倍数"};
    case 108: return {"申请金额为空"};
    case 109: return {"提现金额过大"};
    case 110: return {"提现金额错误"};
    case 112: return {"提现金额最高为2000元"};
    case 200: return {"提现成功，稍后请到个人账户查询", alipay};
    case 0: return {alipay ? kit::textOf(kit::member(answer, "result")) : ""};
    default: return {};
    }
}

}  // namespace

void CloudFruitViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "云果管理";
    view()->backgroundColor = Color::white();
    getUI();
    getDate();
}

// A touch on the page ends editing in any form field, which closes the keyboard.
void CloudFruitViewController::touchesBegan() { view()->endEditing(true); }

void CloudFruitViewController::getUI() {
    // top is the tab buttons' height, and it also places the forms below them, so it has to be set
    // before either form is made.
    top = 30;
    const double width = view()->width();
    transfer = makeTabButton("transfer", "云果转账", {5, kTabsY, width / 2 - 10, top});
    withdrawal = makeTabButton("withdrawal", "云果提现", {width / 2 + 5, kTabsY, width / 2 - 10, top});
    const auto weak = kit::ui::weakFrom(this);
    transfer->addTarget([weak](kit::ui::Control&) {
        if (auto self = weak.lock()) self->transferBtn();
    });
    withdrawal->addTarget([weak](kit::ui::Control&) {
        if (auto self = weak.lock()) self->withdrawalBtn();
    });
    view()->addSubview(transfer);
    view()->addSubview(withdrawal);
    // The withdrawal tab is selected first, and asking for its view here creates it. The transfer
    // form is created when the transfer tab is pressed or when the load answers.
    withdrawal->selected = true;
    withdrawalView()->hidden = false;
}

const std::shared_ptr<CloudFruitTransferView>& CloudFruitViewController::transferView() {
    if (!transferView_) {
        const auto bounds = kit::ui::mainScreenBounds();
        transferView_ = std::make_shared<CloudFruitTransferView>(
            kit::ui::Rect{0, top + 5 + kTabsY, bounds.size.width, bounds.size.height});
        transferView_->confrimBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
            if (auto self = weak.lock()) self->confrimwithBtn();
        });
        // A form made later takes its visibility from the current tab selection, and stays hidden
        // while there is no tab button.
        transferView_->hidden = !transfer || !transfer->selected;
        view()->addSubview(transferView_);
    }
    return transferView_;
}

const std::shared_ptr<WithdrawalView>& CloudFruitViewController::withdrawalView() {
    if (!withdrawalView_) {
        const auto bounds = kit::ui::mainScreenBounds();
        withdrawalView_ =
            std::make_shared<WithdrawalView>(kit::ui::Rect{0, top + 5 + kTabsY, bounds.size.width, bounds.size.height});
        const auto weak = kit::ui::weakFrom(this);
        withdrawalView_->delegate = weak;
        // Both withdrawal buttons lead to withdrawBtn, which tells them apart by tag.
        for (const auto& button : {withdrawalView_->confirmBtn, withdrawalView_->bankconfirmBtn}) {
            button->addTarget([weak](kit::ui::Control& sender) {
                if (auto self = weak.lock()) self->withdrawBtn(static_cast<Button&>(sender));
            });
        }
        withdrawalView_->hidden = !withdrawal || !withdrawal->selected;
        view()->addSubview(withdrawalView_);
    }
    return withdrawalView_;
}

void CloudFruitViewController::transferBtn() {
    transfer->selected = true;
    withdrawal->selected = false;
    transferView()->hidden = false;
    withdrawalView()->hidden = true;
}

void CloudFruitViewController::withdrawalBtn() {
    withdrawal->selected = true;
    transfer->selected = false;
    withdrawalView()->hidden = false;
    transferView()->hidden = true;
}

// --- the load ---

void CloudFruitViewController::getDate() {
    NetworkTool::getwithdrawWithOpenid(UserModel::storedOpenid(), [weak = kit::ui::weakFrom(this)](const Json& answer) {
        if (auto self = weak.lock()) self->loaded(answer);
    });
}

void CloudFruitViewController::loaded(const Json& answer) {
    const Json& result = kit::member(answer, "result");
    CloudFruitModel rules;
    const std::string balance = kit::textOf(kit::member(result, "credit"));
    transferView()->moneyLabel->text = balance;
    withdrawalView()->balanceLabel->text = balance;
    // Kept as it is given, number or text; withdrawBtn will not go on until this holds a scalar.
    moneymax = kit::member(result, "withdrawmoneymax");
    kit::copyMembers(rules, result,
                     {{&CloudFruitModel::zhouqi, "zhouqi"},
                      {&CloudFruitModel::cishu, "cishu"},
                      {&CloudFruitModel::tax, "tax"},
                      {&CloudFruitModel::withdrawmoney_beishu, "withdrawmoney_beishu"}});
    model = rules;
    // The same rules go both to the page's model and to the withdrawal form for display.
    withdrawalView()->setModel(rules);
}

// --- transfer ---

void CloudFruitViewController::confrimwithBtn() {
    view()->endEditing(true);
    const auto& form = transferView();
    // Only the number and the password are required here; the amount is sent later, by
    // sendTransfer.
    if (form->transferIdTF->text.empty() || form->passwordTF->text.empty()) {
        presentTipAlert(*this, "编号未填写或密码未填写");
        return;
    }
    // The checked number is kept, so the transfer later sends this number even if the field is
    // edited in the meantime.
    checkedBianhao_ = form->transferIdTF->text;
    // Disabled for the check request; the answer and the failure path both enable it again.
    form->confrimBtn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::checkOtherAccountWithOpenid(
        UserModel::storedOpenid(), form->passwordTF->text, checkedBianhao_,
        [weak](const Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // Enabled before checked() runs, because the transfer that its alert can start refuses
            // to begin while the button is disabled.
            self->transferView()->confrimBtn->enabled = true;
            self->checked(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->transferView()->confrimBtn->enabled = true;
        }));
}

void CloudFruitViewController::checked(const Json& answer) {
    status = kit::member(answer, "status");
    switch (kit::intValue(status)) {
    case 102: presentTipAlert(*this, "对方庄主编号有误"); break;
    case 103: presentTipAlert(*this, "转移用户不存在"); break;
    case 104: presentTipAlert(*this, "密码有误"); break;
    case 200: {
        // The recipient's name comes from the check answer's result.user and is shown in the
        // question.
        const std::string recipient = kit::textOf(kit::member(kit::member(answer, "result"), "user"));
        auto question = kit::ui::AlertController::alertControllerWithTitle("提示", "是否给" + recipient + "转账",
                                                                          kit::ui::AlertControllerStyle::Alert);
        question->addAction(kit::ui::AlertAction::actionWithTitle(
            "确定", kit::ui::AlertActionStyle::Default, [weak = kit::ui::weakFrom(this)](kit::ui::AlertAction&) {
                // Only 确定 sends the transfer; 取消 just closes the alert.
                if (auto self = weak.lock()) self->sendTransfer();
            }));
        question->addAction(kit::ui::AlertAction::actionWithTitle("取消", kit::ui::AlertActionStyle::Cancel));
        presentViewController(question, true);
        break;
    }
    default: break;
    }
}

void CloudFruitViewController::sendTransfer() {
    const auto& form = transferView();
    if (!form->confrimBtn->enabled) return;  // a request of the form is under way
    // The button stays disabled across the transfer request, so a second 确定 cannot send the
    // transfer twice.
    form->confrimBtn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::confirmTransferWithOpenid(
        UserModel::storedOpenid(), form->transferNumberTF->text, checkedBianhao_,
        [weak](const Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->transferView()->confrimBtn->enabled = true;
            self->transferred(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->transferView()->confrimBtn->enabled = true;
        }));
}

void CloudFruitViewController::transferred(const Json& answer) {
    switch (kit::intValue(kit::member(answer, "status"))) {
    case 106: presentTipAlert(*this, "自身水果数量不够"); break;
    // Success is status 1 here, not the 200 of the check; confirming the tip pops back to the
    // stack's root.
    case 1:
        presentConfirmedTip(*this, "转让成功", [weak = kit::ui::weakFrom(this)] {
            if (auto self = weak.lock()) self->popToRoot();
        });
        break;
    default: break;
    }
}

// --- withdrawal ---

void CloudFruitViewController::withdrawBtn(Button& sender) {
    // Tag 0 is Alipay and tag 1 the bank card; any other tag returns before anything is sent.
    const bool alipay = sender.tag == 0;
    if (sender.tag != 0 && sender.tag != 1) return;
    const auto& form = withdrawalView();
    // Without a scalar maximum, for example before the load has answered, the rules tip shows and
    // nothing is sent.
    if (!kit::isScalar(moneymax)) {
        presentTipAlert(*this, kRulesMissing);
        return;
    }
    // Compares the whole() of the leading amount in the field with that of the maximum; a larger
    // amount shows the maximum and stops here.
    if (ExactAmount::leading(form->withdrawTF->text).whole() > ExactAmount::of(moneymax).whole()) {
        presentTipAlert(*this, "提现金额最大为" + kit::textOf(moneymax) + "元");
        return;
    }
    // The sender is taken as a shared pointer so that the callbacks can hold it weakly and enable
    // it again.
    const auto button = std::static_pointer_cast<Button>(sender.shared_from_this());
    button->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    const std::weak_ptr<Button> weakButton = button;
    // The button is enabled again even if the page is gone; the answer is handled only while the
    // page still lives.
    auto answered = [weak, weakButton, alipay](const Json& answer) {
        if (auto pressed = weakButton.lock()) pressed->enabled = true;
        if (auto self = weak.lock()) self->withdrawn(answer, alipay);
    };
    auto failed = failureAlert(*this, [weakButton] {
        if (auto pressed = weakButton.lock()) pressed->enabled = true;
    });
    const std::string openid = UserModel::storedOpenid();
    // Each request carries its method code, "1" for Alipay or "2" for the bank card, together with
    // that method's own fields.
    if (alipay) {
        NetworkTool::confirmwithdrawWithOpenid(openid, form->passwordTF->text, form->withdrawTF->text, "1",
                                               form->alipayaccountTF->text, form->alipaynameTF->text, std::move(answered),
                                               std::move(failed));
    } else {
        NetworkTool::confirmwithdrawBankWithOpenid(openid, form->passwordTF->text, form->withdrawTF->text, "2",
                                                   form->banknameTF->text, form->bankaccountnameTF->text,
                                                   form->bankcartnumTF->text, form->bankaddressTF->text,
                                                   std::move(answered), std::move(failed));
    }
}

void CloudFruitViewController::withdrawn(const Json& answer, bool alipay) {
    const WithdrawalOutcome outcome = withdrawalOutcome(answer, alipay);
    if (outcome.message.empty()) return;
    if (!outcome.toRoot) {
        presentTipAlert(*this, outcome.message);
        return;
    }
    // Outcomes that lead to the root wait for the tip to be confirmed before popping.
    presentConfirmedTip(*this, outcome.message, [weak = kit::ui::weakFrom(this)] {
        if (auto self = weak.lock()) self->popToRoot();
    });
}

void CloudFruitViewController::popToRoot() {
    // Does nothing when the page is not in a navigation stack.
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}
