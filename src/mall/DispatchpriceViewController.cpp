/*
 * Shows the delivery methods as rows. A tap marks its row and asks the service for that method's
 * fee, and asking_ blocks further taps until the answer or the failure callback clears it. The
 * callbacks hold a weak reference, so an answer for a chooser that is gone is dropped. A valid fee
 * is handed to the confirmation before the chooser pops back.
 */
#include "mall/DispatchpriceViewController.h"

#include "common/RequestFailure.h"
#include "kit/ui/NavigationController.h"
#include "mall/FruitOrderViewController.h"
#include "service/NetworkTool.h"

using kit::ui::IndexPath;
using kit::ui::TableView;

void DispatchpriceViewController::viewDidLoad() {
    title = "配送方式";
    view()->backgroundColor = kit::ui::Color::white();
    getTableView();
}

void DispatchpriceViewController::getTableView() {
    myTV = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    myTV->outletName = "myTV";
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->registerCell("ListCell", [] { return std::make_shared<DispatchCell>(); });
    view()->addSubview(myTV);
}

std::shared_ptr<kit::ui::TableViewCell> DispatchpriceViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    cell = std::static_pointer_cast<DispatchCell>(table.dequeueReusableCellWithIdentifier("ListCell", path));
    const auto row = static_cast<std::size_t>(path.row);
    cell->nameLabel->text = kit::textOf(listArr.at(row).dispatchlistname);
    // The mark comes from marked_, not from the reused cell, so a recycled row never shows a stale
    // selection.
    cell->selBtn->selected = marked_ == row;
    return cell;
}

void DispatchpriceViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // The row is deselected first, so its highlight clears even when the tap is then ignored
    // because a request runs or the row is past the list.
    table.deselectRowAtIndexPath(path);
    const auto row = static_cast<std::size_t>(path.row);
    if (asking_ || row >= listArr.size()) return;
    marked_ = row;
    // Only visible cells are repainted; off-screen rows pick up marked_ when cellForRowAtIndexPath
    // draws them.
    for (const auto& shown : table.visibleCells()) {
        auto method = std::dynamic_pointer_cast<DispatchCell>(shown);
        auto at = table.indexPathForCell(*shown);
        if (method && at) method->selBtn->selected = static_cast<std::size_t>(at->row) == row;
    }
    cell = std::dynamic_pointer_cast<DispatchCell>(table.cellForRowAtIndexPath(path));

    asking_ = true;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getDispatchWithTotalprice(
        totalprice, openid, addressid, kit::textOf(listArr[row].dispatchlistid), kit::textOf(weight),
        [weak, row](const kit::Json& answer) {
            if (auto self = weak.lock()) self->feeArrived(row, answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->asking_ = false;
        }));
}

void DispatchpriceViewController::feeArrived(std::size_t method, const kit::Json& answer) {
    asking_ = false;
    // Only a number is a fee, and only one that the order can count: not below zero, and held in
    // cents (1e308 is no amount the order could be paid with).
    const kit::Json& fee = kit::member(kit::member(answer, "result"), "price");
    // A fee the check rejects leaves the chooser open, with the new mark and no request running,
    // so the person can tap again.
    if (!fee.is_number() || !deliveryFee(fee)) return;
    const auto& chosen = listArr.at(method);
    if (auto confirmation = delegate.lock()) {
        confirmation->setDispatchname(kit::textOf(chosen.dispatchlistname));
        confirmation->setDispatchprice(fee);
        confirmation->setDispatchid(kit::textOf(chosen.dispatchlistid));
    }
    auto nav = navigationController();
    // Pops only while this chooser is on top, so a late answer never pops another screen.
    if (nav && nav->topViewController().get() == this) nav->popViewController(true);
}
