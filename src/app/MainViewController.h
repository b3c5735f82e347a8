#pragma once
// The tab frame: four tabs, each the root of its own navigation stack, 庄主府 selected. It starts
// network-reachability monitoring with its own alerts (until a tab screen installs its handler)
// and creates the local cart table.
#include "kit/ui/TabBarController.h"

class MainViewController : public kit::ui::TabBarController {
public:
    void viewDidLoad() override;
};
