#pragma once
// The commission list (推广佣金).
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

#include <string>

class MyCommissionViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener
    void viewDidLoad() override { title = "推广佣金"; }
};
