#pragma once
// The fruit order confirmation (确认订单), opened by a goods detail's "立即购买" (one goods in a
// quantity) or by the cart's "去结算" (the selected cart lines). It asks the service for the order
// preview, reads the delivery addresses on every appearance, and shows the address and delivery
// rows, the goods, the goods amount and freight, one coin row per coin the order may be paid in
// part with, and the amount to pay. The pay button creates the order and opens its payment page;
// a cart order's goods then leave the local cart table, and its lines the cart (`cartOrdered`).
//
// The pay button is off while the preview loads. A preview the service refuses (its `result` a
// text, or anything but a preview) shows the service's text, else "网络异常"; the pay button then
// says it again rather than doing nothing, and Back leads out. A delivery fee the order cannot
// count (below zero, beyond what cents hold) is shown and counted as none: 0.
//
// Amounts are exact to the cent. The coin switches live with the screen (a row drawn again shows
// its coin's state), and the four flags sent with the order always equal the switches shown. The
// amount to pay follows every switch change and every delivery choice.
#include "common/AddressModel.h"
#include "common/Cents.h"
#include "common/DeductcreditOrder.h"
#include "common/DeductionCell.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "mall/FruitOrderCells.h"
#include "store/FruitCommodityDetailModel.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FruitOrderViewController : public kit::ui::ViewController,
                                 public kit::ui::TableViewDataSource,
                                 public kit::ui::TableViewDelegate {
public:
    // --- inputs ---
    std::string openid;
    std::vector<FruitCommodityDetailModel> modelArr;  // buy-now: the goods; a cart order: the preview's lines
    int count = 0;                                    // buy-now: the quantity
    std::string come;                                 // "cart" from the cart
    std::string cartids;                              // a cart order: the selected lines' ids, "12,15"
    // A cart order: runs once the order is created (also when the person has left this screen by
    // then), so that the cart drops the lines it sent.
    std::function<void()> cartOrdered;

    // --- state ---
    std::optional<DeductcreditOrder> order;  // the preview, once it has arrived
    std::vector<DeductcreditOrder> coinArr;  // the same preview as its only element
    std::vector<AddressModel> addressArr;    // from the last address answer with status 1
    int status = 0;                          // 1: addresses given; 2: the user has none
    // The delivery method chosen in the chooser (none until dispatchChosen()).
    std::string dispatchname;
    kit::Json dispatchprice;  // the fee, a number
    std::string dispatchid;
    std::string deduct = "0", deduct6 = "0", deduct11 = "0", deduct2 = "0";  // the coin flags
    std::string sumprice;     // the amount the coins are taken off
    PerCoin<bool> coinSwitches{};  // as the person set them (a coin without a row is off)
    CoinDeductions coins;          // the coin rule's outcome for the switches and sumprice
    // The coin rows' switches (under "deductcredit", "deductcredit6", "deductcredit11",
    // "deductcredit2") and amount labels (the same keys with "_label").
    std::map<std::string, std::shared_ptr<kit::ui::View>> switchDict;
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<FruitSecondCell> coinCell;
    std::shared_ptr<DeductionCell> deductioncell;
    std::shared_ptr<FruitConfirmCell> confirmCell;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void gettableView();
    void getDate();
    void getaddress();
    void paywithcommdity();

    // The delivery chooser's choice, in this order.
    void setDispatchname(const std::string& name);
    void setDispatchprice(const kit::Json& fee);
    void setDispatchid(const std::string& id);
    bool dispatchChosen() const { return dispatchChosen_; }

    void fruitswitchChanged(kit::ui::Switch& sender);
    void seedswitchChanged(kit::ui::Switch& sender);
    void preferentialswitchChanged(kit::ui::Switch& sender);
    void cloudswitchChanged(kit::ui::Switch& sender);

    // The default address: the last one marked default; null when there is none.
    const AddressModel* defaultAddress() const;
    // The coins offered (a maximum above zero), in their fixed order: the coin rows.
    std::vector<Coin> coinRows() const;

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 5; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    std::optional<kit::ui::IndexPath> willSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath path) override;
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    void previewArrived(const kit::Json& answer);
    // No preview came (`why` is what the person is told); the waiting ends.
    void previewMissing(const std::string& why, bool tell);
    void addressesArrived(const kit::Json& answer);
    void switchChanged(Coin coin, bool on);
    // Sets sumprice and runs the coin rule on the switches; the flags follow.
    void applyCoinRule();
    // Shows the rule's outcome on the coin rows and the pay row on show.
    void showCoins();
    void fillCoinRow(DeductionCell& cell, Coin coin);
    std::string coinLabel(Coin coin) const;
    std::string payText() const;
    Cents freight() const;
    // The delivery row: the method's name and its fee as the order counts it.
    std::string deliveryText() const;
    void dispatchChanged();
    void openChooser();
    void setPaying(bool paying);
    void showPayButton();

    bool dispatchChosen_ = false;
    bool paying_ = false;          // an order request runs: the pay button is off
    bool awaitingPreview_ = false;  // the preview request runs: the pay button is off
    std::string previewMissing_;    // why there is no preview, once the request has ended without one
};
