/*
 * Builds a caption, two result lines and "选择地址" in code, then drives a ChooseLocationCover. The
 * first tap makes the cover with a finish callback that holds the screen weakly, and each tap
 * toggles it. finish copies the picker's address and names into the lines, restores the screen's
 * scale and hides the cover, all in one 0.25-second animation.
 */
#include "order/AreaPickerViewController.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

using namespace kit::ui;

void AreaPickerViewController::viewDidLoad() {
    title = "选择地区";
    view()->backgroundColor = Color::white();
    const double w = mainScreenBounds().size.width;

    auto caption = std::make_shared<Label>(Rect{8, 80, 70, 21}, "收货地址:");
    caption->fontSize = 14;
    view()->addSubview(caption);
    addressLabel = addOutlet<Label>(*view(), "addressLabel", {8, 110, w - 16, 21});
    addressLabel->fontSize = 14;
    namesLabel = addOutlet<Label>(*view(), "namesLabel", {8, 140, w - 16, 21});
    namesLabel->fontSize = 12;
    namesLabel->textColor = Color::gray();
    chooseAddressBtn = addOutlet<Button>(*view(), "chooseAddressBtn", {8, 176, 63, 30});
    chooseAddressBtn->setTitle("选择地址");
    chooseAddressBtn->setTitleColor(CustomColors::customBlueColor());
    chooseAddressBtn->titleFontSize = 13;
    chooseAddressBtn->addTarget([this](Control&) { chooseBtn(); });
}

void AreaPickerViewController::chooseBtn() {
    view()->endEditing(true);
    View::animate(0.25, [&] { view()->transform = Transform::scaleBy(0.95); });
    if (!areaCover) {
        // The callback holds the screen weakly: the screen holds the cover, whose picker holds
        // this callback, so a strong capture would keep all of them alive.
        areaCover = ChooseLocationCover::make([weak = weakFrom(this)] {
            if (auto screen = weak.lock()) screen->finish();
        });
    }
    areaCover->toggle();
}

void AreaPickerViewController::finish() {
    View::animate(0.25, [&] {
        const auto& picker = areaCover->chooseLocationView();
        addressLabel->text = picker->address.value_or("");
        const auto& names = picker->addressNames;
        // With no final choice yet both lines are empty; names {P, C, D} show as "P / C / D".
        namesLabel->text = names ? names->province + " / " + names->city + " / " + names->area : "";
        view()->transform = Transform::identity();
        areaCover->hide();
    });
}

std::shared_ptr<ViewController> AreaPickerViewController::inClosableStack() {
    auto screen = std::make_shared<AreaPickerViewController>();
    auto navigation = std::make_shared<NavigationController>(screen);
    // The bar button holds the stack weakly, since the stack owns the screen that owns this item;
    // its tap dismisses the whole stack.
    screen->navigationItem.leftBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "返回",
        .style = BarButtonItem::Style::Done,
        .action = [weak = std::weak_ptr<NavigationController>(navigation)](BarButtonItem&) {
            if (auto stack = weak.lock()) stack->dismissViewController(true);
        }});
    return navigation;
}
