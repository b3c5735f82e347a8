/*
 * Fills the tillage tab from the service's page 34 or, with no network, from the local copy. The
 * network-state callbacks choose the loader, and the pull-down header runs it. Either loader fills
 * dataArray and mallmodel before the grid reloads. A service answer is read whole before anything
 * changes, then queued for the local store. Tiles and their buttons both push the goods detail by
 * row.
 */
#include "farm/TillageViewController.h"

#include "common/ShowItemCell.h"
#include "farm/TillageDetailViewController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Window.h"
#include "kit/foundation/Log.h"
#include "service/NetworkTool.h"
#include "store/DesignerPage.h"
#include "store/FMDBsqlite.h"

using kit::ui::Rect;

namespace {

// Goods from this position on (0-based) are guard dogs.
constexpr std::size_t kFirstDog = 8;

// The blocks of page 34.
constexpr std::size_t kBannerBlock = 0;
constexpr std::size_t kTitleBlock = 1;
constexpr std::size_t kGoodsBlock = 2;

}  // namespace

// Builds the header's views only on the first call, using bigView as the marker. Every call then
// resets the carousel's dots, images and 3-second turn and reloads the title image. The carousel
// is 250 points high, with the 50-point title image below it.
void HeaderCollectionReusableView::getUIWithImagesArray(const std::vector<std::string>& images,
                                                        const std::string& titleAddress) {
    const double w = kit::ui::mainScreenBounds().size.width;
    if (!bigView) {
        bigView = std::make_shared<kit::ui::View>(bounds());
        bigView->outletName = "bigView";
        addSubview(bigView);
        cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, 250}, "placeholder");
        cycleScrollview->outletName = "cycleScrollview";
        bigView->addSubview(cycleScrollview);
        titleImage = std::make_shared<kit::ui::ImageView>(Rect{0, 250, w, 50});
        titleImage->outletName = "titleImage";
        bigView->addSubview(titleImage);
    }
    cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
    cycleScrollview->pageDotImage = "pageControlDot";
    cycleScrollview->setImageURLStringsGroup(images);
    cycleScrollview->setAutoScrollTimeInterval(3.0);
    titleImage->setImageWithURL(titleAddress, "placeholder");
}

void TillageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    coll = addGoodsGrid<HeaderCollectionReusableView>(*this, 300);

    // Monitoring starts last so the first network callback finds coll already built, since
    // startRefreshing dereferences it.
    watchNetwork();
}

void TillageViewController::NotReachable() { startRefreshing(&TillageViewController::gettoSQL); }

void TillageViewController::WiFiforPhone() { startRefreshing(&TillageViewController::getTillageDataInfo); }

void TillageViewController::startRefreshing(void (TillageViewController::*load)()) {
    // The header's action holds the controller weakly, so a refresh after the page is gone does
    // nothing.
    coll->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak = kit::ui::weakFrom(this), load] {
        if (auto self = weak.lock()) ((*self).*load)();
    }));
    coll->refreshHeader()->beginRefreshing();
}

void TillageViewController::getTillageDataInfo() {
    // Each request ends its own overlay, so that pulls in quick succession leave none behind.
    auto overlay = hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    NetworkTool::getMallWithPageid(
        "34",
        [weak = kit::ui::weakFrom(this), overlay](const kit::Json& answer) {
            overlay->hide(true);
            if (auto self = weak.lock()) self->pageArrived(answer);
        },
        [overlay] { overlay->hide(true); });
    // The header stops as soon as the request is sent, not when it answers, so the overlay alone
    // marks the wait.
    coll->refreshHeader()->endRefreshing();
}

void TillageViewController::pageArrived(const kit::Json& answer) {
    const auto page = DesignerPage::read(answer, {kBannerBlock, kTitleBlock, kGoodsBlock});
    // A failed read leaves the previous tiles, banner and title as they were.
    if (!page) {
        kit::log("认耕园页面应答不完整，保留原有内容");
        return;
    }
    TillageMallModel model;
    model.imgurl = page->imageAddresses(kBannerBlock);
    const auto titles = page->imageAddresses(kTitleBlock);
    if (!titles.empty()) model.imageTitle = titles.front();
    CommodityModel::replaceTiles(dataArray, page->data(kGoodsBlock));
    // Tiles from index 8 on are marked as dogs. With 10 goods, rows 8 and 9 get "dog"; with 8 or
    // fewer, none does.
    for (std::size_t i = kFirstDog; i < dataArray.size(); ++i) dataArray[i].dog = "dog";
    mallmodel = std::move(model);
    // Set alongside the shown model so the stored copy holds a title row only when this page had
    // one.
    hasTitle_ = !titles.empty();
    coll->reloadData();
    // The list is built by a lambda that reads mallmodel, dataArray and hasTitle_ through this,
    // rather than through values taken here.
    copy_.keepSoon(kit::ui::sharedFrom(this), [this]() -> std::vector<FMDBsqlite::TableCopy> {
        return {bannerCopy("TillageMallScorllImages", mallmodel.imgurl),
                {"TillageMallList",
                 [this](FMDBsqlite::Rows& rows) {
                     if (hasTitle_) rows.add({mallmodel.imageTitle});
                 }},
                goodsCopy("TillageMallCommodity", dataArray)};
    });
}

void TillageViewController::gettoSQL() {
    // Clears the page first because the banner callback appends. The title takes the last stored
    // entry, and the stored tiles replace the list whole.
    mallmodel = {};
    dataArray.clear();
    FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback([this](const std::vector<std::string>& images) {
        mallmodel.imgurl.insert(mallmodel.imgurl.end(), images.begin(), images.end());
    });
    FMDBsqlite::selectWithTillageMallListimageMySQLCallback([this](const std::vector<std::string>& images) {
        if (!images.empty()) mallmodel.imageTitle = images.back();
    });
    FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(
        [this](std::vector<CommodityModel>&& rows) { dataArray = std::move(rows); });
    coll->reloadData();
    coll->refreshHeader()->endRefreshing();
}

std::shared_ptr<kit::ui::CollectionViewCell> TillageViewController::cellForItemAtIndexPath(kit::ui::CollectionView& grid,
                                                                                           kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<ShowItemCell>(grid.dequeueReusableCellWithReuseIdentifier("cell", path));
    cell->layer.borderWidth = 1;
    cell->layer.borderColor = kit::ui::Color::lightGray();
    cell->setCommodity(dataArray.at(path.row));
    // The tile's button opens the same goods detail as the tile.
    cell->buyBtn->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    // The cell is reused, so old targets are removed first. Otherwise one tap would also fire the
    // action of each row the cell showed before.
    cell->buyBtn->addTarget([this, row = path.row](kit::ui::Control&) { openDetail(row); });
    return cell;
}

std::shared_ptr<kit::ui::CollectionReusableView> TillageViewController::viewForSupplementaryElementOfKind(
    kit::ui::CollectionView& grid, const std::string& kind, kit::ui::IndexPath path) {
    auto header = std::static_pointer_cast<HeaderCollectionReusableView>(
        grid.dequeueReusableSupplementaryViewOfKind(kind, "header", path));
    header->noicetext = mallmodel.notice;
    // Each dequeue refills the header from mallmodel, so a reload after a new page or a store read
    // shows that banner and title.
    header->getUIWithImagesArray(mallmodel.imgurl, mallmodel.imageTitle);
    return header;
}

void TillageViewController::didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath path) {
    openDetail(path.row);
}

void TillageViewController::openDetail(int row) {
    // Rows outside dataArray are ignored. The detail gets the tile's goodid as text and hides the
    // tab bar.
    if (row < 0 || static_cast<std::size_t>(row) >= dataArray.size()) return;
    auto detail = std::make_shared<TillageDetailViewController>();
    detail->cid = kit::textOf(dataArray[row].goodid);
    detail->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
