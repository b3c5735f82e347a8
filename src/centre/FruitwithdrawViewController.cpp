/*
 * Runs the older withdrawal page. loadView builds the balance, the amount and password fields and
 * the two choice buttons. viewDidLoad sets the title, rounds the choices and shows the Alipay
 * sub-form. The sub-forms are made on first use, starting at y 265 and filling the rest of the
 * screen. clickBtn switches between them by the tapped button's tag and keeps exactly one choice
 * selected.
 */
#include "centre/FruitwithdrawViewController.h"

#include "centre/FormRows.h"

#include "kit/ui/Window.h"

using kit::ui::Button;
using namespace wallet_form;

namespace {

// Leaves the rows at 80 to 190 and the choices at 212 to 248 above the sub-forms.
constexpr double kSubformTop = 265;

std::shared_ptr<Button> addChoice(kit::ui::View& parent, const char* outletName, const char* title, int tag,
                                  const kit::ui::Rect& frame) {
    auto button = addOutlet<Button>(parent, outletName, frame);
    button->tag = tag;
    button->setTitle(title);
    button->setTitleColor(kit::ui::Color::black());
    // The selected state shows only through the title colour set here: black normally, white when
    // selected.
    button->setTitleColor(kit::ui::Color::white(), kit::ui::ControlState::Selected);
    button->layer.borderWidth = 1;
    button->layer.borderColor = kit::ui::Color::orange();
    return button;
}

}  // namespace

// What the page's own layout holds: the balance, the amount, the password and the two choices.
void FruitwithdrawViewController::loadView() {
    auto root = std::make_shared<kit::ui::View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();
    const double width = root->width();
    moneyLabel = addValueRow(*root, "云果余额:", "moneyLabel", 80);
    withdrawTF = addFieldRow(*root, "提现金额:", "withdrawTF", 120, "请输入提现金额");
    withdrawTF->keyboardType = kit::ui::KeyboardType::DecimalPad;
    passworkTF = addFieldRow(*root, "密码:", "passworkTF", 160, "请输入密码");
    passworkTF->secureTextEntry = true;
    zfbBtn = addChoice(*root, "zfbBtn", "支付宝", 0, {40, 212, width / 2 - 60, 36});
    yhkBtn = addChoice(*root, "yhkBtn", "银行卡", 1, {width / 2 + 20, 212, width / 2 - 60, 36});
    // Alipay starts selected, matching the Alipay sub-form that viewDidLoad shows.
    zfbBtn->selected = true;
    // One handler serves both buttons: clickBtn tells them apart by tag, 0 for Alipay and 1 for
    // bank card. The cast holds because only these two buttons get the handler.
    const auto choose = [this](kit::ui::Control& sender) { clickBtn(static_cast<Button&>(sender)); };
    zfbBtn->addTarget(choose);
    yhkBtn->addTarget(choose);
    setView(root);
}

void FruitwithdrawViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "云果提现";
    getBtn();
    // The Alipay form is made on load, so it exists before any tap; the bank form waits for the
    // first tap on 银行卡.
    getAlipayForView();
}

void FruitwithdrawViewController::touchesBegan() { view()->endEditing(true); }

void FruitwithdrawViewController::getBtn() {
    for (const auto& button : {zfbBtn, yhkBtn}) {
        // Half the height rounds the ends: a button 36 high gets radius 18. This needs the frames
        // loadView set.
        button->layer.cornerRadius = button->height() / 2;
        button->layer.masksToBounds = true;
    }
}

const std::shared_ptr<AlipayView>& FruitwithdrawViewController::alipayView() {
    if (!alipayView_) {
        const auto bounds = kit::ui::mainScreenBounds();
        alipayView_ = std::make_shared<AlipayView>(
            kit::ui::Rect{0, kSubformTop, bounds.size.width, bounds.size.height - kSubformTop});
        // The page holds the form strongly, so a weak back-reference keeps the two from holding
        // each other.
        alipayView_->delegate = kit::ui::weakFrom(this);
        view()->addSubview(alipayView_);
    }
    return alipayView_;
}

const std::shared_ptr<BankcardView>& FruitwithdrawViewController::bankcardView() {
    if (!bankcardView_) {
        const auto bounds = kit::ui::mainScreenBounds();
        bankcardView_ = std::make_shared<BankcardView>(
            kit::ui::Rect{0, kSubformTop, bounds.size.width, bounds.size.height - kSubformTop});
        bankcardView_->delegate = kit::ui::weakFrom(this);
        view()->addSubview(bankcardView_);
    }
    return bankcardView_;
}

void FruitwithdrawViewController::clickBtn(Button& sender) {
    switch (sender.tag) {
    case 1:
        zfbBtn->selected = false;
        yhkBtn->selected = true;
        alipayView()->hidden = true;
        bankcardView()->hidden = false;
        break;
    case 0:
        zfbBtn->selected = true;
        yhkBtn->selected = false;
        // The bank form is hidden only if it was made; alipayView() makes the Alipay form if it is
        // needed.
        if (bankcardView_) bankcardView_->hidden = true;
        alipayView()->hidden = false;
        break;
    // Any other tag changes nothing.
    default:
        break;
    }
}
