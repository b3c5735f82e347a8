#pragma once
// The payment-success page of a fruit order (支付成功). The fruit payment page pushes it after a
// cloud-fruit payment, filled from the payment answer; when it loads it takes that payment page off
// the stack, so Back, like the home button, leads to the tab's root. The order button fetches the
// order's detail and opens it in its "pay" mode (the detail then takes this page off the stack);
// it is off while its request runs.
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class FruitPayViewController : public kit::ui::ViewController {
public:
    // --- inputs ---
    std::string realname;  // the consignee
    std::string mobile;    // the consignee's phone
    std::string address;   // the delivery address
    std::string price;     // the amount paid, as the answer gave it
    std::string openid;
    std::string orderid;

    // --- outlets ---
    std::shared_ptr<kit::ui::Label> buyerLabel;    // "realname mobile"
    std::shared_ptr<kit::ui::Label> addressLabel;
    std::shared_ptr<kit::ui::Label> moneyLabel;    // the amount, without a currency sign
    std::shared_ptr<kit::ui::Button> orderBtn;     // tag 0: the order's detail
    std::shared_ptr<kit::ui::Button> gohomeBtn;    // tag 1: the tab's root

    void viewDidLoad() override;
    void getUI();
    void ClickBtn(kit::ui::Button& sender);

private:
    void detailArrived(const kit::Json& answer);
};
