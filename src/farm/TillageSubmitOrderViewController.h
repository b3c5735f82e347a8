#pragma once
// The payment page of tree and dog orders (支付订单). A paid seedling order goes on to the plant-now
// page; a paid dog order returns to the tab's root.
#include "order/OrderPaymentViewController.h"

#include <string>

class TillageSubmitOrderViewController : public OrderPaymentViewController {
public:
    std::string pcate;  // input: "220" seedlings, "244" guard dogs

    void viewDidLoad() override;

protected:
    std::string payQuestion() const override { return "是否支付"; }
    void paymentSucceeded(const kit::Json& answer) override;
};
