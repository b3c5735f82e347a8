#pragma once
// The delivery method chooser of the fruit order confirmation: lists the preview's delivery
// methods; a tap asks the service for that method's fee for this order and, once a fee comes
// back, hands the method's name, fee and id to the confirmation and goes back to it.
//
// One request at a time: taps are ignored while a fee request runs (a failed one says "网络异常"
// and lets the person tap again), and only the method last tapped is marked.
#include "common/DispatchlistModel.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "mall/DispatchCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FruitOrderViewController;

class DispatchpriceViewController : public kit::ui::ViewController,
                                    public kit::ui::TableViewDataSource,
                                    public kit::ui::TableViewDelegate {
public:
    // --- inputs ---
    std::string totalprice;  // the order's total
    std::string addressid;   // the address the order goes to
    std::string dispatchid;  // the preview's method; kept
    kit::Json weight;        // the order's weight, a number
    std::string openid;
    std::vector<DispatchlistModel> listArr;
    std::weak_ptr<FruitOrderViewController> delegate;

    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<DispatchCell> cell;  // the row last drawn or tapped

    void viewDidLoad() override;
    void getTableView();

    // Whether a fee request runs.
    bool asking() const { return asking_; }

    int numberOfRowsInSection(kit::ui::TableView&, int) override { return static_cast<int>(listArr.size()); }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override { return 47; }
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    void feeArrived(std::size_t method, const kit::Json& answer);

    std::optional<std::size_t> marked_;
    bool asking_ = false;
};
