/*
 * Loads one health goods record by cid for the stored openid, then fills the header, the buy bar
 * and the title from it. Its detail pictures are listed as a single table row. viewDidLoad builds
 * the table, the header and the buy bar. The answer comes in through detailArrived, which is the
 * only place where dataArr, detailModel and the title change.
 */
#include "mall/HealthDetailViewController.h"

#include "account/UserModel.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

using kit::ui::IndexPath;
using kit::ui::Rect;

void HealthDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    const auto screen = kit::ui::mainScreenBounds().size;
    // detailArrived writes to headerView, buyview and myTV, and the rest of viewDidLoad creates
    // all three.
    getData();

    // The bottom 45 points are left free for the buy bar, which getUI places at screen.height -
    // 45.
    myTV = std::make_shared<kit::ui::TableView>(Rect{0, 0, screen.width, screen.height - 45});
    myTV->outletName = "myTV";
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->registerCell("cell", [] { return std::make_shared<HealthDetailViewCell>(); });
    view()->addSubview(myTV);

    headerView = std::make_shared<HealthHeaderView>(Rect{0, 0, screen.width, 470});
    headerView->outletName = "headerView";
    myTV->setTableHeaderView(headerView);

    getUI();
}

void HealthDetailViewController::getUI() {
    const auto screen = kit::ui::mainScreenBounds().size;
    buyview = std::make_shared<HealthBuyItemView>(Rect{0, screen.height - 45, screen.width, 45});
    buyview->outletName = "buyview";
    buyview->delegate = kit::ui::weakFrom(this);
    view()->addSubview(buyview);
}

void HealthDetailViewController::getData() {
    // The callback holds only a weak reference, so an answer that arrives after the page is gone
    // is dropped.
    NetworkTool::getCommodityDetailWithCID(cid, UserModel::storedOpenid(), [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->detailArrived(answer);
    });
}

void HealthDetailViewController::detailArrived(const kit::Json& answer) {
    const kit::Json& goods = kit::member(kit::member(answer, "result"), "goods");
    // thumb must be a scalar; otherwise nothing changes and the table keeps zero rows.
    if (!goods.is_object() || !kit::isScalar(kit::member(goods, "thumb"))) {
        kit::log("商品详情应答没有商品，页面保持原样");
        return;
    }
    detailModel = std::make_shared<HealthCommdityDetailModel>(HealthCommdityDetailModel::fromGoodsDetail(goods));
    // dataArr holds exactly this one record, so the table shows one row.
    dataArr = {detailModel};
    headerView->setDetailModel(detailModel);
    buyview->model = detailModel;
    title = kit::textOf(detailModel->title);
    myTV->reloadData();
}

std::shared_ptr<kit::ui::TableViewCell> HealthDetailViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                          IndexPath path) {
    auto cell = std::static_pointer_cast<HealthDetailViewCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(dataArr.at(path.row));
    return cell;
}

double HealthDetailViewController::heightForRowAtIndexPath(kit::ui::TableView&, IndexPath path) {
    // Rows out of range get 0. For example, 3 detail pictures give 1050 points, which matches the
    // cell's stacked 350-point image views.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArr.size()) return 0;
    return 350.0 * static_cast<double>(dataArr[path.row]->detailImages.size());
}
