#pragma once
// The shop cart tab (购物车): the root screen of tab 3; its title comes from the tab frame. It lists
// the service's cart lines, loaded as soon as the screen is shown and again on every pull-down;
// the person selects lines (one by one or all at once), changes the quantity of a selected line,
// deletes a line with a swipe, and orders the selected lines on the fruit order confirmation.
//
// A load keeps the rows on show until its answer, which brings them with nothing selected. A
// quantity change or a deletion shows once the service has taken it: the row is found again by
// its cart line id, and its minus and plus stay off while its request runs; a refusal shows the
// service's text and a failed request (or an answer that is not JSON) "网络异常", and the row stays
// as it was. The total is exact to the cent. An order created from the cart takes its lines off
// the screen at once (rows, selection, total); the lines not ordered stay as they were. The cart
// does not load again when its tab is shown.
#include "common/Cents.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "mall/GoodsInfoModel.h"
#include "mall/MyCustomCell.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class ShopCartViewController : public kit::ui::ViewController,
                               public kit::ui::TableViewDataSource,
                               public kit::ui::TableViewDelegate,
                               public MyCustomCellDelegate {
public:
    using Row = std::shared_ptr<GoodsInfoModel>;

    std::shared_ptr<kit::ui::TableView> MyTableView;
    std::vector<Row> infoArr;   // the rows on show, in display order
    std::vector<Row> dateArr;   // the rows of the last load
    std::vector<Row> orderArr;  // the selected rows, in the order they were selected
    std::shared_ptr<kit::ui::Button> allSelectBtn;  // its tag (0 or 1) is its state
    std::shared_ptr<kit::ui::Label> allPriceLab;
    std::shared_ptr<kit::ui::View> headView;  // the empty-cart view (getNotCart)
    std::shared_ptr<kit::ui::ProgressOverlay> hud;

    void viewDidLoad() override;

    // The rows of the local cart table, into dateArr.
    void getdata();
    // Loads the service's cart.
    void getNetDate();
    void creatFootView();
    void selectBtnClick(kit::ui::Button& sender);
    // The total of the selected rows (price × quantity each, summed exactly and held at the largest
    // amount of its sign once), shown in allPriceLab.
    Cents totalPrice();
    void orderBtn();
    void btnClick(MyCustomCell& cell, int flag) override;
    void editBtn() {}
    void getNotCart();

    int numberOfRowsInSection(kit::ui::TableView&, int) override { return static_cast<int>(infoArr.size()); }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override { return 120; }
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    bool canEditRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override { return true; }
    void commitEditingStyle(kit::ui::TableView&, kit::ui::TableViewCellEditingStyle, kit::ui::IndexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override {
        return "删除";
    }

private:
    void cartArrived(const kit::Json& answer);
    void loadEnded();
    // The row on show with this cart line id, and its position; null when it is gone.
    Row rowWithCid(const std::string& cid, std::size_t* position = nullptr) const;
    // A row whose quantity or deletion request runs: its minus and plus are off.
    bool busy(const std::string& cid) const { return busy_.contains(cid); }
    void setBusy(const std::string& cid, bool on);
    void reloadRow(const std::string& cid);
    void quantityTaken(const std::string& cid, std::int32_t quantity);
    void deletionTaken(const std::string& cid);
    // The lines of these cart line ids became an order: they leave the screen.
    void linesOrdered(const std::vector<std::string>& cids);

    std::set<std::string> busy_;
};
