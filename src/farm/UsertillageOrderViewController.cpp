/*
 * Puts the order table on the view and hands it to a paged list. The list fetches the stored
 * user's orders page by page and parses each element with fromJson.
 */
#include "farm/UsertillageOrderViewController.h"

#include "farm/OrchardList.h"

#include "account/UserModel.h"
#include "service/NetworkTool.h"

void UsertillageOrderViewController::viewDidLoad() {
    title = "认耕订单";
    myTV = orchard_list::addTable<UsertillageOrderCell>(*view(), "myTV", 191, kit::ui::weakFrom(this));
    pages = PagedList<UsertillageorderModel>::install(
        myTV, view(),
        [](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            // The openid is read each time a page is requested, not once when the view loads.
            NetworkTool::getTillageOrderWithOpenId(UserModel::storedOpenid(), page, std::move(done), std::move(failed));
        },
        &UsertillageorderModel::fromJson, PagedList<UsertillageorderModel>::EndRefreshing::OnSend);
}

std::shared_ptr<kit::ui::TableViewCell> UsertillageOrderViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                             kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<UsertillageOrderCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    // The comment button is tagged with its row, and the tag is reset on each reuse of the cell.
    cell->iscommentBtn->tag = path.row;
    return cell;
}
