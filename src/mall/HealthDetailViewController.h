#pragma once
// The health goods detail: asks for the goods of `cid` for the stored user and shows its picture,
// name, price and stepper, its detail pictures, and the buy bar at the bottom. No purchase limits
// and no eligibility checks.
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "mall/HealthDetailViews.h"
#include "store/HealthCommdityDetailModel.h"

#include <memory>
#include <string>
#include <vector>

class HealthDetailViewController : public kit::ui::ViewController,
                                   public kit::ui::TableViewDataSource,
                                   public kit::ui::TableViewDelegate {
public:
    std::string cid;  // input: the goods id
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<HealthCommdityDetailModel> detailModel;
    std::shared_ptr<HealthHeaderView> headerView;
    std::vector<std::shared_ptr<HealthCommdityDetailModel>> dataArr;  // the one row, once the goods came
    std::shared_ptr<HealthBuyItemView> buyview;

    void viewDidLoad() override;

    void getData();
    void getUI();

    int numberOfRowsInSection(kit::ui::TableView&, int) override { return static_cast<int>(dataArr.size()); }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    // 350 points per detail picture.
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    // The answer: an answer without `goods`, or goods without `thumb`, makes no record.
    void detailArrived(const kit::Json& answer);
};
