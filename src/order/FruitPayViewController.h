#pragma once
// The payment-success page of a fruit order: for now only its title and the inputs the fruit
// payment page sets from the payment answer.
#include "kit/ui/ViewController.h"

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

    void viewDidLoad() override;
};
