#pragma once
// The order detail (no title of its own): one shop order as a grouped list — the order amount and
// the consignee; the first goods, its price ("总金额:"), the four coin deductions and the amount
// paid; the refund button. It fetches nothing: the screen that opens it hands it the detail.
//
// My orders opens it with the row's record (`MyorderModel`, whose status text the refund change
// page shows); the payment-success page opens it with `come` "pay" and itself as `opener`, and the
// detail then takes that page off the stack, so Back leads to the tab's root.
//
// The refund button (when `canrefund` reads 1) asks the refund state and opens the application
// ("申请退款", tag 2, when `refundid` is "0") or the change page ("退款申请中", tag 1); it is off
// while its request runs.
#include "order/MyorderDetailModel.h"
#include "order/MyorderModel.h"

#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class MyOrderDetailViewController : public kit::ui::ViewController,
                                    public kit::ui::TableViewDataSource,
                                    public kit::ui::TableViewDelegate {
public:
    // --- inputs, set before the push ---
    MyorderDetailModel model;
    std::string come;                          // "pay" from the payment-success page
    std::optional<::MyorderModel> MyorderModel;  // the list row, from my orders
    std::weak_ptr<kit::ui::ViewController> opener;  // with "pay": the page taken off the stack

    std::shared_ptr<kit::ui::TableView> myTV;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 3; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath path) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

    void refundBtn(kit::ui::Button& sender);

private:
    void refundAnswered(const kit::Json& answer, int tag);
    bool asking_ = false;  // a refund-state request is under way
};
