/*
 * Drives the cart screen. Its rows are infoArr, filled from the service's cart list. dateArr holds
 * the same row objects and orderArr holds the selected ones. A pull-down, started once in
 * viewDidLoad, runs getNetDate, then cartArrived, then loadEnded. Row taps and the all button set
 * each row's selectState, and every change recomputes the total from those flags. Quantity changes
 * and deletions mark the line id busy and send their request, and the answer finds the row again
 * by that id. Ordering hands the selected ids to the fruit order confirmation, whose callback
 * removes those lines.
 */
#include "mall/ShopCartViewController.h"

#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "mall/CartRows.h"
#include "mall/FruitOrderViewController.h"
#include "service/NetworkTool.h"
#include "store/FMDBsqlite.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using kit::ui::IndexPath;
using kit::ui::Label;
using kit::ui::TableView;

void ShopCartViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();

    // getdata fills dateArr from the local table through its callback and leaves infoArr alone, so
    // the table starts empty.
    getdata();
    infoArr.clear();  // the local rows are never shown: the service's cart replaces them

    const double w = view()->width();
    const double h = view()->height();
    // The table stops 49 points above the view's bottom. The foot made later sits from h − 119 to
    // h − 49, so it covers the table's last 70 points.
    MyTableView = std::make_shared<TableView>(kit::ui::Rect{0, 0, w, h - 49}, kit::ui::TableViewStyle::Plain);
    MyTableView->outletName = "MyTableView";
    MyTableView->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    MyTableView->setDataSource(kit::ui::weakFrom(this));
    MyTableView->setDelegate(kit::ui::weakFrom(this));
    MyTableView->registerCell("indentify", [] { return std::make_shared<MyCustomCell>(); });
    view()->addSubview(MyTableView);

    // The header holds the screen only weakly, so a pending pull-down does not keep the screen
    // alive.
    MyTableView->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak = kit::ui::weakFrom(this)] {
        if (auto self = weak.lock()) self->getNetDate();
    }));
    // This starts the first load at once. cartArrived and loadEnded use allSelectBtn and
    // allPriceLab, which creatFootView makes just below, so the answer has to arrive after this
    // method ends.
    MyTableView->refreshHeader()->beginRefreshing();

    creatFootView();
}

void ShopCartViewController::getdata() {
    infoArr.clear();
    dateArr.clear();
    FMDBsqlite::selectCommodityModelMySQLCallback([this](const std::vector<FruitCommodityDetailModel>& rows) {
        for (const auto& row : rows) dateArr.push_back(std::make_shared<GoodsInfoModel>(GoodsInfoModel::fromLocalRow(row)));
    });
}

void ShopCartViewController::getNetDate() {
    // A load started while an earlier overlay is still up hides that overlay without animation, so
    // two overlays never stack.
    if (hud) hud->hide(false);
    hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    auto weak = kit::ui::weakFrom(this);
    // Success goes through cartArrived and failure goes straight to loadEnded. Both routes end the
    // overlay and the pull-down and recompute the total.
    NetworkTool::getCartListForCommidtyWithOpenid(
        UserModel::storedOpenid(),
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->cartArrived(answer);
        },
        [weak] {
            if (auto self = weak.lock()) self->loadEnded();
        });
}

void ShopCartViewController::cartArrived(const kit::Json& answer) {
    // An answer without a list of lines is not a cart: the rows on show stay.
    if (const kit::Json& list = kit::member(kit::member(answer, "result"), "list"); list.is_array()) {
        infoArr.clear();
        dateArr.clear();
        orderArr.clear();
        // Lines that fromCartLine rejects are skipped. Each kept row is one object held by both
        // infoArr and dateArr, so a change of quantity or selection shows in both.
        for (const auto& line : list) {
            if (auto row = GoodsInfoModel::fromCartLine(line)) {
                infoArr.push_back(std::make_shared<GoodsInfoModel>(std::move(*row)));
                dateArr.push_back(infoArr.back());
            }
        }
        // Nothing is selected in a new list, so neither is "all".
        allSelectBtn->tag = 0;
        allSelectBtn->setImage("Unselected");
        MyTableView->reloadData();
    }
    loadEnded();
}

void ShopCartViewController::loadEnded() {
    if (hud) hud->hide(true);
    totalPrice();
    if (auto header = MyTableView->refreshHeader()) header->endRefreshing();
}

void ShopCartViewController::creatFootView() {
    const double w = view()->width();
    const double h = view()->height();
    auto foot = std::make_shared<kit::ui::View>(kit::ui::Rect{0, h - 119, w, 70});
    foot->backgroundColor = kit::ui::Color::white();
    view()->addSubview(foot);

    foot->addSubview(std::make_shared<Label>(kit::ui::Rect{20, 8, 50, 30}, "全选"));
    allSelectBtn = addOutlet<kit::ui::Button>(*foot, "allSelectBtn", {60, 8, 30, 30});
    allSelectBtn->setImage("Unselected");
    allSelectBtn->addTarget([this](kit::ui::Control& sender) { selectBtnClick(static_cast<kit::ui::Button&>(sender)); });

    auto subtotal = std::make_shared<Label>(kit::ui::Rect{foot->width() - 150, 8, 60, 30}, "小结：");
    subtotal->textColor = CustomColors::customRedColor();
    foot->addSubview(subtotal);
    allPriceLab = addOutlet<Label>(*foot, "allPriceLab", {foot->width() - 100, 8, 100, 30});
    allPriceLab->text = "0.0";
    allPriceLab->textColor = CustomColors::customRedColor();

    auto order = std::make_shared<kit::ui::Button>(kit::ui::Rect{10, 38, foot->width() - 20, 30});
    order->setTitle("去结算");
    order->setTitleColor(kit::ui::Color::white());
    order->backgroundColor = CustomColors::customRedColor();
    order->addTarget([this](kit::ui::Control&) { orderBtn(); });
    foot->addSubview(order);
}

std::shared_ptr<kit::ui::TableViewCell> ShopCartViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    // Cells are reused, so the delegate, the model and both buttons' enabled state are set on
    // every dequeue. A reused cell that shows a busy row therefore keeps its minus and plus off.
    auto cell = std::static_pointer_cast<MyCustomCell>(table.dequeueReusableCellWithIdentifier("indentify", path));
    cell->delegate = kit::ui::weakFrom(this);
    const auto& row = infoArr.at(static_cast<std::size_t>(path.row));
    cell->setGoodsModel(row);
    cell->deleteBtn->enabled = !busy(row->cid);
    cell->addBtn->enabled = !busy(row->cid);
    return cell;
}

void ShopCartViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path);  // the row's own mark shows the selection
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= infoArr.size()) return;
    const Row row = infoArr[static_cast<std::size_t>(path.row)];
    // totalPrice and the cell's mark both read the row's own flag. orderArr only keeps the order
    // in which rows were selected.
    row->selectState = !row->selectState;
    if (row->selectState) {
        orderArr.push_back(row);
    } else {
        std::erase(orderArr, row);
    }
    table.reloadRowsAtIndexPaths({path}, kit::ui::TableViewRowAnimation::Automatic);
    totalPrice();
}

void ShopCartViewController::selectBtnClick(kit::ui::Button& sender) {
    sender.tag = sender.tag == 0 ? 1 : 0;
    const bool all = sender.tag == 1;
    sender.setImage(all ? "Selected" : "Unselected");
    // Selecting all copies infoArr, so orderArr then follows display order rather than the order
    // of taps.
    orderArr = all ? infoArr : std::vector<Row>{};
    for (const auto& row : infoArr) row->selectState = all;
    totalPrice();
    MyTableView->reloadData();
}

Cents ShopCartViewController::totalPrice() {
    CentsTotal total;
    // Only rows with selectState set are summed. orderArr is not read here.
    for (const auto& row : infoArr)
        if (row->selectState) row->addTo(total);
    const Cents held = total.held();
    allPriceLab->text = held.fixed2();
    return held;
}

void ShopCartViewController::orderBtn() {
    if (orderArr.empty()) {
        presentTipAlert(*this, "未勾选商品");
        return;
    }
    std::string cartids;
    std::vector<std::string> cids;
    for (const auto& row : orderArr) {
        cartids += row->cid + ",";
        cids.push_back(row->cid);
    }
    // This drops the trailing comma: cids "7" and "9" give "7,9," and then "7,9". The empty check
    // above guarantees there is a comma to drop.
    cartids.pop_back();

    auto confirmation = std::make_shared<FruitOrderViewController>();
    confirmation->cartids = cartids;
    // cids is captured by value, so the lines removed once the order exists are exactly the ones
    // selected at this tap, whatever changes afterwards.
    confirmation->cartOrdered = [weak = kit::ui::weakFrom(this), cids] {
        if (auto self = weak.lock()) self->linesOrdered(cids);
    };
    confirmation->come = "cart";
    confirmation->openid = UserModel::storedOpenid();
    confirmation->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(confirmation, true);
}

ShopCartViewController::Row ShopCartViewController::rowWithCid(const std::string& cid, std::size_t* position) const {
    for (std::size_t i = 0; i < infoArr.size(); ++i) {
        if (infoArr[i]->cid != cid) continue;
        if (position) *position = i;
        return infoArr[i];
    }
    return nullptr;
}

void ShopCartViewController::reloadRow(const std::string& cid) {
    std::size_t position = 0;
    // The position is looked up at this moment, because loads, deletions and orders may have moved
    // or removed the row since its request started. A row that is gone reloads nothing.
    if (rowWithCid(cid, &position))
        MyTableView->reloadRowsAtIndexPaths({IndexPath{0, static_cast<int>(position)}}, kit::ui::TableViewRowAnimation::None);
}

void ShopCartViewController::setBusy(const std::string& cid, bool on) {
    if (on) {
        busy_.insert(cid);
    } else {
        busy_.erase(cid);
    }
    reloadRow(cid);
}

void ShopCartViewController::btnClick(MyCustomCell& cell, int flag) {
    const Row row = cell.goodsModel;
    // The cell may still hold a row that a new load has replaced. A tap on such a row, or on a
    // busy row, sends nothing.
    if (!row || std::find(infoArr.begin(), infoArr.end(), row) == infoArr.end() || busy(row->cid)) return;
    std::int32_t quantity = row->goodsNum;
    // Plus stops at the int32 maximum and minus stops at 1. For example, goodsNum 1 with minus
    // returns here without sending a request.
    if (flag == MyCustomCell::kPlus && quantity < std::numeric_limits<std::int32_t>::max()) {
        ++quantity;
    } else if (flag == MyCustomCell::kMinus && quantity >= 2) {
        --quantity;
    } else {
        return;  // nothing changes, nothing is sent
    }

    const std::string cid = row->cid;
    setBusy(cid, true);
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::updateCartCommidtyTotalWithCid(
        cid, row->goodsid, std::to_string(quantity), UserModel::storedOpenid(),
        [weak, cid, quantity](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->setBusy(cid, false);
            if (auto refusal = cartRefusal(answer)) {
                presentTipAlert(*self, *refusal);
                return;
            }
            self->quantityTaken(cid, quantity);
        },
        failureAlert(*this, [weak, cid] {
            if (auto self = weak.lock()) self->setBusy(cid, false);
        }));
}

void ShopCartViewController::quantityTaken(const std::string& cid, std::int32_t quantity) {
    // The row is found again by its id. It may be a new object from a reload, and then that object
    // takes the quantity. If no row has the id, only the total is recomputed.
    if (auto row = rowWithCid(cid)) row->goodsNum = quantity;
    reloadRow(cid);
    totalPrice();
}

void ShopCartViewController::commitEditingStyle(TableView&, kit::ui::TableViewCellEditingStyle style, IndexPath path) {
    if (style != kit::ui::TableViewCellEditingStyle::Delete) return;
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= infoArr.size()) return;
    const Row row = infoArr[static_cast<std::size_t>(path.row)];
    if (busy(row->cid)) return;

    const std::string cid = row->cid;
    const std::string goodsid = row->goodsid;
    setBusy(cid, true);
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::deleteCartForCommidtyWithIds(
        cid, UserModel::storedOpenid(),
        [weak, cid, goodsid](const kit::Json& answer) {
            auto refusal = cartRefusal(answer);
            // The local copy of the goods goes with the line, whether or not the screen is still there.
            if (!refusal) FMDBsqlite::deleteCommodityModelCID(goodsid);
            auto self = weak.lock();
            if (!self) return;
            if (refusal) {
                self->setBusy(cid, false);
                presentTipAlert(*self, *refusal);
                return;
            }
            // The id is erased directly rather than through setBusy, because setBusy's reload
            // would hit the row that deletionTaken removes next.
            self->busy_.erase(cid);
            self->deletionTaken(cid);
        },
        failureAlert(*this, [weak, cid] {
            if (auto self = weak.lock()) self->setBusy(cid, false);
        }));
}

void ShopCartViewController::deletionTaken(const std::string& cid) {
    std::size_t position = 0;
    const Row row = rowWithCid(cid, &position);
    // If a load or an order removed the line meanwhile, there is nothing left to delete.
    if (!row) return;
    infoArr.erase(infoArr.begin() + static_cast<std::ptrdiff_t>(position));
    std::erase(dateArr, row);
    std::erase(orderArr, row);
    MyTableView->deleteRowsAtIndexPaths({IndexPath{0, static_cast<int>(position)}}, kit::ui::TableViewRowAnimation::Fade);
    totalPrice();
}

void ShopCartViewController::linesOrdered(const std::vector<std::string>& cids) {
    const auto ordered = [&cids](const Row& row) { return std::find(cids.begin(), cids.end(), row->cid) != cids.end(); };
    std::erase_if(infoArr, ordered);
    std::erase_if(dateArr, ordered);
    std::erase_if(orderArr, ordered);
    // "All" stays on only while every line left is selected.
    const bool all = std::all_of(infoArr.begin(), infoArr.end(), [](const Row& row) { return row->selectState; });
    if (allSelectBtn->tag == 1 && (infoArr.empty() || !all)) {
        allSelectBtn->tag = 0;
        allSelectBtn->setImage("Unselected");
    }
    MyTableView->reloadData();
    totalPrice();
}

void ShopCartViewController::getNotCart() {
    const double w = view()->width();
    // Every piece is centred on w / 2: the 150-point picture at w/2 − 75, then the note at 225 and
    // the button at 255, all in a 300-point view at the top of the screen.
    headView = std::make_shared<kit::ui::View>(kit::ui::Rect{0, 0, w, 300});
    view()->addSubview(headView);

    auto image = std::make_shared<kit::ui::ImageView>(kit::ui::Rect{w / 2 - 75, 75, 150, 150},
                                                      kit::ui::Image::named("v2_shop_empty"));
    headView->addSubview(image);
    auto note = std::make_shared<Label>(kit::ui::Rect{w / 2 - 100, 225, 200, 30}, "亲，购物车空空的〜赶紧挑吧");
    note->textColor = kit::ui::Color::gray();
    note->textAlignment = kit::ui::TextAlignment::Center;
    headView->addSubview(note);
    auto browse = std::make_shared<kit::ui::Button>(kit::ui::Rect{w / 2 - 75, 255, 150, 30});
    browse->setTitle("去逛逛");
    browse->setTitleColor(kit::ui::Color::black());
    browse->backgroundColor = kit::ui::Color::gray();
    browse->layer.borderWidth = 1;
    browse->layer.borderColor = kit::ui::Color::black();
    browse->layer.cornerRadius = 5;
    headView->addSubview(browse);
}
