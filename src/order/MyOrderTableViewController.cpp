/*
 * Drives one status tab of my orders. On the first showing, viewWillAppear installs a PagedList
 * and gives it a loader that asks for that tab's orders; on later showings it starts the header
 * refresh. Each cell gets its record from pages->rows and has this controller as its delegate, and
 * rowButtonTapped routes each button tap to one handler per action. Each handler registers an
 * (order id, action) pair in running_ through begin and removes it through end when the answer or
 * failure comes. switchButtons then re-applies that set to the visible cells, so only the matching
 * buttons are off. A row tap fetches the detail and then pushes MyOrderDetailViewController.
 */
#include "order/MyOrderTableViewController.h"

#include "order/LogisticsViewController.h"
#include "order/MyOrderDetailViewController.h"
#include "order/MyorderDetailModel.h"
#include "order/OrderStack.h"
#include "order/RefundViewController.h"

#include "account/UserModel.h"
#include "common/ConfirmedTip.h"
#include "common/RequestFailure.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkTool.h"

#include <algorithm>

using kit::textOf;
using kit::ui::IndexPath;
using kit::ui::TableView;

void MyOrderTableViewController::viewDidLoad() {
    view()->backgroundColor = kit::ui::Color::white();
    tableView = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    tableView->outletName = "tableView";
    tableView->setDataSource(kit::ui::weakFrom(this));
    tableView->setDelegate(kit::ui::weakFrom(this));
    tableView->registerCell("cell", [] { return std::make_shared<MyOrderTableviewCell>(); });
    view()->addSubview(tableView);
}

void MyOrderTableViewController::viewWillAppear(bool) {
    tableView->setFrame(view()->bounds());  // the pager gives the page its size after loading it
    // Later showings only restart the header refresh; the pager is installed once.
    if (pages) {
        getdataheader();
        return;
    }
    // The tab index is copied into the loader so the loader never reads the controller. Tab 0
    // calls the request without a status; tab 2, for example, sends "2".
    const int status = index;
    pages = PagedList<MyorderModel>::install(
        tableView, view(),
        [status](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            if (status == 0) {
                NetworkTool::getMyOrderWithOpenId(UserModel::storedOpenid(), page, std::move(done), std::move(failed));
            } else {
                NetworkTool::getMyOrderWithOpenId(UserModel::storedOpenid(), page, std::to_string(status), std::move(done),
                                                  std::move(failed));
            }
        },
        &MyorderModel::fromJson, PagedList<MyorderModel>::EndRefreshing::OnSend);
}

// Does nothing before the first showing has installed the pager.
void MyOrderTableViewController::getdataheader() {
    if (pages) tableView->refreshHeader()->beginRefreshing();
}

void MyOrderTableViewController::getdatafooter() {
    if (pages) tableView->refreshFooter()->beginRefreshing();
}

std::shared_ptr<kit::ui::TableViewCell> MyOrderTableViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = std::static_pointer_cast<MyOrderTableviewCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->delegate = kit::ui::weakFrom(this);
    // at() throws if the row index is beyond the loaded rows.
    cell->setModel(pages->rows.at(static_cast<std::size_t>(path.row)));
    const std::string orderid = textOf(cell->model.orderid);
    // The lambda is only called inside switchButtons, while orderid is still alive; a reused cell
    // gets its buttons turned off again for any action of this order that is still running.
    cell->switchButtons([this, &orderid](OrderAction action) { return running_.contains({orderid, action}); });
    return cell;
}

void MyOrderTableViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // rowAt gives null for a row that is not loaded. While openingDetail_ is set, further taps are
    // ignored until the current detail request answers or fails.
    const auto* row = pages ? pages->rowAt(path.row) : nullptr;
    if (!row || openingDetail_) return;
    openingDetail_ = true;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getMyOrderDetailWithOpenid(
        UserModel::storedOpenid(), textOf(row->orderid),
        [weak, record = *row](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before pushing; the failure handler clears it too, so a failed request does
            // not block later taps.
            self->openingDetail_ = false;
            kit::log("订单详情：" + NetworkTool::loggableText(answer));
            auto detail = std::make_shared<MyOrderDetailViewController>();
            // fromListAnswer keeps address fields only when they are strings.
            detail->model = MyorderDetailModel::fromListAnswer(answer);
            detail->MyorderModel = record;
            detail->hidesBottomBarWhenPushed = true;
            if (auto nav = self->navigationController()) nav->pushViewController(detail, true);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->openingDetail_ = false;
        }));
}

// --- the row's buttons ---

void MyOrderTableViewController::rowButtonTapped(MyOrderTableviewCell& cell, kit::ui::Button& button, OrderAction action) {
    // A copy, since the cell may be reused while the request runs.
    const MyorderModel row = cell.model;
    switch (action) {
    case OrderAction::Comment: commentBtn(row); break;
    case OrderAction::Refund: refundBtn(row, button.tag); break;
    case OrderAction::Logistics: checkBtn(row); break;
    case OrderAction::Receipt: acceptBtn(row); break;
    case OrderAction::Delete: delectBtn(row); break;
    // AddComment and None start nothing here.
    case OrderAction::AddComment:
    case OrderAction::None: break;
    }
}

bool MyOrderTableViewController::begin(const Running& running) {
    // std::set::insert reports false for a pair already present, so a second tap on the same
    // order's action during its request is ignored.
    if (!running_.insert(running).second) return false;
    switchButtons();
    return true;
}

void MyOrderTableViewController::end(const Running& running) {
    running_.erase(running);
    switchButtons();
}

// Builds the failure callback for failureAlert; it holds only a weak reference, so a list that is
// gone is not touched.
std::function<void()> MyOrderTableViewController::ending(const Running& running) {
    return [weak = kit::ui::weakFrom(this), running] {
        if (auto self = weak.lock()) self->end(running);
    };
}

void MyOrderTableViewController::switchButtons() {
    // Can be reached before viewDidLoad has made the table.
    if (!tableView) return;
    for (const auto& visible : tableView->visibleCells()) {
        // Only visible cells are updated here; cells scrolled in later get the same check in
        // cellForRowAtIndexPath.
        if (auto cell = std::dynamic_pointer_cast<MyOrderTableviewCell>(visible)) {
            const std::string orderid = textOf(cell->model.orderid);
            cell->switchButtons([this, &orderid](OrderAction action) { return running_.contains({orderid, action}); });
        }
    }
}

void MyOrderTableViewController::delectBtn(const MyorderModel& row) {
    const Running running{textOf(row.orderid), OrderAction::Delete};
    if (!begin(running)) return;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::delectMyFruitFoodWithOpenid(
        UserModel::storedOpenid(), running.first, "0",
        [weak, running](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->end(running);
            // Any status other than 1 ends quietly, and the buttons are already on again by then.
            if (kit::intValue(kit::member(answer, "status")) != 1) return;
            // After the tip, the row is looked up again by order id, since rows may have changed
            // during the request and the tip.
            presentConfirmedTip(*self, "删除成功", [weak, orderid = running.first] {
                auto list = weak.lock();
                if (!list || !list->pages) return;
                auto& rows = list->pages->rows;
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&orderid](const MyorderModel& r) { return textOf(r.orderid) == orderid; });
                if (it == rows.end()) return;
                const int at = static_cast<int>(it - rows.begin());
                rows.erase(it);
                auto& table = *list->tableView;
                // The animated delete runs only when the table still counts the removed row: for
                // example, 10 rows shown and 9 left after the erase. The reload then brings the
                // table in line either way.
                if (static_cast<std::size_t>(table.numberOfRowsInSection(0)) == rows.size() + 1)
                    table.deleteRowsAtIndexPaths({IndexPath{0, at}}, kit::ui::TableViewRowAnimation::Top);
                table.reloadData();
            });
        },
        failureAlert(*this, ending(running)));
}

void MyOrderTableViewController::checkBtn(const MyorderModel& row) {
    const Running running{textOf(row.orderid), OrderAction::Logistics};
    if (!begin(running)) return;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::checkthelogisticsWithOpenid(
        UserModel::storedOpenid(), running.first,
        [weak, running, row](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->end(running);
            kit::log("查看物流：" + NetworkTool::loggableText(answer));
            auto page = std::make_shared<LogisticsViewController>();
            page->image = textOf(row.thumb);
            page->name = textOf(row.title);
            page->price = textOf(row.price);
            page->num = textOf(row.total);
            page->hidesBottomBarWhenPushed = true;
            if (auto nav = self->navigationController()) nav->pushViewController(page, true);
        },
        failureAlert(*this, ending(running)));
}

void MyOrderTableViewController::acceptBtn(const MyorderModel& row) {
    using kit::ui::AlertAction;
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "是否确认收货", kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle(
        "确定", kit::ui::AlertActionStyle::Default, [weak = kit::ui::weakFrom(this), orderid = textOf(row.orderid)](AlertAction&) {
            auto self = weak.lock();
            if (!self) return;
            const Running running{orderid, OrderAction::Receipt};
            if (!self->begin(running)) return;
            NetworkTool::confirmaccpectWithOpenid(
                UserModel::storedOpenid(), orderid,
                [weak, running](const kit::Json& answer) {
                    if (auto list = weak.lock()) {
                        list->end(running);
                        list->receiptAnswered(answer);
                    }
                },
                failureAlert(*self, self->ending(running)));
        }));
    alert->addAction(AlertAction::actionWithTitle("取消", kit::ui::AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void MyOrderTableViewController::receiptAnswered(const kit::Json& answer) {
    kit::log("确认收货：" + NetworkTool::loggableText(answer));
    // With status 1 the list leaves through popScreen; other answers are only logged.
    if (kit::intValue(kit::member(answer, "status")) == 1) popScreen(*this);
}

void MyOrderTableViewController::refundBtn(const MyorderModel& row, int tag) {
    const Running running{textOf(row.orderid), OrderAction::Refund};
    if (!begin(running)) return;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::refundWithOrderid(
        running.first, UserModel::storedOpenid(),
        [weak, running, tag, statusstr = row.statusstr](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->end(running);
            openRefundPage(*self, answer, tag, "", statusstr);
        },
        failureAlert(*this, ending(running)));
}

void MyOrderTableViewController::commentBtn(const MyorderModel& row) {
    const Running running{textOf(row.orderid), OrderAction::Comment};
    if (!begin(running)) return;
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getcommentWithOpenid(
        UserModel::storedOpenid(), running.first,
        [weak, running](const kit::Json& answer) {
            // The comment answer is only logged; success and failure both just free the button.
            kit::log("评价：" + NetworkTool::loggableText(answer));
            if (auto self = weak.lock()) self->end(running);
        },
        failureAlert(*this, ending(running)));
}
