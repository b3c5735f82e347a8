/*
 * Builds the older withdrawal page's two sub-forms in their constructors. Shared helpers place
 * captions at x 50 and fields at x 160, and add the fixed rules and notice texts. Each form holds
 * a weak delegate to the page. A touch on either form ends editing on the form and, while the page
 * still lives, on the page's amount and password fields. The forms read their own width when they
 * are built, so the frame given to the constructor sets the layout.
 */
#include "centre/FruitwithdrawSubforms.h"

#include "centre/FruitwithdrawViewController.h"

#include "common/Outlets.h"

using kit::ui::Label;
using kit::ui::Rect;
using kit::ui::TextField;

namespace fruit_withdraw {
// Three lines, shown in the 69-point-high rules label.
const char* const kRules = "平台将收取10％的服备费\n提现金额必须是5的倍数\n1天内只能提现200次";
const char* const kNotice =
    "温馨提示：推荐使用支付宝账号提现，支付宝提现3天\n内到账，银行卡提现5内到账，请认真核对后提交，自\n"
    "己填错信息到不了账和转错账，公司概不负责！！支付宝和银行卡，两者必须验证一个信息后才可以提交";
}  // namespace fruit_withdraw

namespace {

void addCaption(kit::ui::View& form, const char* text, double y) {
    form.addSubview(std::make_shared<Label>(Rect{50, y, 100, 30}, text));
}

// A field at x 160, 150 wide: rounded-rectangle border, centred text.
std::shared_ptr<TextField> addField(kit::ui::View& form, const char* outletName, double y, const char* placeholder) {
    auto field = addOutlet<TextField>(form, outletName, {160, y, 150, 30});
    field->placeholder = placeholder;
    field->textAlignment = kit::ui::TextAlignment::Center;
    field->layer.borderWidth = 1;
    field->layer.borderColor = kit::ui::Color::lightGray();
    field->layer.cornerRadius = 5;
    return field;
}

// The fixed rules (200 × 69, red) centred at `rulesCentre` and the notice (font 14) centred at
// `noticeCentre`, both as many lines as they need.
void addTexts(kit::ui::View& form, std::shared_ptr<Label>& rules, std::shared_ptr<Label>& notice, double rulesCentre,
              double noticeCentre) {
    const double width = form.width();
    // The label is built at the origin and then centred, so only its 200 by 69 size counts; the
    // notice's origin at 20, 160 is replaced by its centre in the same way.
    rules = addOutlet<Label>(form, "rulesLabel", {0, 0, 200, 69});
    rules->text = fruit_withdraw::kRules;
    rules->textColor = kit::ui::Color::red();
    rules->numberOfLines = 0;
    rules->setCenter({width / 2, rulesCentre});
    notice = addOutlet<Label>(form, "noticeLabel", {20, 160, width - 40, 115});
    notice->text = fruit_withdraw::kNotice;
    notice->fontSize = 14;
    notice->numberOfLines = 0;
    notice->setCenter({width / 2, noticeCentre});
}

// Closes the keyboard of the sub-form and of the page's two fields.
void endEditingWith(kit::ui::View& form, const std::weak_ptr<FruitwithdrawViewController>& delegate) {
    form.endEditing(true);
    // The page may be gone while the form lives; lock then gives nothing and only the form's own
    // editing ends.
    if (auto page = delegate.lock()) {
        page->withdrawTF->resignFirstResponder();
        page->passworkTF->resignFirstResponder();
    }
}

}  // namespace

AlipayView::AlipayView(const Rect& frame) : View(frame) { getUI(); }

void AlipayView::getUI() {
    const double width = this->width();
    addCaption(*this, "支付宝账号:", 10);
    accountTF = addField(*this, "accountTF", 10, "请输入账号");
    addCaption(*this, "支付宝姓名:", 50);
    nameTF = addField(*this, "nameTF", 50, "请输入姓名");
    // The button is built at the origin, then centred at y 105, below the rows at 10 and 50.
    withdrawBtn = addOutlet<kit::ui::Button>(*this, "withdrawBtn", {0, 0, 100, 30});
    withdrawBtn->setTitle("立即提现");
    withdrawBtn->setTitleColor(kit::ui::Color::white());
    withdrawBtn->backgroundColor = kit::ui::Color::orange();
    withdrawBtn->setCenter({width / 2, 105});
    // The rules are centred at 130 and the notice at 210, below the button; the bank form, with
    // four rows, uses 200 and 280.
    addTexts(*this, rulesLabel, noticeLabel, 130, 210);
}

void AlipayView::touchesBegan() { endEditingWith(*this, delegate); }

BankcardView::BankcardView(const Rect& frame) : View(frame) { getUI(); }

void BankcardView::getUI() {
    // Each row binds a member by reference, so the loop fills bankNameTF and the other three in
    // order.
    struct Row {
        std::shared_ptr<TextField>& field;
        const char* outletName;
        const char* caption;
        const char* placeholder;
    };
    const Row rows[] = {
        {bankNameTF, "bankNameTF", "开户行名称:", "请输入开户行名称"},
        {accountNameTF, "accountNameTF", "账户人姓名:", "请输入账户人姓名"},
        {bankcardNumTF, "bankcardNumTF", "银行卡卡号:", "请输入银行卡卡号"},
        {bankaddressTF, "bankaddressTF", "开户行地址:", "请输入开户行地址"},
    };
    double y = 10;
    for (const auto& row : rows) {
        addCaption(*this, row.caption, y);
        row.field = addField(*this, row.outletName, y, row.placeholder);
        // Rows are 40 apart, at y 10, 50, 90 and 130; the last ends at 160, above the rules
        // centred at 200.
        y += 40;
    }
    addTexts(*this, rulesLabel, noticeLabel, 200, 280);
}

void BankcardView::touchesBegan() { endEditingWith(*this, delegate); }
