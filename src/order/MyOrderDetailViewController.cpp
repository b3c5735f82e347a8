/*
 * Builds the order-detail list from the `model` that is set before the push. The list has three
 * grouped sections, and this file fixes each section's row counts and heights; each cell is chosen
 * by its section and row. Section 1's money rows come from the kPayRows table, which reaches the
 * amounts through member pointers into the model. The refund button in section 2 starts one
 * refund-state request at a time, guarded by `asking_`. When that request ends, by success or
 * failure, the flag is cleared and the table reloads so the button is rebuilt enabled, and a
 * success then hands the answer to openRefundPage.
 */
#include "order/MyOrderDetailViewController.h"

#include "order/MyOrderDetailCells.h"
#include "order/OrderStack.h"
#include "order/RefundViewController.h"

#include "account/UserModel.h"
#include "common/RequestFailure.h"
#include "service/NetworkTool.h"

using kit::textOf;
using kit::ui::IndexPath;
using kit::ui::TableView;
using kit::ui::TableViewCell;

namespace {

// One money row: its label, the text put before the amount, and a pointer to the model field that
// holds the amount, so one cell routine serves all six rows.
struct PayRow {
    const char* name;
    const char* prefix;
    kit::Json MyorderDetailModel::*amount;
};
// Section 1, rows 1 to 6.
constexpr PayRow kPayRows[] = {
    {"总金额:", "￥", &MyorderDetailModel::price},
    {"水果币抵扣:", "-￥", &MyorderDetailModel::deductcredit},
    {"种子币抵扣:", "-￥", &MyorderDetailModel::deductcredit6},
    {"汇币抵扣:", "-￥", &MyorderDetailModel::deductcredit11},
    {"云果抵扣:", "-￥", &MyorderDetailModel::deductcredit2},
    {"实付费:", "￥", &MyorderDetailModel::deductprice},
};

}  // namespace

void MyOrderDetailViewController::viewDidLoad() {
    view()->backgroundColor = kit::ui::Color::white();
    // From the payment-success page the opener is taken off the stack here, at load, so going back
    // skips it; if the opener is already gone, `page` is null and null is what gets passed on.
    if (come == "pay") {
        auto page = opener.lock();
        removeFromStack(*this, page.get());
    }
    myTV = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    // The controller is both data source and delegate; the weak references keep the table from
    // owning its controller.
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    view()->addSubview(myTV);
    // Each identifier here must match the one dequeued in cellForRowAtIndexPath, because the
    // static_pointer_cast there relies on each identifier making the matching cell type.
    myTV->registerCell("MoneyCell", [] { return std::make_shared<MyOrderDetailMoneyCell>(); });
    myTV->registerCell("AddressCell", [] { return std::make_shared<MyOrderDetailAddressCell>(); });
    myTV->registerCell("GoodsCell", [] { return std::make_shared<MyOrderDetailGoodsCell>(); });
    myTV->registerCell("PayCell", [] { return std::make_shared<MyOrderDetailPayCell>(); });
    myTV->registerCell("ConfirmCell", [] { return std::make_shared<MyOrderDetailConfirmTableViewCell>(); });
}

// Section 0 holds money and address, section 1 holds goods and then the six kPayRows, and section
// 2 (and any other) holds the single refund cell; these counts must stay in step with kPayRows and
// with the branches of cellForRowAtIndexPath.
int MyOrderDetailViewController::numberOfRowsInSection(TableView&, int section) {
    switch (section) {
    case 0: return 2;
    case 1: return 7;
    default: return 1;
    }
}

// Heights follow the same split: for example, in section 1 row 0 (goods) is 132 high and rows 1 to
// 6 are 35.
double MyOrderDetailViewController::heightForRowAtIndexPath(TableView&, IndexPath path) {
    if (path.section == 0) return path.row == 0 ? 67 : 73;
    if (path.section == 1) return path.row == 0 ? 132 : 35;
    return 47;
}

std::shared_ptr<TableViewCell> MyOrderDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    if (path.section == 0 && path.row == 0) {
        auto cell = std::static_pointer_cast<MyOrderDetailMoneyCell>(table.dequeueReusableCellWithIdentifier("MoneyCell", path));
        cell->moneyLabel->text = "订单金额:￥" + textOf(model.deductprice);
        return cell;
    }
    if (path.section == 0) {
        auto cell =
            std::static_pointer_cast<MyOrderDetailAddressCell>(table.dequeueReusableCellWithIdentifier("AddressCell", path));
        cell->addressLabel->text = textOf(model.address);
        cell->nameLabel->text = "收件人:" + textOf(model.realname) + " (" + textOf(model.mobile) + ")";
        return cell;
    }
    if (path.section == 1 && path.row == 0) {
        auto cell = std::static_pointer_cast<MyOrderDetailGoodsCell>(table.dequeueReusableCellWithIdentifier("GoodsCell", path));
        cell->setModel(model);
        return cell;
    }
    if (path.section == 1) {
        auto cell = std::static_pointer_cast<MyOrderDetailPayCell>(table.dequeueReusableCellWithIdentifier("PayCell", path));
        // Row 1 maps to kPayRows[0] ("总金额:") and row 6 to kPayRows[5] ("实付费:"); the modulo keeps
        // the index within the six entries.
        const PayRow& row = kPayRows[static_cast<std::size_t>(path.row - 1) % std::size(kPayRows)];
        cell->nameLabel->text = row.name;
        cell->summoneyLabel->text = row.prefix + textOf(model.*row.amount);
        // Only the amount-paid row, found by comparing member pointers, is shown in orange.
        cell->summoneyLabel->textColor = row.amount == &MyorderDetailModel::deductprice ? kit::ui::Color::orange()
                                                                                         : kit::ui::Color::black();
        return cell;
    }
    auto cell = std::static_pointer_cast<MyOrderDetailConfirmTableViewCell>(
        table.dequeueReusableCellWithIdentifier("ConfirmCell", path));
    // Resets the reused cell before the refund button is set up again.
    cell->awakeFromNib();
    // The button gets its title, tag and handler only when canrefund reads 1; it is disabled while
    // asking_ is set, and the reload after each request rebuilds it enabled.
    if (kit::intValue(model.canrefund) == 1) {
        auto& button = *cell->confirmBtn;
        const bool apply = kit::equalsLiteral(model.refundid, "0");
        button.setTitle(apply ? "申请退款" : "退款申请中");
        // The tag travels with the request to openRefundPage: 2 for a new application, 1 for one
        // already filed.
        button.tag = apply ? 2 : 1;
        button.enabled = !asking_;
        button.addTarget([this](kit::ui::Control& sender) { refundBtn(static_cast<kit::ui::Button&>(sender)); });
    }
    return cell;
}

void MyOrderDetailViewController::refundBtn(kit::ui::Button& sender) {
    // A second tap while a request runs is dropped.
    if (asking_) return;
    asking_ = true;
    sender.enabled = false;
    const int tag = sender.tag;
    auto weak = kit::ui::weakFrom(this);
    // Runs on both success and failure: it clears the flag and reloads, so the refund cell is
    // rebuilt with its button on. It holds only a weak reference, so a controller closed in the
    // meantime is left alone.
    const auto ended = [weak] {
        if (auto self = weak.lock()) {
            self->asking_ = false;
            self->myTV->reloadData();
        }
    };
    NetworkTool::refundWithOrderid(
        textOf(model.orderid), UserModel::storedOpenid(),
        [weak, tag, ended](const kit::Json& answer) {
            // The flag is cleared before the answer is handled, so the detail is ready for another
            // request when the refund page opens.
            ended();
            if (auto self = weak.lock()) self->refundAnswered(answer, tag);
        },
        failureAlert(*this, ended));
}

void MyOrderDetailViewController::refundAnswered(const kit::Json& answer, int tag) {
    // Only a detail opened from my orders has the list record; otherwise an empty Json status is
    // passed.
    const kit::Json statusstr = MyorderModel ? MyorderModel->statusstr : kit::Json();
    openRefundPage(*this, answer, tag, come == "pay" ? "pay" : "detail", statusstr);
}
