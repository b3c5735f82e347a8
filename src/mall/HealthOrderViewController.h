#pragma once
// The health order page that the health goods detail's "立即购买" opens with the goods and the
// chosen count. It shows nothing and sends nothing.
#include "kit/ui/ViewController.h"
#include "store/HealthCommdityDetailModel.h"

#include <cstdint>
#include <memory>

class HealthOrderViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<HealthCommdityDetailModel> model;
    std::int32_t count = 0;

    void viewDidLoad() override;
};
