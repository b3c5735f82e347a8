#pragma once
// The tillage goods detail: asks for the goods' detail, refuses seedlings the user may not buy,
// shows the images, the price and quantity block and the detail images, and opens the adoption
// order confirmation with the chosen quantity.
#include "farm/TillageDetailViews.h"
#include "farm/TillageGoodsModels.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class TillageDetailViewController : public kit::ui::ViewController,
                                    public kit::ui::TableViewDataSource,
                                    public kit::ui::TableViewDelegate {
public:
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<TillageCommodityDetailModel> detailModel;
    std::shared_ptr<TillageHeaderView> headerView;
    std::shared_ptr<BuyItemView> buyview;
    std::shared_ptr<TillageDogModel> dogModel;
    std::string pcate;
    std::optional<std::string> count;  // the quantity the block last posted
    std::string cid;                   // input: the goods id
    std::string openid;

    void viewDidLoad() override;

    void getData();
    void clickBtn();     // buy a seedling
    void dogclickBtn();  // buy a dog

    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    void detailArrived(const kit::Json& answer);
    void openConfirmation(bool forDog);
    const std::vector<std::string>& detailImages() const;

    kit::Observation countObservation_;
};
