#pragma once
// The payment page of fruit orders (支付详情). For now it shows its title and keeps what the fruit
// order confirmation hands it.
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <string>

class FruitSubmitOrderViewController : public kit::ui::ViewController {
public:
    std::string orderid;
    std::string openid;
    std::string deduct2;  // "1" when the order is paid in part with cloud fruit

    void viewDidLoad() override {
        title = "支付详情";
        view()->backgroundColor = kit::ui::Color::white();
    }
};
