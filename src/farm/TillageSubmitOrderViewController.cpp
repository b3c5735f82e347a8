/*
 * Runs the payment page for tree and dog orders. It sets its title before the base page loads,
 * routes a paid order by category, and fetches an order's Alipay page for the web payment view.
 */
#include "farm/TillageSubmitOrderViewController.h"

#include "common/RequestFailure.h"
#include "farm/PayViewController.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "order/AlipayOrderViewController.h"
#include "service/NetworkTool.h"

void TillageSubmitOrderViewController::viewDidLoad() {
    title = "支付订单";
    OrderPaymentViewController::viewDidLoad();
}

// A dog order ("244") goes straight back to the root. Any other category reads result.order from
// the answer and hands its id, openid and price to the plant-now page.
void TillageSubmitOrderViewController::paymentSucceeded(const kit::Json& answer) {
    if (pcate == "244") {
        returnToRoot();
        return;
    }
    const auto& paid = kit::member(kit::member(answer, "result"), "order");
    auto plant = std::make_shared<PayViewController>();
    plant->orderid = kit::textOf(kit::member(paid, "id"));
    plant->openid = kit::textOf(kit::member(paid, "openid"));
    plant->price = kit::textOf(kit::member(paid, "price"));
    if (auto nav = navigationController()) nav->pushViewController(plant, true);
}

void TillageSubmitOrderViewController::alipayWithBtn() {
    NetworkTool::getOrderInfoWithOrderid(
        orderid, openid, "0",
        [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
            if (auto self = weak.lock()) self->alipayAnswered(answer);
        },
        failureAlert(*this));
}

void TillageSubmitOrderViewController::alipayAnswered(const kit::Json& answer) {
    // Reads result.alipay.url from the answer. The trade number is the model's ordersn, not the
    // orderid the request was made with.
    auto page = std::make_shared<AlipayOrderViewController>();
    page->url = kit::textOf(kit::member(kit::member(kit::member(answer, "result"), "alipay"), "url"));
    page->openid = openid;
    page->out_trade_no = model.ordersn;
    // The address without its query, which carries the signed order.
    kit::log("支付宝支付页：" + page->url.substr(0, page->url.find('?')));
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
