/*
 * Shows the adoption order confirmation and submits it. viewDidLoad takes the unit price from the
 * record that matches pcate and requests a preview. It then builds a table: section 0 holds the
 * seller and goods rows, section 1 the price row and up to two deduction rows, and the next
 * section the pay row. The deduction maxima come from `order`, which is set only for pcate "220",
 * so dog orders show no deduction rows. Deduction rows register their switch and amount label in
 * switchDict; the amount due and the deduct flags are recomputed from those switches. Paying
 * blocks repeat taps with creating_ and, on success, opens the payment page.
 */
#include "farm/TillageOrderViewController.h"

#include "common/OrderHeadView.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "farm/TillageSubmitOrderViewController.h"
#include "service/NetworkTool.h"

#include <algorithm>

using kit::ui::IndexPath;
using kit::ui::TableView;
using kit::ui::TableViewCell;

namespace {

// Keys under which deductionRow registers each coin's switch and amount label in switchDict.
const char* const kSeedSwitch = "deductcredit6";
const char* const kSeedLabel = "deductcredit6_label";
const char* const kCloudSwitch = "deductcredit2";
const char* const kCloudLabel = "deductcredit2_label";

}  // namespace

void TillageOrderViewController::viewDidLoad() {
    title = "确认订单";
    // "244" reads the dog's price and anything else the seedling's; when that record is missing, a
    // null value is passed to Cents::of.
    price = Cents::of(pcate == "244" ? (dogmodel ? dogmodel->marketprice : kit::nullJson())
                                     : (model ? model->marketprice : kit::nullJson()));
    getDate();

    view()->backgroundColor = kit::ui::Color::white();
    myTV = std::make_shared<TableView>(view()->bounds());
    myTV->outletName = "myTV";
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->registerCell("cell", [] { return std::make_shared<TableViewCell>(); });
    myTV->registerCell("ordercell", [] { return std::make_shared<OrderCell>(); });
    myTV->registerCell("pricecell", [] { return std::make_shared<OrderPriceCell>(); });
    myTV->registerCell("deductionCell", [] { return std::make_shared<DeductionCell>(); });
    myTV->registerCell("confirmcell", [] { return std::make_shared<OrderConfirmCell>(); });
    auto head = std::make_shared<OrderHeadView>(kit::ui::Rect{0, 0, view()->width(), 50});
    head->backgroundColor = kit::ui::Color::gray();
    myTV->setTableHeaderView(head);
    view()->addSubview(myTV);

    // Computed once here, with a negative count treated as 0. For example, 12.50 × 3 = 37.50. This
    // value feeds the totals in cellForRowAtIndexPath.
    sumprice = price * std::max(count, 0);
}

std::string TillageOrderViewController::goodsId() const {
    // An empty id makes both getDate and paywithcommdity return without a request.
    if (count < 1) return {};  // nothing to order: neither a preview nor an order is asked for
    if (pcate == "244" && dogmodel) return kit::textOf(dogmodel->dogid);
    if (pcate == "220" && model) return kit::textOf(model->cid);
    return {};
}

void TillageOrderViewController::getDate() {
    const std::string id = goodsId();
    if (id.empty()) return;
    // The callback holds the controller weakly and drops the answer once the page is gone.
    NetworkTool::getCommodityOrderCid(id, std::to_string(count), openid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        auto preview = DeductcreditOrder::fromAdoptionPreview(kit::member(answer, "result"));
        self->coinArr = {preview};
        // coinArr keeps the preview for paying. Only seedlings set `order`, so for dogs both
        // maxima stay zero.
        if (self->pcate == "220") self->order = preview;
        self->myTV->reloadData();
    });
}

// A maximum below zero offers nothing.
Cents TillageOrderViewController::seedMaximum() const {
    return order ? std::max(Cents(), Cents::of(order->deductcredit6)) : Cents();
}
Cents TillageOrderViewController::cloudMaximum() const {
    return order ? std::max(Cents(), Cents::of(order->deductcredit2)) : Cents();
}

template <class T>
std::shared_ptr<T> TillageOrderViewController::rowView(const std::string& key) const {
    auto found = switchDict.find(key);
    // Null when the key has not been registered yet or holds a view of another type.
    return found == switchDict.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
}

bool TillageOrderViewController::isOn(const std::string& key) const {
    auto control = rowView<kit::ui::Switch>(key);
    // A switch that has not been registered counts as off.
    return control && control->isOn();
}

Cents TillageOrderViewController::lessDeductions(bool seeds, bool cloud) const {
    CentsTotal total;
    total.add(price, std::max(count, 0));
    if (seeds) total.subtract(seedMaximum());
    if (cloud) total.subtract(cloudMaximum());
    // For example, 10.00 × 3 = 30.00; with both coins on, a seed maximum of 5.00 and a cloud
    // maximum of 8.00 leave 17.00. The result can go below zero, and callers clamp it.
    return total.held();
}

Cents TillageOrderViewController::cloudAfterSeeds() const {
    // For example, a total of 30, seeds 25 and cloud 8 give min(8, max(0, 5)) = 5.
    return std::min(cloudMaximum(), std::max(Cents(), lessDeductions(true, false)));
}

// The cloud fruit covers at most what the seed coins leave, so what is due is the total less both
// maxima, never below zero.
Cents TillageOrderViewController::amountDue() const {
    // With the figures above, both switches on give 30 − 25 − 8 = −3, which clamps to 0.
    return std::max(Cents(), lessDeductions(isOn(kSeedSwitch), isOn(kCloudSwitch)));
}

void TillageOrderViewController::showAmountDue() {
    // Does nothing until the pay row has been built.
    if (confirmCell) confirmCell->payLabel->text = "需付:￥" + amountDue().fixed2() + "元";
}

void TillageOrderViewController::seedswitchChanged(kit::ui::Switch& sender) {
    // Both flags are refreshed on every flip, so the values sent with the order match the
    // switches.
    deduct6 = sender.isOn() ? "1" : "0";
    deduct2 = isOn(kCloudSwitch) ? "1" : "0";
    if (auto label = rowView<kit::ui::Label>(kCloudLabel)) {
        // With seeds on, the cloud row shows only what the seeds leave; otherwise it shows the
        // preview's full cloud maximum.
        label->text = (sender.isOn() ? cloudAfterSeeds().plain() : kit::textOf(order->deductcredit2)) + "元";
    }
    showAmountDue();
}

void TillageOrderViewController::cloudswitchChanged(kit::ui::Switch& sender) {
    deduct2 = sender.isOn() ? "1" : "0";
    deduct6 = isOn(kSeedSwitch) ? "1" : "0";
    showAmountDue();
}

int TillageOrderViewController::numberOfRowsInSection(TableView&, int section) {
    // Section 0 has the seller and goods rows; any section other than 0 and 1 has one row.
    if (section != 1) return section == 0 ? 2 : 1;
    // For example, both maxima positive give 3 rows; only cloud positive gives 2.
    return 1 + (seedMaximum() > Cents() ? 1 : 0) + (cloudMaximum() > Cents() ? 1 : 0);
}

double TillageOrderViewController::heightForRowAtIndexPath(TableView&, IndexPath path) {
    // 205 fits the OrderCell layout, whose reminder ends at y = 195.
    return path.section == 0 && path.row == 1 ? 205 : 45;
}

std::shared_ptr<TableViewCell> TillageOrderViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    const std::string total = "￥" + sumprice.fixed2();
    if (path.section == 0 && path.row == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell", path);
        cell->selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
        cell->imageView()->image = kit::ui::Image::named("fruitIcon");
        cell->textLabel()->text = "岚川田舍";
        return cell;
    }
    if (path.section == 0) {
        auto cell = std::static_pointer_cast<OrderCell>(table.dequeueReusableCellWithIdentifier("ordercell", path));
        // The count and the unit word depend on the record that matches pcate.
        if (pcate == "244" && dogmodel) {
            cell->setDogmodel(dogmodel);
            cell->numberLabel->text = "x " + std::to_string(count) + "只";
            cell->sumNumberLabel->text = "共" + std::to_string(count) + "只狗";
        } else if (pcate == "220" && model) {
            cell->setModel(model);
            cell->numberLabel->text = "x " + std::to_string(count) + "棵";
            cell->sumNumberLabel->text = "共" + std::to_string(count) + "棵果苗";
        }
        cell->sumpriceLabel->text = total;
        return cell;
    }
    if (path.section == 1 && path.row == 0) {
        auto cell = std::static_pointer_cast<OrderPriceCell>(table.dequeueReusableCellWithIdentifier("pricecell", path));
        cell->sumpriceLabel->text = total;
        return cell;
    }
    if (path.section == 1) {
        // Seed coins before cloud fruit; each row only where the preview offers the coin.
        const bool seed = path.row == 1 && seedMaximum() > Cents();
        return deductionRow(table, path, seed);
    }
    // Kept so showAmountDue and paywithcommdity can reach the label and the button later.
    confirmCell = std::static_pointer_cast<OrderConfirmCell>(table.dequeueReusableCellWithIdentifier("confirmcell", path));
    confirmCell->payLabel->text = "需付:￥" + sumprice.fixed2() + "元";
    confirmCell->payBtn->enabled = !creating_;
    // Removing the old target first keeps a reused cell from calling pay more than once per tap.
    confirmCell->payBtn->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    confirmCell->payBtn->addTarget([this](kit::ui::Control&) { paywithcommdity(); });
    return confirmCell;
}

std::shared_ptr<TableViewCell> TillageOrderViewController::deductionRow(TableView& table, IndexPath path, bool seed) {
    deductioncell = std::static_pointer_cast<DeductionCell>(table.dequeueReusableCellWithIdentifier("deductionCell", path));
    deductioncell->nameLabel->text = seed ? "种子币可抵扣:" : "云果币可抵扣:";
    deductioncell->moneyLabel->text = kit::textOf(seed ? order->deductcredit6 : order->deductcredit2) + "元";
    // Each time the row is built, its switch starts off.
    deductioncell->deductionSwitch->setOn(false);
    auto& control = *deductioncell->deductionSwitch;
    // Clears the previous target so a reused cell does not call the handler for both coins.
    control.removeTargets(kit::ui::ControlEvent::ValueChanged);
    control.addTarget(
        [this, seed](kit::ui::Control& sender) {
            auto& flipped = static_cast<kit::ui::Switch&>(sender);
            seed ? seedswitchChanged(flipped) : cloudswitchChanged(flipped);
        },
        kit::ui::ControlEvent::ValueChanged);
    // Registers the controls most recently shown, so isOn and seedswitchChanged read the visible
    // row.
    switchDict[seed ? kSeedSwitch : kCloudSwitch] = deductioncell->deductionSwitch;
    switchDict[seed ? kSeedLabel : kCloudLabel] = deductioncell->moneyLabel;
    return deductioncell;
}

void TillageOrderViewController::paywithcommdity() {
    const std::string id = goodsId();
    // Returns when there is no preview, no goods to order, or a submission already in flight.
    if (coinArr.empty() || id.empty() || creating_) return;
    const auto& preview = coinArr.front();
    // For example, id 57 and count 3 give "57,0,3".
    const std::string goods = id + ",0," + std::to_string(count);
    creating_ = true;
    if (confirmCell) confirmCell->payBtn->enabled = false;
    auto weak = kit::ui::weakFrom(this);
    // Clears the busy state and re-enables the button, then returns the controller, or null if it
    // is gone. The success handler continues only when a controller comes back.
    auto finished = [weak] {
        auto self = weak.lock();
        if (!self) return self;
        self->creating_ = false;
        if (self->confirmCell) self->confirmCell->payBtn->enabled = true;
        return self;
    };
    NetworkTool::submitOrderWithOpenid(
        openid, goods, kit::textOf(preview.fromcart), deduct, deduct2, deduct6, deduct11, kit::textOf(preview.dispathchid),
        [finished](const kit::Json& answer) {
            if (auto self = finished()) self->orderCreated(answer);
        },
        failureAlert(*this, [finished] { finished(); }));
}

void TillageOrderViewController::orderCreated(const kit::Json& answer) {
    const auto& result = kit::member(answer, "result");
    const std::string orderid = kit::textOf(kit::member(result, "orderid"));
    kit::log(orderid.empty() ? "订单未创建" : "订单已创建");
    if (orderid.empty()) {
        // Shows the result itself when it is a string, otherwise a generic network message.
        presentTipAlert(*this, result.is_string() ? result.get<std::string>() : "网络异常");
        return;
    }
    auto payment = std::make_shared<TillageSubmitOrderViewController>();
    payment->orderid = orderid;
    payment->openid = openid;
    payment->pcate = pcate;
    // The payment page is pushed only when this page is inside a navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(payment, true);
}
