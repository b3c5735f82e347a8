#pragma once
// The new-address form (新增地址). For now it shows its title.
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

class ChooseLocationViewController : public kit::ui::ViewController {
public:
    void viewDidLoad() override {
        title = "新增地址";
        view()->backgroundColor = kit::ui::Color::white();
    }
};
