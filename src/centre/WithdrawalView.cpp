/*
 * Lays out the withdrawal form in code and switches between its two payment sub-forms. The
 * constructor builds the shared rows and the method buttons, then both sub-forms placed at the
 * same top (175) so they overlap, and ends with awakeFromNib, which selects Alipay and hides the
 * bank sub-form. setModel writes the rules text into both sub-forms, and clickBtn swaps the
 * visible sub-form by the tapped button's tag.
 */
#include "centre/WithdrawalView.h"

#include "centre/FormRows.h"

using namespace wallet_form;
using kit::ui::Button;
using kit::ui::Color;
using kit::ui::ControlState;

namespace {

constexpr double kSubformTop = 175;

// Each method button starts with the unSelected image; the selected image is added only once a
// button is chosen.
std::shared_ptr<Button> addMethodButton(kit::ui::View& parent, const char* outletName, const char* title, int tag,
                                        const kit::ui::Rect& frame) {
    auto button = addOutlet<Button>(parent, outletName, frame);
    button->tag = tag;
    button->setTitle(title);
    button->setTitleColor(Color::black());
    button->setImage("unSelected");
    return button;
}

std::shared_ptr<kit::ui::Label> addRulesLabel(kit::ui::View& parent, const char* outletName, double y, double width) {
    auto label = addOutlet<kit::ui::Label>(parent, outletName, {20, y, width - 40, 60});
    label->fontSize = 13;
    label->numberOfLines = 0;
    label->textColor = Color::red();
    return label;
}

}  // namespace

// Rows sit 40 apart (10, 50, 90) and the method buttons split the width: for a 375-wide frame
// Alipay spans x 20 to 177.5 and the bank button 197.5 to 355.
WithdrawalView::WithdrawalView(const kit::ui::Rect& frame) : View(frame) {
    const double width = frame.size.width;
    backgroundColor = Color::white();
    balanceLabel = addValueRow(*this, "云果余额:", "balanceLabel", 10);
    withdrawTF = addFieldRow(*this, "提现金额:", "withdrawTF", 50, "请输入提现金额");
    withdrawTF->keyboardType = kit::ui::KeyboardType::DecimalPad;
    passwordTF = addFieldRow(*this, "密码:", "passwordTF", 90, "请输入密码");
    passwordTF->secureTextEntry = true;
    alipayBtn = addMethodButton(*this, "alipayBtn", "支付宝", 0, {20, 135, width / 2 - 30, 30});
    bankBtn = addMethodButton(*this, "bankBtn", "银行卡", 1, {width / 2 + 10, 135, width / 2 - 30, 30});
    // Both buttons share one handler and are told apart by the tags set just above.
    alipayBtn->addTarget([this](kit::ui::Control& sender) { clickBtn(static_cast<Button&>(sender)); });
    bankBtn->addTarget([this](kit::ui::Control& sender) { clickBtn(static_cast<Button&>(sender)); });

    alipayView = addOutlet<View>(*this, "alipayView", {0, kSubformTop, width, 230});
    alipayaccountTF = addFieldRow(*alipayView, "支付宝账号:", "alipayaccountTF", 0, "请输入支付宝账号");
    alipaynameTF = addFieldRow(*alipayView, "支付宝姓名:", "alipaynameTF", 40, "请输入支付宝姓名");
    alipayInfoLabel = addRulesLabel(*alipayView, "alipayInfoLabel", 80, width);
    confirmBtn = addConfirmButton(*alipayView, "confirmBtn", "确认提现", {20, 150, width - 40, 40});
    confirmBtn->tag = 0;

    bankView = addOutlet<View>(*this, "bankView", {0, kSubformTop, width, 310});
    banknameTF = addFieldRow(*bankView, "开户行名称:", "banknameTF", 0, "请输入开户行名称");
    bankaccountnameTF = addFieldRow(*bankView, "持卡人姓名:", "bankaccountnameTF", 40, "请输入持卡人姓名");
    bankcartnumTF = addFieldRow(*bankView, "银行卡卡号:", "bankcartnumTF", 80, "请输入银行卡卡号");
    bankcartnumTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    bankaddressTF = addFieldRow(*bankView, "开户行地址:", "bankaddressTF", 120, "请输入开户行地址");
    bankInfoLabel = addRulesLabel(*bankView, "bankInfoLabel", 160, width);
    bankconfirmBtn = addConfirmButton(*bankView, "bankconfirmBtn", "确认提现", {20, 230, width - 40, 40});
    bankconfirmBtn->tag = 1;

    // Called by hand since the form is built in code; it must run after both sub-forms exist,
    // because it hides bankView.
    awakeFromNib();
}

void WithdrawalView::awakeFromNib() {
    alipayBtn->selected = true;
    alipayBtn->setImage("Selected", ControlState::Selected);
    bankView->hidden = true;
}

std::string WithdrawalView::rulesText(const CloudFruitModel& rules) {
    // Example: tax 2, multiple 100, period 7 and count 1 give 平台将收取2％的服备费提现金额必须是100的倍数7天内只能提现1次.
    return "平台将收取" + kit::textOf(rules.tax) + "％的服备费提现金额必须是" + kit::textOf(rules.withdrawmoney_beishu) +
           "的倍数" + kit::textOf(rules.zhouqi) + "天内只能提现" + kit::textOf(rules.cishu) + "次";
}

void WithdrawalView::setModel(const CloudFruitModel& rules) {
    model = rules;
    alipayInfoLabel->text = rulesText(rules);
    // The bank label copies the Alipay text, so both sub-forms show the same rules.
    bankInfoLabel->text = alipayInfoLabel->text;
}

void WithdrawalView::clickBtn(Button& sender) {
    switch (sender.tag) {
    case 1:
        // The Selected image is set on bankBtn here on each tap, while alipayBtn's was set once in
        // awakeFromNib; the other button's flag is cleared so only one shows as chosen.
        bankBtn->selected = true;
        bankBtn->setImage("Selected", ControlState::Selected);
        bankView->hidden = false;
        alipayBtn->selected = false;
        alipayView->hidden = true;
        break;
    case 0:
        // Of the buttons wired to clickBtn only alipayBtn has tag 0, so sender is that button.
        sender.selected = true;
        alipayView->hidden = false;
        bankView->hidden = true;
        bankBtn->selected = false;
        break;
    default:
        break;
    }
}
