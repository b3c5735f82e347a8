#pragma once
// The delivery address list (地址管理). For now it shows its title and keeps who opened it.
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <string>

class UserAddressListViewController : public kit::ui::ViewController {
public:
    std::string comefor;  // "order" from the fruit order confirmation

    void viewDidLoad() override {
        title = "地址管理";
        view()->backgroundColor = kit::ui::Color::white();
    }
};
