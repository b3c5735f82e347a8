/*
 * Lists friends' trees a page at a time through PagedList, which calls the fetcher with a page
 * number and parses rows with OtherFruitFoodModel::fromJson. Each row's button, tagged with its
 * row, fetches that tree by orderid and opens it through orchard_list::openTree.
 */
#include "farm/FrientFruitTreeViewController.h"

#include "farm/OrchardList.h"

#include "service/NetworkTool.h"

void FrientFruitTreeViewController::viewDidLoad() {
    title = "他人果树";
    tv = orchard_list::addTable<OtherFruitFoodCell>(*view(), "tv", 140, kit::ui::weakFrom(this));
    // The fetcher holds the screen weakly, so no request is made once the screen is gone. It reads
    // openid at each page, not at install time.
    pages = PagedList<OtherFruitFoodModel>::install(
        tv, view(),
        [weak = kit::ui::weakFrom(this)](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            if (auto self = weak.lock()) {
                NetworkTool::getOtherFruitTreeWithOpenId(self->openid, page, std::move(done), std::move(failed));
            }
        },
        &OtherFruitFoodModel::fromJson);
}

std::shared_ptr<kit::ui::TableViewCell> FrientFruitTreeViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                            kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<OtherFruitFoodCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    orchard_list::connectRowButton(*cell->pickBtn, path.row, kit::ui::weakFrom(this),
                                   &FrientFruitTreeViewController::picktouBtn);
    return cell;
}

void FrientFruitTreeViewController::picktouBtn(kit::ui::Button& sender) {
    const OtherFruitFoodModel* row = pages->rowAt(sender.tag);
    if (!row) return;
    // The orderid is copied as text at the tap, so the fetch still names this tree if the rows
    // change before it runs.
    const auto fetch = [orderid = kit::textOf(row->orderid), openid = openid](auto done, auto failed) {
        NetworkTool::getOtherFruittreeWithOpenid(openid, orderid, std::move(done), std::move(failed));
    };
    pages->hud = orchard_list::openTree(*this, fetch, orchard_list::GuardDog::Hide);
}
