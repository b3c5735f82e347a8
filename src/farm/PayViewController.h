#pragma once
// The plant-now page: follows a seedling order paid with cloud fruit. The payment page sets the
// three inputs (from the `order` object of its payment answer) and pushes it on the tillage tab's
// stack. On load it cuts the stack down to the tab's root and itself. "立即种植" fetches the new
// tree and opens the tree page on it; "返回首页" returns to the tab's root.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class PayViewController : public kit::ui::ViewController {
public:
    // --- inputs, from the payment answer's `order` ---
    std::string orderid;  // the paid order's id, also the tree's id
    std::string openid;   // the order owner's openid
    std::string price;    // the amount paid, shown as the answer gave it

    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Button> plantBtn;   // tag 0
    std::shared_ptr<kit::ui::Button> gohomeBtn;  // tag 1

    void viewDidLoad() override;
    void clickBtn(kit::ui::Button& sender);

private:
    void plantNow();
};
