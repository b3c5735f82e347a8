#pragma once
// The payment page of fruit-mall orders (支付详情). The fruit order confirmation pushes it once the
// order is created, from a goods detail or from the cart; on load it takes the pages between the
// tab's root and itself off the stack, so that Back leads to the tab's root. A paid order goes on
// to the payment-success page.
#include "kit/ui/Button.h"
#include "order/OrderPaymentViewController.h"

#include <memory>
#include <string>

class FruitSubmitOrderViewController : public OrderPaymentViewController {
public:
    std::string deduct2;  // input: the confirmation's cloud-fruit deduction flag ("1"/"0"); kept, not read
    std::shared_ptr<kit::ui::Button> alipayBtn;  // declared for the interface; never set or read

    void viewDidLoad() override;

protected:
    std::string payQuestion() const override { return "是否支付:" + model.price; }
    void paymentSucceeded(const kit::Json& answer) override;
    void orderRequested() override;
    void orderAnswerArrived(const kit::Json& answer) override;
};
