#pragma once
// The shop cart tab (购物车): the root screen of tab 3; its title comes from the tab frame. The
// local cart table it reads is created by the tab frame.
#include "kit/ui/ViewController.h"

class ShopCartViewController : public kit::ui::ViewController {
public:
    void viewDidLoad() override;
};
