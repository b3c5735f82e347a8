/*
 * Runs the fruit order confirmation. It asks the service for an order preview, either for the
 * cart's lines or for one goods and a count, and fetches the addresses on every appearance. Both
 * feed a grouped table of five sections: address and delivery, goods, amounts, coin deductions and
 * pay. The preview becomes `order`; each coin switch flip or delivery change reruns applyCoinRule,
 * which recomputes the deductions, the submit flags and the payable amount. The pay button stays
 * disabled while a preview or a submission is outstanding.
 */
#include "mall/FruitOrderViewController.h"

#include "common/OrderHeadView.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "mall/DispatchpriceViewController.h"
#include "order/ChooseLocationViewController.h"
#include "order/FruitSubmitOrderViewController.h"
#include "order/UserAddressListViewController.h"
#include "service/NetworkTool.h"
#include "store/FMDBsqlite.h"

using kit::ui::IndexPath;
using kit::ui::TableView;
using kit::ui::TableViewCell;

namespace {

// The index of a coin in the PerCoin arrays.
constexpr std::size_t at(Coin coin) { return static_cast<std::size_t>(coin); }

struct CoinRow {
    const char* name;  // the row's text
    const char* key;   // its switch in switchDict; the amount label under key + "_label"
};

// Indexed through at(), so the entries must stay in the Coin values' order: fruit, seed,
// preferential, cloud.
const PerCoin<CoinRow> kCoinRows = {{
    {"水果币最多可抵扣:", "deductcredit"},
    {"种子币最多可抵扣:", "deductcredit6"},
    {"惠币最多可抵扣:", "deductcredit11"},
    {"云果最多可抵扣:", "deductcredit2"},
}};

// The cast is unchecked, so the identifier must be one that gettableView registered with a factory
// making that Cell type.
template <class Cell>
std::shared_ptr<Cell> dequeue(TableView& table, const char* identifier, IndexPath path) {
    return std::static_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier, path));
}

// The section numbers in table order; the row count, height and cell methods all switch on them.
enum Section { kAddressSection, kGoodsSection, kAmountSection, kCoinSection, kPaySection };

}  // namespace

void FruitOrderViewController::viewDidLoad() {
    title = "确认订单";
    // All four submit flags read "0" until a preview lets applyCoinRule set them.
    deduct = deduct2 = deduct6 = deduct11 = "0";
    getDate();
    gettableView();
}

void FruitOrderViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Addresses are fetched on every appearance, so one added or chosen on a pushed screen shows
    // on return. The first two sections are redrawn at once, and addressesArrived reloads again
    // when the answer comes.
    getaddress();
    if (myTV) myTV->reloadSections({kAddressSection, kGoodsSection});
}

void FruitOrderViewController::gettableView() {
    view()->backgroundColor = kit::ui::Color::white();
    myTV = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->sectionHeaderHeight = 5;
    myTV->sectionFooterHeight = 5;
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    auto head = std::make_shared<OrderHeadView>(kit::ui::Rect{0, 0, view()->width(), 50});
    head->backgroundColor = kit::ui::Color::gray();
    myTV->setTableHeaderView(head);

    auto weak = kit::ui::weakFrom(this);
    // Each identifier gets a factory. The pay button and the coin switches are wired once, when
    // their cell is made, and capture a weak reference to the screen.
    myTV->registerCell("cell", [] { return std::make_shared<TableViewCell>(); });
    myTV->registerCell("addressCell", [] { return std::make_shared<AddressCell>(); });
    myTV->registerCell("distributionCell", [] { return std::make_shared<DistributionCell>(); });
    myTV->registerCell("fruitOrdersCell", [] { return std::make_shared<FruitOrdersCell>(); });
    myTV->registerCell("fruitSecondCell", [] { return std::make_shared<FruitSecondCell>(); });
    myTV->registerCell("fruitConfirmCell", [weak] {
        auto cell = std::make_shared<FruitConfirmCell>();
        cell->payBtn->addTarget([weak](kit::ui::Control&) {
            if (auto self = weak.lock()) self->paywithcommdity();
        });
        return cell;
    });
    myTV->registerCell("fruitOrderListsCell", [] { return std::make_shared<FruitOrderListsCell>(); });
    myTV->registerCell("fruitOrderSumPriceCell", [] { return std::make_shared<FruitOrderSumPriceCell>(); });
    // A coin row's switch tells its coin by its tag, the row it was last drawn for.
    myTV->registerCell("deductioncell", [weak] {
        auto cell = std::make_shared<DeductionCell>("deductioncell");
        cell->deductionSwitch->addTarget(
            [weak](kit::ui::Control& sender) {
                auto self = weak.lock();
                if (!self) return;
                auto& flipped = static_cast<kit::ui::Switch&>(sender);
                const auto rows = self->coinRows();
                // The tag is the row index the cell was last drawn for, and it is mapped through
                // the current coinRows. A tag past the rows is ignored. Example: with rows [seed,
                // cloud], tag 1 calls cloudswitchChanged.
                if (flipped.tag < 0 || static_cast<std::size_t>(flipped.tag) >= rows.size()) return;
                switch (rows[static_cast<std::size_t>(flipped.tag)]) {
                    case Coin::fruit: self->fruitswitchChanged(flipped); break;
                    case Coin::seed: self->seedswitchChanged(flipped); break;
                    case Coin::preferential: self->preferentialswitchChanged(flipped); break;
                    case Coin::cloud: self->cloudswitchChanged(flipped); break;
                }
            },
            kit::ui::ControlEvent::ValueChanged);
        return cell;
    });
    view()->addSubview(myTV);
}

// --- the preview ---

void FruitOrderViewController::getDate() {
    auto weak = kit::ui::weakFrom(this);
    auto answered = [weak](const kit::Json& answer) {
        if (auto self = weak.lock()) self->previewArrived(answer);
    };
    // A page load: a failure ends the waiting without an alert; the pay button tells it.
    auto failed = [weak] {
        if (auto self = weak.lock()) self->previewMissing(kNetworkFailureMessage, false);
    };
    // The cart path sends the cart line ids. awaitingPreview_ keeps the pay button disabled until
    // previewArrived or previewMissing clears it.
    if (come == "cart") {
        awaitingPreview_ = true;
        NetworkTool::confirmCartForCommidtyOrderWithCartids(cartids, openid, answered, failed);
        return;
    }
    // With no goods or no count, no request is made. `order` then stays unset, and a pay tap shows
    // previewMissing_ or the network message.
    if (modelArr.empty() || count < 1) return;  // nothing to order
    awaitingPreview_ = true;
    NetworkTool::getCommodityOrderCid(kit::textOf(modelArr.front().cid), std::to_string(count), openid, answered, failed);
}

void FruitOrderViewController::previewArrived(const kit::Json& answer) {
    const kit::Json& result = kit::member(answer, "result");
    if (!result.is_object() || result.empty()) {
        // A refusal ("购物车中没有这件商品") or no preview at all: nothing can be ordered here.
        const std::string text = result.is_string() ? result.get<std::string>() : std::string();
        previewMissing(text.empty() ? std::string(kNetworkFailureMessage) : text, true);
        return;
    }
    // Only a non-empty preview object gets this far.
    awaitingPreview_ = false;
    DeductcreditOrder preview = DeductcreditOrder::fromFruitPreview(result);
    // For a cart order, the preview's goods lines replace the lines the screen was given.
    if (come == "cart") {
        modelArr.clear();
        if (const kit::Json& goods = kit::member(result, "goods"); goods.is_array())
            for (const auto& line : goods) modelArr.push_back(FruitCommodityDetailModel::fromPreviewGoods(line));
    }
    // `order` drives every figure on the screen; coinArr holds just this one preview.
    order = preview;
    coinArr = {std::move(preview)};
    applyCoinRule();
    myTV->reloadData();
}

void FruitOrderViewController::previewMissing(const std::string& why, bool tell) {
    // Clears the waiting and keeps the reason for the pay button's alert. The alert shows only
    // when `tell` is set, the screen is in a navigation stack and nothing is presented over it.
    awaitingPreview_ = false;
    previewMissing_ = why;
    showPayButton();
    if (tell && navigationController() && !presentedViewController()) presentTipAlert(*this, why);
}

// --- addresses ---

void FruitOrderViewController::getaddress() {
    NetworkTool::getaddressListWithOpenid(openid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->addressesArrived(answer);
    });
}

void FruitOrderViewController::addressesArrived(const kit::Json& answer) {
    // Only the two answers that say something about the addresses change what the screen knows.
    if (auto list = AddressModel::listFromAnswer(answer)) {
        // Status 1 means the list replaces the known addresses. Status 2 means there are none, and
        // the address row becomes the add-address row. Any other answer keeps the earlier status
        // and list, but the table is still redrawn.
        status = 1;
        addressArr = std::move(*list);
    } else if (kit::intValue(kit::member(answer, "status")) == 2) {
        status = 2;
    }
    myTV->reloadData();
}

const AddressModel* FruitOrderViewController::defaultAddress() const {
    // When several addresses are flagged default, the last one wins; the result is null when none
    // is.
    const AddressModel* found = nullptr;
    for (const auto& address : addressArr)
        if (address.isDefault()) found = &address;
    return found;
}

// --- the coins ---

std::vector<Coin> FruitOrderViewController::coinRows() const {
    std::vector<Coin> rows;
    if (!order) return rows;
    const auto maxima = order->coinMaxima();
    // The order is fixed and only coins with a positive maximum are kept: maxima 0, 5, 0, 2 give
    // rows [seed, cloud].
    for (Coin coin : {Coin::fruit, Coin::seed, Coin::preferential, Coin::cloud})
        if (maxima[at(coin)] > Cents()) rows.push_back(coin);
    return rows;
}

Cents FruitOrderViewController::freight() const {
    // A chosen method's fee wins over the preview's. A fee that deliveryFee does not accept counts
    // as zero.
    if (dispatchChosen_) return deliveryFee(dispatchprice).value_or(Cents());
    return order ? deliveryFee(order->price).value_or(Cents()) : Cents();
}

std::string FruitOrderViewController::deliveryText() const {
    // The fee as the service wrote it, or 0 for one that counts as none.
    const auto shown = [](const kit::Json& fee) { return deliveryFee(fee) ? kit::textOf(fee) : std::string("0"); };
    if (dispatchChosen_) return dispatchname + " " + shown(dispatchprice);
    return order ? kit::textOf(order->dispatchname) + " " + shown(order->price) : std::string();
}

void FruitOrderViewController::applyCoinRule() {
    if (!order) return;
    // This is the base the coins are taken from. After a delivery method is chosen, it is the
    // goods price plus the new freight, formatted to two decimals for sumprice. Before that, it is
    // the preview's realprice as written.
    Cents base;
    if (dispatchChosen_) {
        base = Cents::of(order->goods_price) + freight();
        sumprice = base.fixed2();
    } else {
        sumprice = kit::textOf(order->realprice);
        base = Cents::of(order->realprice);
    }
    // deductCoins decides the amounts and which switches stay on. Copying its `on` back means a
    // switch it turns off also shows off when the rows are refilled.
    coins = deductCoins(order->coinMaxima(), coinSwitches, base);
    coinSwitches = coins.on;
    // These are the flags sent with the order: deduct is fruit, deduct6 seed, deduct11
    // preferential and deduct2 cloud.
    const auto flag = [&](Coin coin) { return std::string(coins.on[at(coin)] ? "1" : "0"); };
    deduct = flag(Coin::fruit);
    deduct6 = flag(Coin::seed);
    deduct11 = flag(Coin::preferential);
    deduct2 = flag(Coin::cloud);
}

std::string FruitOrderViewController::coinLabel(Coin coin) const {
    const auto& partial = coins.partial[at(coin)];
    // A coin that is off, or one with no partial amount, shows its maximum instead.
    if (!coins.on[at(coin)] || !partial) return kit::textOf(order->coinMaximum(coin)) + "元";
    // Fruit or seed coin that takes the whole amount shows the amount as it is written.
    const bool first = coin == Coin::fruit || coin == Coin::seed;
    // Example: a sumprice of "12.50" and a fruit partial of 12.50 give "12.50元".
    return (first && Cents::of(kit::Json(sumprice)) == *partial ? sumprice : partial->plain()) + "元";
}

std::string FruitOrderViewController::payText() const {
    return order ? "需付:￥" + coins.payable.fixed2() + "元" : std::string();
}

void FruitOrderViewController::fillCoinRow(DeductionCell& cell, Coin coin) {
    cell.moneyLabel->text = coinLabel(coin);
    cell.deductionSwitch->setOn(coinSwitches[at(coin)]);
}

void FruitOrderViewController::showCoins() {
    const auto rows = coinRows();
    // Refills the coin rows and the pay label in place, without reloading the table. A path whose
    // cell is not of the expected type is skipped.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const IndexPath path{kCoinSection, static_cast<int>(r)};
        if (auto cell = std::dynamic_pointer_cast<DeductionCell>(myTV->cellForRowAtIndexPath(path)))
            fillCoinRow(*cell, rows[r]);
    }
    if (auto pay = std::dynamic_pointer_cast<FruitConfirmCell>(myTV->cellForRowAtIndexPath({kPaySection, 0})))
        pay->payLabel->text = payText();
}

void FruitOrderViewController::switchChanged(Coin coin, bool on) {
    coinSwitches[at(coin)] = on;
    // Fruit and seed coins exclude each other: turning fruit on and then seed on leaves only seed
    // on.
    if (on && coin == Coin::fruit) coinSwitches[at(Coin::seed)] = false;
    if (on && coin == Coin::seed) coinSwitches[at(Coin::fruit)] = false;
    applyCoinRule();
    showCoins();
}

void FruitOrderViewController::fruitswitchChanged(kit::ui::Switch& sender) { switchChanged(Coin::fruit, sender.isOn()); }
void FruitOrderViewController::seedswitchChanged(kit::ui::Switch& sender) { switchChanged(Coin::seed, sender.isOn()); }
void FruitOrderViewController::preferentialswitchChanged(kit::ui::Switch& sender) {
    switchChanged(Coin::preferential, sender.isOn());
}
void FruitOrderViewController::cloudswitchChanged(kit::ui::Switch& sender) { switchChanged(Coin::cloud, sender.isOn()); }

// --- the delivery method ---

void FruitOrderViewController::setDispatchname(const std::string& name) {
    // Each of the three setters marks a method chosen and recomputes. Setting the name, fee and id
    // therefore reruns the coin rule and the reload three times.
    dispatchname = name;
    dispatchChanged();
}

void FruitOrderViewController::setDispatchprice(const kit::Json& fee) {
    dispatchprice = fee;
    dispatchChanged();
}

void FruitOrderViewController::setDispatchid(const std::string& id) {
    dispatchid = id;
    dispatchChanged();
}

void FruitOrderViewController::dispatchChanged() {
    // Once set, dispatchChosen_ stays true; the freight, the delivery text and the coin base then
    // follow the chosen method.
    dispatchChosen_ = true;
    applyCoinRule();
    if (myTV) myTV->reloadData();
}

void FruitOrderViewController::openChooser() {
    if (!order) return;
    auto chooser = std::make_shared<DispatchpriceViewController>();
    chooser->totalprice = kit::textOf(order->realprice);
    // The fee is asked for the address the order goes to.
    const AddressModel* address = status == 1 ? defaultAddress() : nullptr;
    chooser->addressid = address ? kit::textOf(address->aid) : kit::textOf(order->addressid);
    chooser->dispatchid = kit::textOf(order->dispathchid);
    chooser->weight = order->weight;
    chooser->listArr = order->listArr;
    chooser->delegate = kit::ui::weakFrom(this);
    chooser->openid = openid;
    if (auto nav = navigationController()) nav->pushViewController(chooser, true);
}

// --- the table ---

int FruitOrderViewController::numberOfRowsInSection(TableView&, int section) {
    switch (section) {
        // The address section has the address and delivery rows. Goods has the seller, the n lines
        // and the sum row, so n + 2 rows. The amount and pay sections have one row each.
        case kAddressSection: return 2;
        case kGoodsSection: return static_cast<int>(modelArr.size()) + 2;
        case kCoinSection: return static_cast<int>(coinRows().size());
        default: return 1;
    }
}

double FruitOrderViewController::heightForRowAtIndexPath(TableView&, IndexPath path) {
    switch (path.section) {
        case kGoodsSection:
            if (path.row == 0) return 45;
            // Rows 1 to n are goods lines: with two goods, rows 0 to 3 are 45, 75, 75 and 44
            // points high.
            return static_cast<std::size_t>(path.row) <= modelArr.size() ? 75 : 44;
        case kAmountSection: return 64;
        case kCoinSection: return 43;
        default: return 45;
    }
}

std::shared_ptr<TableViewCell> FruitOrderViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    const std::size_t n = modelArr.size();
    if (path.section == kAddressSection && path.row == 0) {
        // Status 2 (no addresses) shows the add-address row, whatever addressArr still holds.
        if (status == 2) {
            auto cell = table.dequeueReusableCellWithIdentifier("cell", path);
            cell->accessoryType = kit::ui::TableViewCellAccessoryType::DisclosureIndicator;
            cell->imageView()->image = kit::ui::Image::named("address");
            cell->textLabel()->text = "新增地址";
            return cell;
        }
        auto cell = dequeue<AddressCell>(table, "addressCell", path);
        if (const AddressModel* address = defaultAddress()) {
            cell->nameLabel->text =
                "收件人：" + kit::textOf(address->realname) + "(" + kit::textOf(address->mobile) + ")";
            cell->addressDetailLabel->text = kit::textOf(address->address);
        } else {
            cell->showNoAddress();
        }
        return cell;
    }
    if (path.section == kAddressSection) {
        auto cell = dequeue<DistributionCell>(table, "distributionCell", path);
        cell->mailcostLabel->text = deliveryText();
        return cell;
    }
    if (path.section == kGoodsSection && path.row == 0) return dequeue<FruitOrdersCell>(table, "fruitOrdersCell", path);
    if (path.section == kGoodsSection && static_cast<std::size_t>(path.row) <= n) {
        auto cell = dequeue<FruitOrderListsCell>(table, "fruitOrderListsCell", path);
        // Row 1 is the first goods line, hence the index row − 1.
        cell->setModel(modelArr[static_cast<std::size_t>(path.row) - 1]);
        // A single-goods order shows the requested count instead of the model's total.
        if (come != "cart") cell->numLabel->text = "x " + std::to_string(count) + "件";
        return cell;
    }
    if (path.section == kGoodsSection) {
        auto cell = dequeue<FruitOrderSumPriceCell>(table, "fruitOrderSumPriceCell", path);
        cell->sumLabel->text = "共 " + std::to_string(n) + " 件水果";
        cell->sumpriceLabel->text = order ? "￥" + kit::textOf(order->realprice) : "";
        return cell;
    }
    if (path.section == kAmountSection) {
        // coinCell, deductioncell and confirmCell each keep the last cell made for their row;
        // showPayButton works on confirmCell.
        coinCell = dequeue<FruitSecondCell>(table, "fruitSecondCell", path);
        coinCell->sumpriceLabel->text = order ? "￥" + Cents::of(order->goods_price).fixed2() : "";
        coinCell->FreightLabel->text = order ? "￥" + freight().fixed2() : "";
        return coinCell;
    }
    if (path.section == kCoinSection) {
        const auto rows = coinRows();
        const Coin coin = rows.at(static_cast<std::size_t>(path.row));
        deductioncell = dequeue<DeductionCell>(table, "deductioncell", path);
        // The tag lets the switch's handler find this row's coin.
        deductioncell->deductionSwitch->tag = path.row;
        deductioncell->nameLabel->text =
            coin == Coin::cloud && rows.size() == 1 ? "云果币最多可抵扣:" : kCoinRows[at(coin)].name;
        fillCoinRow(*deductioncell, coin);
        const std::string key = kCoinRows[at(coin)].key;
        // switchDict keeps the row's switch under its key and its amount label under key +
        // "_label".
        switchDict[key] = deductioncell->deductionSwitch;
        switchDict[key + "_label"] = deductioncell->moneyLabel;
        return deductioncell;
    }
    confirmCell = dequeue<FruitConfirmCell>(table, "fruitConfirmCell", path);
    confirmCell->payLabel->text = payText();
    // Applies the current paying and waiting state to the pay cell just dequeued.
    showPayButton();
    return confirmCell;
}

std::optional<IndexPath> FruitOrderViewController::willSelectRowAtIndexPath(TableView&, IndexPath path) {
    // Only the address and delivery rows can be selected.
    if (path.section == kAddressSection) return path;
    return std::nullopt;
}

void FruitOrderViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path);
    if (path.section != kAddressSection) return;
    // Row 1 opens the delivery chooser. Row 0 goes to adding a location when there are no
    // addresses, and to the address list in order mode otherwise.
    if (path.row == 1) {
        openChooser();
        return;
    }
    auto nav = navigationController();
    if (!nav) return;
    if (status == 2) {
        nav->pushViewController(std::make_shared<ChooseLocationViewController>(), true);
        return;
    }
    auto list = std::make_shared<UserAddressListViewController>();
    list->comefor = "order";
    nav->pushViewController(list, true);
}

// --- the order ---

void FruitOrderViewController::setPaying(bool paying) {
    paying_ = paying;
    showPayButton();
}

void FruitOrderViewController::showPayButton() {
    // The button is disabled while an order is being sent or a preview is awaited.
    if (confirmCell) confirmCell->payBtn->enabled = !paying_ && !awaitingPreview_;
}

void FruitOrderViewController::paywithcommdity() {
    if (paying_ || awaitingPreview_) return;
    if (!order) {
        // Nothing to order: say again why.
        presentTipAlert(*this, previewMissing_.empty() ? std::string(kNetworkFailureMessage) : previewMissing_);
        return;
    }
    const AddressModel* address = defaultAddress();
    const std::string addressid = address ? kit::textOf(address->aid) : std::string();
    // An order needs a known address list (status 1) whose default address has an id.
    if (status != 1 || addressid.empty()) {
        presentTipAlert(*this, "地址不能为空");
        return;
    }
    // Without the preview's own values the service could not take the order.
    if (!kit::isScalar(order->fromcart)) return;
    // Uses the chosen method's id once one is chosen, and the preview's before that. Without an id
    // nothing is sent and no alert is shown.
    const std::string dispatch = dispatchChosen_ ? dispatchid : kit::textOf(order->dispathchid);
    if (dispatch.empty()) return;

    const bool cart = come == "cart";
    std::string goods;
    std::vector<std::string> cids;  // the cart lines' goods, for the local clean-up
    if (cart) {
        for (const auto& line : modelArr) {
            goods += kit::textOf(line.cid) + ",0," + kit::textOf(line.total) + "|";
            cids.push_back(kit::textOf(line.cid));
        }
        if (!goods.empty()) goods.pop_back();
    } else {
        if (modelArr.empty() || count < 1) return;
        // A single goods is sent with its cid and the requested count.
        goods = kit::textOf(modelArr.front().cid) + ",0," + std::to_string(count);
    }

    // The button is disabled before sending; both handlers end the paying state.
    setPaying(true);
    auto weak = kit::ui::weakFrom(this);
    // Captures the cart goods ids, the cart callback (empty for a single goods) and deduct2 as
    // sent. Later switch flips therefore do not change what the payment screen receives.
    auto answered = [weak, cids, ordered = cart ? cartOrdered : std::function<void()>(), sentDeduct2 = deduct2](const kit::Json& answer) {
        const kit::Json& result = kit::member(answer, "result");
        // Status 205 is a refusal: no order id is read, and the result text is shown when it is a
        // string.
        const bool refused = kit::intValue(kit::member(answer, "status")) == 205;
        const std::string orderid = refused ? std::string() : kit::textOf(kit::member(result, "orderid"));
        kit::log(orderid.empty() ? "订单未创建" : "订单已创建");
        // The ordered goods leave the local cart, also when the person has left the screen.
        if (!orderid.empty()) {
            for (const auto& cid : cids) FMDBsqlite::deleteCommodityModelCID(cid);
            if (ordered) ordered();
        }
        auto self = weak.lock();
        if (!self) return;
        self->setPaying(false);
        auto nav = self->navigationController();
        if (!nav) return;  // left: nothing to show
        if (orderid.empty()) {
            const std::string text = result.is_string() ? result.get<std::string>() : std::string();
            presentTipAlert(*self, text.empty() ? std::string(kNetworkFailureMessage) : text);
            return;
        }
        auto payment = std::make_shared<FruitSubmitOrderViewController>();
        payment->orderid = orderid;
        payment->openid = self->openid;
        payment->deduct2 = sentDeduct2;
        nav->pushViewController(payment, true);
    };
    // Passes failureAlert a callback that ends the paying state if the screen still exists.
    auto failed = failureAlert(*this, [weak] {
        if (auto self = weak.lock()) self->setPaying(false);
    });
    const std::string fromcart = kit::textOf(order->fromcart);
    // Cart orders also send the cart line ids.
    if (cart) {
        NetworkTool::submitCartOrderWithOpenid(openid, goods, fromcart, cartids, deduct, deduct2, deduct6, deduct11,
                                               addressid, dispatch, answered, failed);
    } else {
        NetworkTool::submitOrderWithOpenid(openid, goods, fromcart, deduct, deduct2, deduct6, deduct11, addressid, dispatch,
                                           answered, failed);
    }
}
