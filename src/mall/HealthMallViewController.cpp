/*
 * The health mall: a grid of goods with a header that shows a banner and a scrolling notice,
 * filled from designer page "39". WiFiforPhone installs a pull-to-refresh header and starts it,
 * and the refresh requests the page. pageArrived reads the banner, notice and goods blocks into
 * mallmodel and dataArray, then reloads the grid. The grid's cells and header read only those two
 * members, and a tap pushes the goods detail for the tile's id.
 */
#include "mall/HealthMallViewController.h"

#include "common/CustomColors.h"
#include "common/ShowItemCell.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Window.h"
#include "mall/HealthDetailViewController.h"
#include "service/NetworkTool.h"
#include "store/DesignerPage.h"

using kit::ui::Rect;

namespace {

// The blocks of page 39 that the mall reads.
constexpr std::size_t kBannerBlock = 0;
constexpr std::size_t kNoticeBlock = 1;
// The goods tiles come from block 4; blocks 2 and 3 are not read.
constexpr std::size_t kGoodsBlock = 4;

// The header is 230 points high: a 200-point banner with a 30-point notice strip below it.
constexpr double kBannerHeight = 200;
constexpr double kHeaderHeight = 230;

}  // namespace

void HealthMallReusableView::getUIWithImagesArray(const std::vector<std::string>& images) {
    const double w = kit::ui::mainScreenBounds().size.width;
    // The header may be dequeued and filled many times. Each subview is created only once, and
    // later calls only refresh the images and the notice.
    if (!bigView) {
        bigView = std::make_shared<kit::ui::View>(bounds());
        bigView->outletName = "bigView";
        addSubview(bigView);
    }
    if (!cycleScrollview) {
        cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, kBannerHeight}, "placeholder");
        cycleScrollview->outletName = "cycleScrollview";
        bigView->addSubview(cycleScrollview);
    }
    cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
    cycleScrollview->pageDotImage = "pageControlDot";
    cycleScrollview->setImageURLStringsGroup(images);
    // The banner turns every three seconds.
    cycleScrollview->setAutoScrollTimeInterval(3.0);
    if (!textView) {
        textView = std::make_shared<ScrollTextView>(Rect{0, kBannerHeight, w, kHeaderHeight - kBannerHeight});
        textView->outletName = "textView";
        textView->backgroundColor = kit::ui::Color::green();
        bigView->addSubview(textView);
    }
    // noicetext has to be set before this call; the data source sets it just before calling.
    textView->textviewWithText(noicetext, CustomColors::customRedColor());
}

void HealthMallViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    coll = addGoodsGrid<HealthMallReusableView>(*this);

    // No network: the base's alert only, as there is no copy to show.
    watchNetwork();
}

void HealthMallViewController::WiFiforPhone() {
    // The capture is weak, so a refresh after the controller is gone does nothing.
    coll->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak = kit::ui::weakFrom(this)] {
        if (auto self = weak.lock()) self->getTillageDataInfo();
    }));
    coll->refreshHeader()->beginRefreshing();
}

void HealthMallViewController::getTillageDataInfo() {
    NetworkTool::getMallWithPageid("39", [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->pageArrived(answer);
    });
    // The refresh header is ended right after the request is sent, whatever the answer turns out
    // to be.
    coll->refreshHeader()->endRefreshing();
}

void HealthMallViewController::pageArrived(const kit::Json& answer) {
    // Only the banner and goods blocks are required for read to succeed. The notice block is not
    // in that list and is read with block().
    const auto page = DesignerPage::read(answer, {kBannerBlock, kGoodsBlock});
    if (!page) {
        kit::log("健康商城页面应答不完整，保留原有内容");
        return;
    }
    HealthMallModel model;
    for (const auto& entry : page->data(kBannerBlock)) model.imgurl.push_back(kit::textOf(kit::member(entry, "imgurl")));
    model.notice = kit::textOf(kit::member(kit::member(page->block(kNoticeBlock), "params"), "notice"));
    model.commodity = page->data(kGoodsBlock);
    std::vector<CommodityModel> tiles;
    tiles.reserve(model.commodity.size());
    for (const auto& entry : model.commodity) tiles.push_back(CommodityModel::fromGoods(entry));
    // Both members are replaced together and only after the page has been read, so a refused
    // answer keeps the previous grid and header.
    mallmodel = std::move(model);
    dataArray = std::move(tiles);
    coll->reloadData();
}

std::shared_ptr<kit::ui::CollectionViewCell> HealthMallViewController::cellForItemAtIndexPath(kit::ui::CollectionView& grid,
                                                                                              kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<ShowItemCell>(grid.dequeueReusableCellWithReuseIdentifier("cell", path));
    cell->layer.borderWidth = 1;
    cell->layer.borderColor = kit::ui::Color::lightGray();
    cell->setCommodity(dataArray.at(path.row));
    return cell;
}

std::shared_ptr<kit::ui::CollectionReusableView> HealthMallViewController::viewForSupplementaryElementOfKind(
    kit::ui::CollectionView& grid, const std::string& kind, kit::ui::IndexPath path) {
    auto header = std::static_pointer_cast<HealthMallReusableView>(
        grid.dequeueReusableSupplementaryViewOfKind(kind, "header", path));
    // The notice is set before the images because getUIWithImagesArray reads noicetext.
    header->noicetext = mallmodel.notice;
    header->getUIWithImagesArray(mallmodel.imgurl);
    return header;
}

kit::ui::Size HealthMallViewController::referenceSizeForHeaderInSection(kit::ui::CollectionView&,
                                                                        const kit::ui::CollectionViewFlowLayout&, int) {
    return {kit::ui::mainScreenBounds().size.width, kHeaderHeight};
}

void HealthMallViewController::didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath path) {
    // Taps on rows out of range are ignored.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray.size()) return;
    auto detail = std::make_shared<HealthDetailViewController>();
    detail->hidesBottomBarWhenPushed = true;
    // The tile's goodid, as text, becomes the detail page's cid.
    detail->cid = kit::textOf(dataArray[path.row].goodid);
    // Nothing is pushed when the mall is not inside a navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
