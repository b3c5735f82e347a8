/*
 * Builds the plant-now page in code and handles its two buttons. viewDidLoad lays out the image,
 * the amount and both buttons, then trims the navigation stack. clickBtn dispatches by tag.
 * plantNow asks the service for the paid order's tree and pushes the tree page on it, keeping the
 * plant button off while the request is out.
 */
#include "farm/PayViewController.h"

#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyTreeDetailModel.h"

#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <algorithm>

using namespace kit::ui;

void PayViewController::viewDidLoad() {
    const double width = mainScreenBounds().size.width;
    title = "立即种植";
    view()->backgroundColor = Color::white();
    imageIV = std::make_shared<ImageView>(Rect{width / 2 - 50, 100, 100, 100}, Image::named("paysuccess"));
    imageIV->outletName = "imageIV";
    view()->addSubview(imageIV);
    // The amount is shown exactly as given, with the currency sign in front.
    moneyLabel = std::make_shared<Label>(Rect{0, 220, width, 30}, "￥" + price);
    moneyLabel->outletName = "moneyLabel";
    moneyLabel->textAlignment = TextAlignment::Center;
    view()->addSubview(moneyLabel);
    int tag = 0;
    // Tags follow the loop order: plantBtn gets 0 at y 280 and gohomeBtn gets 1 at y 340. clickBtn
    // relies on these tags.
    for (auto* button : {&plantBtn, &gohomeBtn}) {
        *button = std::make_shared<Button>(Rect{20, 280.0 + 60 * tag, width - 40, 44});
        (*button)->tag = tag++;
        (*button)->backgroundColor = Color::orange();
        (*button)->addTarget([this](Control& sender) { clickBtn(static_cast<Button&>(sender)); });
        view()->addSubview(*button);
    }
    plantBtn->outletName = "plantBtn";
    plantBtn->setTitle("立即种植");
    gohomeBtn->outletName = "gohomeBtn";
    gohomeBtn->setTitle("返回首页");

    // The goods detail, the order confirmation and the payment page leave the stack: from here on
    // every return leads to the tab's root.
    if (auto nav = navigationController()) {
        const auto& stack = nav->viewControllers();
        const bool onStack = std::any_of(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; });
        // The stack is trimmed only when this page is on it and is not already its root. For
        // example, [root, detail, confirm, pay, this] becomes [root, this].
        if (onStack && stack.front().get() != this) nav->setViewControllers({stack.front(), sharedFrom(this)}, true);
    }
}

void PayViewController::clickBtn(Button& sender) {
    if (sender.tag == 0) {
        plantNow();
    } else if (auto nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

void PayViewController::plantNow() {
    // Off until the answer (or the failure) comes, so that one tap opens one tree page.
    plantBtn->enabled = false;
    // The answer holds the page only weakly. An answer that arrives after the page is gone does
    // nothing.
    std::weak_ptr<PayViewController> weak = weakFrom(this);
    NetworkTool::getFruitTreeWithFid(
        orderid, openid,
        [weak](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // The button comes back on before the answer is read, so the user can retry after a
            // refused answer as well.
            self->plantBtn->enabled = true;
            TreeAnswer read = TreeAnswer::read(answer);
            if (!read.tree) {
                presentTipAlert(*self, read.message);
                return;
            }
            auto page = std::make_shared<MyFruitTreeDetailViewController>();
            page->model = read.tree;
            page->come = "planttopay";
            page->hidesBottomBarWhenPushed = true;
            if (auto nav = self->navigationController()) nav->pushViewController(page, true);
        },
        failureAlert(*this, [weak] {
            // The failure path also turns the button back on.
            if (auto self = weak.lock()) self->plantBtn->enabled = true;
        }));
}
