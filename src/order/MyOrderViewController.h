#pragma once
// My orders (购物订单), opened by the owner's-centre menu without input.
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

class MyOrderViewController : public kit::ui::ViewController {
public:
    void viewDidLoad() override { title = "购物订单"; }
};
