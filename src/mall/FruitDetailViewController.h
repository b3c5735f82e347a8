#pragma once
// The fruit goods detail: asks for the goods of `cid` for the stored user, shows the goods' picture,
// the goods block with the stepper and the detail images, and keeps the buy bar at the bottom. A
// goods the user may not buy is refused with an alert whose "确定" closes the page.
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "mall/FruitBuyItemView.h"
#include "mall/FruitDetailViews.h"
#include "store/FruitCommodityDetailModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Why the user may not buy the goods, by the first of these rules that holds: `canbuy` is not 1
// ("商品已下架"), `userbuy` is 0 ("您已超出购买上限"), `groupbuy` or `levelbuy` is "0"
// ("您不能购买此商品，请联系客服"), `total` is "0" ("库存不足，无法购买"), `istime` and `timebuy`
// are both "1" ("限时购活动已经结束，请下次再来"); nothing when none holds.
std::optional<std::string> fruitRefusal(const FruitCommodityDetailModel& model);

class FruitDetailViewController : public kit::ui::ViewController,
                                  public kit::ui::TableViewDataSource,
                                  public kit::ui::TableViewDelegate {
public:
    std::string cid;     // input: the goods id
    std::string openid;  // the stored user's, taken when the page loads
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<FruitCommodityDetailModel> detailModel;
    std::shared_ptr<FruitHeaderView> headerView;
    std::vector<std::shared_ptr<FruitCommodityDetailModel>> dataArr;  // the one row, once the goods came
    std::shared_ptr<FruitBuyItemView> buyview;
    std::vector<std::string> imageArr;  // not used

    void viewDidLoad() override;

    void getData();
    void getUI();

    int numberOfRowsInSection(kit::ui::TableView&, int) override { return static_cast<int>(dataArr.size()); }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    // The sum of the detail images' heights at the screen's width, as far as they have loaded.
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    // The answer: an answer without `goods`, or goods without `thumb`, makes no record.
    void detailArrived(const kit::Json& answer);
    // Loads the detail images for the row's height, which follows them as they arrive.
    void loadDetailImages();
};
