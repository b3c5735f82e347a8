#pragma once
// The buy bar at the bottom of the fruit goods detail: "加入购物车" adds the goods to the service's
// cart and, once the service has taken it, to the local cart table; "立即购买" opens the order
// confirmation for the quantity the stepper last announced ("fruitnumberofbuy"; 1 before any
// announcement). Both buttons do nothing until the page has its goods record.
//
// "加入购物车" is off while its request runs. The service's answer decides: a refusal (`status` 0
// with a text `result`) shows that text; any other answer adds the goods to the local cart table
// unless a row of the goods is already there ("添加成功" or "已经添加过了"); a failed request says
// "网络异常". Alerts show over the detail page.
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "store/FruitCommodityDetailModel.h"

#include <memory>
#include <string>

class FruitDetailViewController;

class FruitBuyItemView : public kit::ui::View {
public:
    explicit FruitBuyItemView(const kit::ui::Rect& frame);

    std::weak_ptr<FruitDetailViewController> delegate;
    std::shared_ptr<kit::ui::Button> addshopCartBtn;  // tag 1
    std::shared_ptr<kit::ui::Button> oderBtn;         // tag 2
    std::shared_ptr<kit::ui::Button> homeBtn;         // never made
    std::shared_ptr<kit::ui::Button> shopCartBtn;     // never made
    std::string count;  // the quantity last announced; empty before the first
    std::shared_ptr<FruitCommodityDetailModel> model;

    // The announcement's handler: keeps its "text".
    void addcount(const kit::Notification& notification);
    // One tap: tag 1 adds to the cart, tag 2 buys now.
    void clickBtn(int tag);

private:
    void getUI();
    void addToCart();
    void buyNow();

    kit::Observation countObservation_;
};
