#pragma once
// The fruit order confirmation (确认订单), opened by the goods detail's "立即购买" with the user's
// openid, the goods record and the chosen count. It stands here as a screen of its title only.
#include "kit/ui/ViewController.h"
#include "store/FruitCommodityDetailModel.h"

#include <string>
#include <vector>

class FruitOrderViewController : public kit::ui::ViewController {
public:
    std::string openid;
    std::vector<FruitCommodityDetailModel> modelArr;
    int count = 0;

    void viewDidLoad() override;
};
