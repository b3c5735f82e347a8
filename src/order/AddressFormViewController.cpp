/*
 * Lays out the address form (name, phone, area and detail) and saves it. The area comes from a
 * location cover made on the first tap of 选择地址. While the cover shows, the form is shrunk to 95%,
 * and the cover's finish callback copies the picked address into the label and chosenArea and
 * restores the form. Only one save runs at a time: saving_ and the disabled 确认 button block
 * repeats until the answer or the failure arrives. A saved answer shows an alert whose button pops
 * the form.
 */
#include "order/AddressFormViewController.h"

#include "order/AddressAnswer.h"

#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

using namespace kit::ui;

namespace {

constexpr double kAnimation = 0.25;
constexpr double kShrunk = 0.95;

// Each field spans the screen's width less 8 points on each side and is 30 points high, with a
// grey rounded border. The placeholder is set only when the layout asks for placeholders.
std::shared_ptr<TextField> addField(View& parent, const char* outletName, double top, const char* placeholder,
                                    bool withPlaceholder) {
    auto field = addOutlet<TextField>(parent, outletName, {8, top, mainScreenBounds().size.width - 16, 30});
    field->layer.borderWidth = 1;
    field->layer.borderColor = Color::gray();
    field->layer.cornerRadius = 5;
    if (withPlaceholder) field->placeholder = placeholder;
    return field;
}

}  // namespace

void AddressFormViewController::viewDidLoad() {
    view()->backgroundColor = Color::white();
    getUI();
    fill();
}

void AddressFormViewController::getUI() {
    const Layout l = layout();
    const double w = mainScreenBounds().size.width;
    nameTF = addField(*view(), "nameTF", 67, "收件人", l.placeholders);
    phoneTF = addField(*view(), "phoneTF", 102, "联系电话", l.placeholders);

    auto caption = std::make_shared<Label>(Rect{8, 140, l.captionWidth, 21}, "收货地址:");
    caption->fontSize = l.fontSize;
    view()->addSubview(caption);
    // The area label starts right after the caption and its gap, so its x position follows the
    // layout's caption width.
    addressLabel = addOutlet<Label>(*view(), "addressLabel", {8 + l.captionWidth + l.labelGap, 140, l.areaWidth, 21});
    addressLabel->fontSize = l.fontSize;

    chooseAddressBtn = addOutlet<Button>(*view(), "chooseAddressBtn", {l.chooseLeft, 140, 63, 30});
    chooseAddressBtn->setTitle("选择地址");
    chooseAddressBtn->setTitleColor(CustomColors::customBlueColor());
    chooseAddressBtn->titleFontSize = 13;
    chooseAddressBtn->addTarget([this](Control&) { chooseBtn(); });

    detailAddressTF = addField(*view(), "detailAddressTF", 176, "详细地址", l.placeholders);

    yesBtn = addOutlet<Button>(*view(), "yesBtn", {w / 2 - 100, 250, 200, 30});
    yesBtn->backgroundColor = CustomColors::customRedColor();
    yesBtn->layer.cornerRadius = 5;
    yesBtn->layer.masksToBounds = true;
    yesBtn->setTitle("确认");
    yesBtn->setTitleColor(Color::white());
    yesBtn->addTarget([this](Control&) { clickbtn(); });
}

void AddressFormViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Off its stack: the cover goes from the key window now, whoever still holds the form.
    if (!navigationController()) {
        cover_.reset();
        chooseLocationView.reset();
    }
}

ChooseLocationCover& AddressFormViewController::cover() {
    if (!cover_) {
        // The cover is made on first use. The picker's finish callback holds the form weakly, so
        // the cover does not keep the form alive.
        cover_ = ChooseLocationCover::make([weak = weakFrom(this)] {
            if (auto self = weak.lock()) self->finish();
        });
        chooseLocationView = cover_->chooseLocationView();
    }
    return *cover_;
}

void AddressFormViewController::chooseBtn() {
    // Editing ends first, so the keyboard is down before the form shrinks to 95% over 0.25
    // seconds.
    view()->endEditing(true);
    View::animate(kAnimation, [&] { view()->transform = Transform::scaleBy(kShrunk); });
    cover().toggle();
}

void AddressFormViewController::tapCover() {
    if (cover_) cover_->tapCover();
}

void AddressFormViewController::finish() {
    if (!cover_) return;
    View::animate(kAnimation, [&] {
        const auto& picker = *cover_->chooseLocationView();
        addressLabel->text = picker.address.value_or("");
        // chosenArea follows the picker. With no address picked it is cleared along with the
        // label, and clickbtn then refuses with kNoArea.
        chosenArea = picker.address ? picker.addressNames : std::nullopt;
        view()->transform = Transform::identity();
        cover_->hide();
    });
}

void AddressFormViewController::clickbtn() {
    // saving_ drops repeated taps while a save runs, and the button stays disabled from here until
    // savingEnded.
    if (saving_) return;
    if (auto message = refusal()) {
        presentTipAlert(*this, *message);
        return;
    }
    if (!chosenArea) {
        presentTipAlert(*this, kNoArea);
        return;
    }
    saving_ = true;
    yesBtn->enabled = false;
    auto weak = weakFrom(this);
    send(
        UserModel::storedOpenid(), *chosenArea,
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->saved(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->savingEnded();
        }));
}

void AddressFormViewController::savingEnded() {
    saving_ = false;
    yesBtn->enabled = true;
}

void AddressFormViewController::saved(const kit::Json& answer) {
    // This is cleared first, so the form can save again whether the answer was taken, refused, or
    // arrived after the form was left.
    savingEnded();
    if (!navigationController()) return;  // the form was left meanwhile
    if (auto reason = addressRefusal(answer, kNotSaved)) {
        presentTipAlert(*this, *reason);
        return;
    }
    auto alert = AlertController::alertControllerWithTitle("提示", kSaved, AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [weak = weakFrom(this)](AlertAction&) {
        auto self = weak.lock();
        auto stack = self ? self->navigationController() : nullptr;
        // The form is popped only while it is still on top of its stack, so a screen pushed
        // meanwhile is not taken off.
        if (stack && stack->topViewController() == self) stack->popViewController(true);
    }));
    presentViewController(alert, true);
}
