#pragma once
// The withdrawal records (提现记录).
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

#include <string>

class WithdrawrecordViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener
    void viewDidLoad() override { title = "提现记录"; }
};
