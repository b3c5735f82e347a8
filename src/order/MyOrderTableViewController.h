#pragma once
// One tab of my orders: the user's shop orders of one status (tab 0 all, tabs 1 to 3 the statuses
// "1", "2", "3"), page by page (common/PagedList.h). Every showing reloads page 1; the header and
// the footer stop spinning as soon as their request is sent, while each request's overlay stays
// until its answer or failure.
//
// A row opens its order detail (after the detail request). Its buttons (MyorderModel::buttons())
// confirm receipt (after "是否确认收货"; then my orders is left), show the logistics page, delete the
// order ("删除成功": the row of that order goes), open a refund page, or send the comment request.
// Each action works on the row's record as it was when tapped; a button is off while its request
// runs, and the row taps wait for the detail under way.
#include "common/PagedList.h"
#include "order/MyOrderTableviewCell.h"
#include "order/MyorderModel.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

class MyOrderTableViewController : public kit::ui::ViewController,
                                   public kit::ui::TableViewDataSource,
                                   public kit::ui::TableViewDelegate,
                                   public MyOrderRowDelegate {
public:
    int index = 0;  // the tab: 0 all, 1 to 3 the status asked for
    std::shared_ptr<kit::ui::TableView> tableView;
    // The rows (pages->rows, the list's infoArray) and the page counter (pages->flag).
    std::shared_ptr<PagedList<MyorderModel>> pages;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void getdataheader();
    void getdatafooter();

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;
    }
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override { return 191; }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

    void rowButtonTapped(MyOrderTableviewCell& cell, kit::ui::Button& button, OrderAction action) override;
    void delectBtn(const MyorderModel& row);
    void checkBtn(const MyorderModel& row);
    void acceptBtn(const MyorderModel& row);
    void refundBtn(const MyorderModel& row, int tag);
    void commentBtn(const MyorderModel& row);

private:
    using Running = std::pair<std::string, OrderAction>;  // an order id and the action under way
    // Marks the action as under way (false when it already is) and switches its buttons off.
    bool begin(const Running& running);
    // Ends it: its buttons work again.
    void end(const Running& running);
    std::function<void()> ending(const Running& running);
    void switchButtons();
    void receiptAnswered(const kit::Json& answer);

    std::set<Running> running_;
    bool openingDetail_ = false;  // a row's detail request is under way
};
