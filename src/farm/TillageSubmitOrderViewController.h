#pragma once
// The payment page of tree and dog orders (支付订单). A paid seedling order goes on to the plant-now
// page; a paid dog order returns to the tab's root.
#include "order/OrderPaymentViewController.h"

#include <string>

class TillageSubmitOrderViewController : public OrderPaymentViewController {
public:
    std::string pcate;  // input: "220" seedlings, "244" guard dogs

    void viewDidLoad() override;

    // The Alipay start: asks the service for the order's Alipay page (no deduction) and opens it
    // on the web payment page, which sends no polls then. No control of the page is wired to it.
    void alipayWithBtn();

protected:
    std::string payQuestion() const override { return "是否支付"; }
    void paymentSucceeded(const kit::Json& answer) override;

private:
    void alipayAnswered(const kit::Json& answer);
};
