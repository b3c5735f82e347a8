/*
 * Drives the detail page. viewDidLoad asks for the goods at once, then builds the table and the
 * buy bar; the table has one row of detail images under a header holding the banner and the goods
 * block. The goods block and buy bar point back to the page through weak references. When the
 * answer arrives, detailArrived turns it into one record shared by the header, the buy bar and the
 * table's data. It then starts the detail-image loads and checks fruitRefusal. The row height is
 * summed from the image cache each time the table asks, so an image that arrives only needs row 0
 * reloaded.
 */
#include "mall/FruitDetailViewController.h"

#include "account/UserModel.h"
#include "common/ConfirmedTip.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

#include <numeric>

using kit::ui::IndexPath;
using kit::ui::Rect;

std::optional<std::string> fruitRefusal(const FruitCommodityDetailModel& m) {
    if (kit::intValue(m.canbuy) != 1) return "商品已下架";
    if (kit::intValue(m.userbuy) == 0) return "您已超出购买上限";
    if (kit::equalsLiteral(m.groupbuy, "0") || kit::equalsLiteral(m.levelbuy, "0")) return "您不能购买此商品，请联系客服";
    if (kit::equalsLiteral(m.total, "0")) return "库存不足，无法购买";
    if (kit::equalsLiteral(m.istime, "1") && kit::equalsLiteral(m.timebuy, "1")) return "限时购活动已经结束，请下次再来";
    return std::nullopt;
}

void FruitDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    const auto screen = kit::ui::mainScreenBounds().size;
    // detailArrived uses myTV, headerView and buyview, which are made later in this method, so the
    // answer must not be handled before viewDidLoad returns.
    getData();

    // The table stops 45 points above the bottom, where the 45-high buy bar sits.
    myTV = std::make_shared<kit::ui::TableView>(Rect{0, 0, screen.width, screen.height - 45});
    myTV->outletName = "myTV";
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->registerCell("cell", [] { return std::make_shared<FruitDetailViewCell>(); });
    view()->addSubview(myTV);

    // The square banner (screen width) plus the 154-high goods block: 375 + 154 = 529 on a
    // 375-wide screen.
    headerView = std::make_shared<FruitHeaderView>(Rect{0, 0, screen.width, screen.width + 154});
    headerView->outletName = "headerView";
    // The goods block presents its limit alerts through this page.
    headerView->itemDV->delegate = kit::ui::weakFrom(this);
    myTV->setTableHeaderView(headerView);

    getUI();
}

void FruitDetailViewController::getUI() {
    const auto screen = kit::ui::mainScreenBounds().size;
    buyview = std::make_shared<FruitBuyItemView>(Rect{0, screen.height - 45, screen.width, 45});
    buyview->outletName = "buyview";
    buyview->delegate = kit::ui::weakFrom(this);
    view()->addSubview(buyview);
}

void FruitDetailViewController::getData() {
    openid = UserModel::storedOpenid();
    // The weak capture drops the answer if the page has already gone.
    NetworkTool::getCommodityDetailWithCID(cid, openid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->detailArrived(answer);
    });
}

void FruitDetailViewController::detailArrived(const kit::Json& answer) {
    const kit::Json& goods = kit::member(kit::member(answer, "result"), "goods");
    if (!goods.is_object() || !kit::isScalar(kit::member(goods, "thumb"))) {
        kit::log("商品详情应答没有商品，页面保持原样");
        return;
    }
    detailModel = std::make_shared<FruitCommodityDetailModel>(FruitCommodityDetailModel::fromGoodsDetail(goods));
    // The one record is shared by pointer among dataArr, the header, the goods block and the buy
    // bar.
    dataArr = {detailModel};
    headerView->setDetailModel(detailModel);
    buyview->model = detailModel;
    title = kit::textOf(detailModel->title);
    loadDetailImages();
    // The refusal comes after the page is filled, so the goods shows behind the alert; confirming
    // pops the page only while it still has a navigation controller.
    if (auto refusal = fruitRefusal(*detailModel)) {
        presentConfirmedTip(*this, *refusal, [weak = kit::ui::weakFrom(this)] {
            auto self = weak.lock();
            if (auto nav = self ? self->navigationController() : nullptr) nav->popViewController(true);
        });
    }
    myTV->reloadData();
}

std::shared_ptr<kit::ui::TableViewCell> FruitDetailViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                         IndexPath path) {
    auto cell = std::static_pointer_cast<FruitDetailViewCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    // at() throws for a row beyond dataArr; numberOfRowsInSection reports dataArr's size so the
    // table asks for no such row.
    cell->setModel(dataArr.at(path.row));
    return cell;
}

double FruitDetailViewController::heightForRowAtIndexPath(kit::ui::TableView&, IndexPath path) {
    // Rows out of range are 0 high. Two images of 750×1000 and 750×500 on a 375-wide screen give
    // 500 + 250 = 750.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArr.size()) return 0;
    const auto& images = dataArr[path.row]->detailImages;
    return std::accumulate(images.begin(), images.end(), 0.0,
                           [](double sum, const std::string& address) { return sum + loadedImageHeight(address); });
}

void FruitDetailViewController::loadDetailImages() {
    // Each image that arrives gives the row a new height: the row is laid out again once the
    // current work is done. An image that fails changes nothing (it counts 0).
    const std::weak_ptr<kit::ui::TableView> weak = myTV;
    for (const auto& address : detailModel->detailImages) {
        // An image already in the cache counts from the first layout, so it needs no reload.
        if (kit::ui::ImageLoader::shared().cachedImage(address)) continue;
        kit::ui::ImageLoader::shared().load(address, [weak](std::optional<kit::ui::Image> image) {
            if (!image) return;
            // The reload is posted to the main run loop and is skipped while the table has no row.
            kit::RunLoop::main().post([weak] {
                if (auto table = weak.lock(); table && table->numberOfRowsInSection(0) > 0) table->reloadRowsAtIndexPaths({{0, 0}});
            });
        });
    }
}
