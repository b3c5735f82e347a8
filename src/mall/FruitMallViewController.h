#pragma once
// The fruit mall tab (水果商城): the root screen of tab 1; its title comes from the tab frame.
// When its view loads it becomes the network-reachability monitor's one handler and restarts
// monitoring, so it hears the current state at once.
#include "common/BaseViewController.h"

class FruitMallViewController : public BaseViewController {
public:
    void viewDidLoad() override;
};
