#pragma once
// The adoption order confirmation (确认订单): asks the service for the order preview of the chosen
// goods and quantity, shows the seller, the goods, the price, the seed-coin and cloud-fruit
// deductions the preview offers, and the amount due; the pay button creates the order and opens
// the payment page.
//
// Money is kept in cents. With both deductions on, the seed coins come off first and the cloud
// fruit covers at most its own maximum of the rest; no amount due is below zero.
#include "common/DeductcreditOrder.h"
#include "common/DeductionCell.h"
#include "common/Cents.h"
#include "farm/TillageGoodsModels.h"
#include "farm/TillageOrderCells.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TillageOrderViewController : public kit::ui::ViewController,
                                   public kit::ui::TableViewDataSource,
                                   public kit::ui::TableViewDelegate {
public:
    // --- inputs ---
    std::string openid;
    std::shared_ptr<TillageCommodityDetailModel> model;  // seedlings ("220")
    std::shared_ptr<TillageDogModel> dogmodel;            // dogs ("244")
    std::string pcate;
    std::int32_t count = 1;

    // --- state ---
    Cents price;     // the unit price
    Cents sumprice;  // price × count
    std::string deduct = "0", deduct2 = "0", deduct6 = "0", deduct11 = "0";  // the order's flags
    std::vector<DeductcreditOrder> coinArr;  // the preview, once it has arrived
    std::optional<DeductcreditOrder> order;  // the same preview, for seedlings only
    // The deduction rows' switches ("deductcredit6", "deductcredit2") and amount labels
    // ("deductcredit6_label", "deductcredit2_label").
    std::map<std::string, std::shared_ptr<kit::ui::View>> switchDict;
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<OrderConfirmCell> confirmCell;
    std::shared_ptr<DeductionCell> deductioncell;

    void viewDidLoad() override;

    void getDate();
    void seedswitchChanged(kit::ui::Switch& sender);
    void cloudswitchChanged(kit::ui::Switch& sender);
    void paywithcommdity();

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 3; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    std::optional<kit::ui::IndexPath> willSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override {
        return std::nullopt;
    }

private:
    // The goods id the preview and the order are asked for; empty for an unknown category or a
    // quantity below 1.
    std::string goodsId() const;
    Cents seedMaximum() const;
    Cents cloudMaximum() const;
    // The switch or label kept under `key` in switchDict; null when there is none.
    template <class T>
    std::shared_ptr<T> rowView(const std::string& key) const;
    // Whether the switch under `key` is on; an absent switch is off.
    bool isOn(const std::string& key) const;
    // price × count less the maxima of the coins named, summed exactly and held at the largest
    // amount of its sign once: a deduction from a total past the largest amount is taken from the
    // true total, not from the held one.
    Cents lessDeductions(bool seeds, bool cloud) const;
    // The cloud fruit that would cover what is left after the seed coins.
    Cents cloudAfterSeeds() const;
    Cents amountDue() const;
    void showAmountDue();
    std::shared_ptr<kit::ui::TableViewCell> deductionRow(kit::ui::TableView& table, kit::ui::IndexPath path,
                                                         bool seed);
    void orderCreated(const kit::Json& answer);

    bool creating_ = false;  // an order request is under way: the pay button is off
};
