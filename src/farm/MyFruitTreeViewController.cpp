/*
 * Lists the user's tree orders in a paged table and turns each row's button into either a deletion
 * or a fetch of the tree. The pages are requested under the stored openid, while deletion and the
 * tree fetch send the `openid` set on the screen. A deleted row leaves the table only after the
 * service answers status 1. Opening goes through the shared tree-opening flow, and its loading
 * overlay is kept on the paged list.
 */
#include "farm/MyFruitTreeViewController.h"

#include "farm/OrchardList.h"

#include "account/UserModel.h"
#include "common/RequestFailure.h"
#include "service/NetworkTool.h"

#include <algorithm>

void MyFruitTreeViewController::viewDidLoad() {
    title = "我的果树";
    myTV = orchard_list::addTable<MyTreeListCell>(*view(), "myTV", 131, kit::ui::weakFrom(this));
    pages = PagedList<MyTreeModel>::install(
        myTV, view(),
        [](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            NetworkTool::getMyFruitTreeWithOpenId(UserModel::storedOpenid(), page, std::move(done), std::move(failed));
        },
        &MyTreeModel::fromJson);
}

std::shared_ptr<kit::ui::TableViewCell> MyFruitTreeViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                        kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<MyTreeListCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    // Binding again on each dequeue keeps the tag equal to the row the cell now shows, so clickBtn
    // finds the right record.
    orchard_list::connectRowButton(*cell->conserveBTN, path.row, kit::ui::weakFrom(this), &MyFruitTreeViewController::clickBtn);
    return cell;
}

void MyFruitTreeViewController::clickBtn(kit::ui::Button& sender) {
    // A tag without a current row gives null, and the tap is dropped.
    const MyTreeModel* row = pages->rowAt(sender.tag);
    if (!row) return;
    if (const auto dd = row->deletionDd()) {
        deleteTree(row->fid, *dd);
    } else {
        openTree(row->fid);
    }
}

void MyFruitTreeViewController::deleteTree(const kit::Json& fid, const std::string& dd) {
    NetworkTool::delectFruitTreeListWithOpenid(
        openid, kit::textOf(fid), dd, [weak = kit::ui::weakFrom(this), fid](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self || kit::intValue(kit::member(answer, "status")) != 1) return;
            auto& rows = self->pages->rows;
            // The row is found again by fid rather than by the tapped index, since the rows may
            // have changed while the request ran; if it is gone, nothing is removed.
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const MyTreeModel& m) { return m.fid == fid; });
            if (row == rows.end()) return;
            rows.erase(row);
            self->myTV->reloadData();
        },
        failureAlert(*this));
}

void MyFruitTreeViewController::openTree(const kit::Json& fid) {
    pages->hud = orchard_list::openTree(*this, [fid = kit::textOf(fid), openid = openid](auto done, auto failed) {
        NetworkTool::getFruitTreeWithFid(fid, openid, std::move(done), std::move(failed));
    });
}
