#pragma once
// The share-bonus list (分红列表).
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

#include <string>

class SharebonusViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener
    void viewDidLoad() override { title = "分红列表"; }
};
