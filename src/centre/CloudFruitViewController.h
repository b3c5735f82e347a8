#pragma once
// Cloud-fruit transfer and withdrawal (云果管理), opened by the owner's-centre menu without input.
// A stand-in until the screen itself is built: its title and the input its opener sets.
#include "kit/ui/ViewController.h"

class CloudFruitViewController : public kit::ui::ViewController {
public:
    void viewDidLoad() override { title = "云果管理"; }
};
