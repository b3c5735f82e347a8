#include "farm/UsertillageOrderViewController.h"

#include "account/UserModel.h"
#include "service/NetworkTool.h"

void UsertillageOrderViewController::viewDidLoad() {
    title = "认耕订单";
    myTV = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    myTV->outletName = "myTV";
    myTV->rowHeight = 191;
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->registerCell("cell", [] { return std::make_shared<UsertillageOrderCell>(); });
    view()->addSubview(myTV);
    pages = PagedList<UsertillageorderModel>::install(
        myTV, view(),
        [](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            NetworkTool::getTillageOrderWithOpenId(UserModel::storedOpenid(), page, std::move(done), std::move(failed));
        },
        &UsertillageorderModel::fromJson, PagedList<UsertillageorderModel>::EndRefreshing::OnSend);
}

std::shared_ptr<kit::ui::TableViewCell> UsertillageOrderViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                             kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<UsertillageOrderCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    cell->iscommentBtn->tag = path.row;
    return cell;
}
