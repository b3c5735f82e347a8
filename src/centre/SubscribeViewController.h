#pragma once
// The equity subscription (认购股权), opened by the owner's-centre header.
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

#include <string>

class SubscribeViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener
    void viewDidLoad() override { title = "认购股权"; }
};
