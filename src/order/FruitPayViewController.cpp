/*
 * Lays out the payment-success page in code, fills its three labels from the inputs, and removes
 * the fruit payment page directly beneath it from the navigation stack. The home button pops to
 * the root. The order button requests the order's detail, and detailArrived builds the detail
 * screen from the answer and pushes it. orderBtn's enabled flag serves as the in-flight guard:
 * ClickBtn clears it, and both the answer path and the failure path set it back.
 */
#include "order/FruitPayViewController.h"

#include "order/FruitSubmitOrderViewController.h"
#include "order/MyOrderDetailViewController.h"
#include "order/MyorderDetailModel.h"
#include "order/OrderStack.h"

#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkTool.h"

#include <algorithm>

using kit::ui::Button;
using kit::ui::Color;
using kit::ui::Label;

namespace {

// Adds a gray 15-point caption at x 20 in a 90-wide column; the matching value label starts at x
// 110 on the same row.
void addCaption(kit::ui::View& parent, const char* text, double y) {
    auto caption = std::make_shared<Label>(kit::ui::Rect{20, y, 90, 24}, text);
    caption->fontSize = 15;
    caption->textColor = Color::gray();
    parent.addSubview(caption);
}

}  // namespace

void FruitPayViewController::viewDidLoad() {
    title = "支付成功";
    view()->backgroundColor = Color::white();
    auto done = std::make_shared<Label>(kit::ui::Rect{20, 90, 335, 30}, "订单支付成功");
    done->fontSize = 20;
    done->textAlignment = kit::ui::TextAlignment::Center;
    done->textColor = Color::orange();
    view()->addSubview(done);
    addCaption(*view(), "收货人", 140);
    buyerLabel = addOutlet<Label>(*view(), "buyerLabel", {110, 140, 245, 24});
    addCaption(*view(), "收货地址", 172);
    addressLabel = addOutlet<Label>(*view(), "addressLabel", {110, 172, 245, 24});
    addCaption(*view(), "实付金额", 204);
    moneyLabel = addOutlet<Label>(*view(), "moneyLabel", {110, 204, 245, 24});
    moneyLabel->textColor = Color::orange();
    for (const auto& label : {buyerLabel, addressLabel, moneyLabel}) label->fontSize = 15;
    orderBtn = addOutlet<Button>(*view(), "orderBtn", {20, 260, 160, 40});
    orderBtn->setTitle("查看订单");
    // Tags are what ClickBtn dispatches on: 0 fetches the detail, 1 goes home.
    orderBtn->tag = 0;
    gohomeBtn = addOutlet<Button>(*view(), "gohomeBtn", {195, 260, 160, 40});
    gohomeBtn->setTitle("返回首页");
    gohomeBtn->tag = 1;
    for (const auto& button : {orderBtn, gohomeBtn}) {
        button->setTitleColor(Color::black());
        // Both buttons go to one handler, which tells them apart by tag.
        button->addTarget([this](kit::ui::Control& sender) { ClickBtn(static_cast<Button&>(sender)); });
    }

    getUI();
    // When both inputs are empty, the buyer line is still a single space.
    buyerLabel->text = realname + " " + mobile;
    addressLabel->text = address;
    moneyLabel->text = price;
    // The payment page below leaves the stack.
    if (auto nav = navigationController()) {
        const auto& stack = nav->viewControllers();
        const auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; });
        // Something must lie below this page. If the page is at the bottom of the stack or not on
        // it, nothing is removed.
        if (self != stack.end() && self != stack.begin()) {
            const auto& below = *(self - 1);
            // Only a FruitSubmitOrderViewController directly below is removed; any other screen
            // there stays.
            if (dynamic_cast<FruitSubmitOrderViewController*>(below.get())) removeFromStack(*this, below.get());
        }
    }
}

void FruitPayViewController::getUI() {
    for (const auto& button : {orderBtn, gohomeBtn}) {
        button->layer.cornerRadius = 5;
        button->layer.masksToBounds = true;
        button->layer.borderWidth = 1;
        button->layer.borderColor = Color::gray();
    }
}

void FruitPayViewController::ClickBtn(Button& sender) {
    // Home pops to the root even while a detail request is pending.
    if (sender.tag == 1) {
        if (auto nav = navigationController()) nav->popToRootViewController(true);
        return;
    }
    // A tap while a request is running (orderBtn disabled) is ignored, as is a tap from any tag
    // other than 0 or 1.
    if (sender.tag != 0 || !orderBtn->enabled) return;
    orderBtn->enabled = false;
    // The callbacks hold only a weak reference, so if the page is gone when the request ends,
    // nothing happens.
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getMyOrderDetailWithOpenid(
        openid, orderid,
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->detailArrived(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->orderBtn->enabled = true;
        }));
}

void FruitPayViewController::detailArrived(const kit::Json& answer) {
    // The button is re-enabled first, so a later tap can fetch again even if no navigation
    // controller is found below.
    orderBtn->enabled = true;
    kit::log("订单详情：" + NetworkTool::loggableText(answer));
    auto detail = std::make_shared<MyOrderDetailViewController>();
    detail->model = MyorderDetailModel::fromPaymentAnswer(answer);
    // come = "pay" and opener tell the detail screen it was opened from this page after a payment.
    detail->come = "pay";
    detail->opener = kit::ui::weakFrom(this);
    detail->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
