#include "farm/TillageSubmitOrderViewController.h"

#include "farm/PayViewController.h"
#include "kit/ui/NavigationController.h"

void TillageSubmitOrderViewController::viewDidLoad() {
    title = "支付订单";
    OrderPaymentViewController::viewDidLoad();
}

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
