#pragma once
// The delivery address list (地址管理); `comefor` is "order" when the order confirmation opens it.
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

#include <string>

class UserAddressListViewController : public kit::ui::ViewController {
public:
    std::string comefor;  // set by the opener
    void viewDidLoad() override { title = "地址管理"; }
};
