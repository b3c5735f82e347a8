/*
 * Payment-page steps for fruit orders on top of the order-payment base. Once the order is
 * requested, the stack is trimmed back to the root. The order answer is only logged. On payment
 * success, the success page is pushed, filled from the payment answer.
 */
#include "order/FruitSubmitOrderViewController.h"

#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "order/FruitPayViewController.h"
#include "service/NetworkTool.h"

#include <algorithm>

void FruitSubmitOrderViewController::viewDidLoad() {
    title = "支付详情";
    OrderPaymentViewController::viewDidLoad();
}

void FruitSubmitOrderViewController::orderRequested() {
    // The goods detail and the confirmation (or the confirmation alone, from the cart) leave the
    // stack: Back leads to the tab's root.
    auto nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    const auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; });
    // Nothing is trimmed when this page is missing from the stack or is first or second on it,
    // since then no page lies between it and the root.
    if (self == stack.end() || self == stack.begin() || self == stack.begin() + 1) return;
    // Keeps the root plus everything from this page upward. For example, [root, goods, confirm,
    // this] becomes [root, this].
    std::vector<std::shared_ptr<kit::ui::ViewController>> trimmed{stack.front()};
    trimmed.insert(trimmed.end(), self, stack.end());
    nav->setViewControllers(std::move(trimmed), true);
}

void FruitSubmitOrderViewController::orderAnswerArrived(const kit::Json& answer) {
    kit::log("支付详情：" + NetworkTool::loggableText(answer));
}

void FruitSubmitOrderViewController::paymentSucceeded(const kit::Json& answer) {
    // The amount is read from result.order.price, and the consignee fields from result.address.
    const auto& result = kit::member(answer, "result");
    const auto& order = kit::member(result, "order");
    const auto& address = kit::member(result, "address");
    auto paid = std::make_shared<FruitPayViewController>();
    paid->price = kit::textOf(kit::member(order, "price"));
    paid->realname = kit::textOf(kit::member(address, "realname"));
    paid->mobile = kit::textOf(kit::member(address, "mobile"));
    paid->address = kit::textOf(kit::member(address, "address"));
    // openid and orderid are passed on so that the success page's order button can request the
    // order's detail.
    paid->openid = openid;
    paid->orderid = orderid;
    paid->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(paid, true);
}
