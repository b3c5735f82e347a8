#pragma once
// The delivery address list (地址管理): the user's addresses as the service keeps them. A row shows
// "consignee  phone" over the street, the default mark and the edit button; a swipe deletes the
// address (no question asked); "新增地址" at the bottom opens the new-address form, the edit button
// the edit form with the row's record. The list is asked for when the screen loads and every time
// it is about to show, so coming back from a form shows the service's list.
//
// Opened by the owner's centre (no input) and by the fruit order confirmation with `comefor`
// "order", where setting a default returns to the confirmation.
//
// The rows change only with the service: a list answer with status 1 replaces them (status 2, no
// address, shows none; any other status keeps them). Setting the default and deleting ask the
// service first: on its answer the marks move to the chosen address (or the screen returns to the
// confirmation) with "设置默认地址成功", or the row goes (found by its record, else its `aid`) with
// "删除成功". A refusal (any `status` 0) changes nothing and shows the service's text, else
// "设置默认地址失败" or "删除失败"; a failure "网络异常". While a default is being set, the marks are off; a row whose deletion is under way
// is not sent again.
#include "common/AddressModel.h"

#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class UserAddressListViewController : public kit::ui::ViewController,
                                      public kit::ui::TableViewDataSource,
                                      public kit::ui::TableViewDelegate {
public:
    static constexpr const char* kDefaultSet = "设置默认地址成功";
    static constexpr const char* kDeleted = "删除成功";
    // A refusal without the service's reason.
    static constexpr const char* kDefaultNotSet = "设置默认地址失败";
    static constexpr const char* kNotDeleted = "删除失败";

    std::string comefor;  // "order" from the fruit order confirmation; set before the push

    kit::Json status;  // of the last list answer, as it came (null before the first)
    std::vector<std::shared_ptr<AddressModel>> addressArr;
    std::shared_ptr<kit::ui::TableView> myTV;
    std::vector<std::shared_ptr<kit::ui::Button>> btnArr;  // every default mark handed to a row, once
    std::shared_ptr<kit::ui::View> newaddressView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getAddressList();
    void getTableView();
    void getnewaddressView();

    // Row actions: on the address of the row the pressed button is in now.
    void defaultBtn(kit::ui::Button& mark);
    void editAddressBtn(kit::ui::Button& edit);
    // "新增地址".
    void clicknewaddress();

    int numberOfRowsInSection(kit::ui::TableView&, int) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    bool canEditRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override { return true; }
    void commitEditingStyle(kit::ui::TableView&, kit::ui::TableViewCellEditingStyle, kit::ui::IndexPath) override;

private:
    // Whether the rows are shown (not after a status 2 answer).
    bool rowsShown() const;
    // The record of the row whose cell holds `button`, or null.
    std::shared_ptr<AddressModel> recordOf(const kit::ui::Button& button);
    // Whether the screen is still on its stack (answers after it was left change nothing).
    bool onStack() const;
    void defaultSet(const std::shared_ptr<AddressModel>& chosen, const kit::Json& answer);
    void deleted(const std::shared_ptr<AddressModel>& gone, const kit::Json& answer);
    void setMarksEnabled(bool enabled);
    // A tip alert, unless the screen already shows one.
    void tell(const std::string& message);
    void pushScreen(std::shared_ptr<kit::ui::ViewController> screen);

    bool settingDefault_ = false;
    std::set<std::shared_ptr<AddressModel>> deleting_;  // rows whose deletion is under way
};
