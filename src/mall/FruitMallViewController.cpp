/*
 * Runs the fruit mall page: a goods grid under a 300-high banner header. It is filled first from
 * the local tables. Depending on whether NotReachable or WiFiforPhone is called, a pull-to-refresh
 * header is installed and started, bound to the local load or to fetching page 35 from the
 * service. A complete network answer replaces the banner addresses and the goods tiles, reloads
 * the grid and schedules a copy of both into the local tables, which gettoSQL reads back. Tapping
 * a tile pushes the goods detail for its goodid.
 */
#include "mall/FruitMallViewController.h"

#include "common/Outlets.h"
#include "common/ShowItemCell.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Window.h"
#include "mall/FruitDetailViewController.h"
#include "service/NetworkTool.h"
#include "store/DesignerPage.h"
#include "store/FMDBsqlite.h"

using kit::ui::Rect;

namespace {

// The blocks of page 35 that the mall reads (block 1 is not read).
constexpr std::size_t kBannerBlock = 0;
// Indices of the page's blocks, passed to DesignerPage::read and read back from the result.
constexpr std::size_t kGoodsBlock = 2;

// Used for both the carousel's height and the header size the layout asks for, so the two stay
// equal.
constexpr double kHeaderHeight = 300;

}  // namespace

void FruitMallHeadReusableView::getUIWithImagesArray(const std::vector<std::string>& images, const std::string&) {
    // A reusable header makes its views only once; each dequeue only resets the dot images and the
    // addresses.
    if (!bigView) {
        bigView = std::make_shared<kit::ui::View>(bounds());
        bigView->outletName = "bigView";
        addSubview(bigView);
    }
    if (!cycleScrollview) {
        const double w = kit::ui::mainScreenBounds().size.width;
        cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, kHeaderHeight}, "placeholder");
        cycleScrollview->outletName = "cycleScrollview";
        bigView->addSubview(cycleScrollview);
    }
    cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
    cycleScrollview->pageDotImage = "pageControlDot";
    cycleScrollview->setImageURLStringsGroup(images);
}

FruitListView::FruitListView(const Rect& frame) : View(frame) {
    healthBtn = addOutlet<kit::ui::Button>(*this, "healthBtn", {});
    tillageBtn = addOutlet<kit::ui::Button>(*this, "tillageBtn", {});
    treeBtn = addOutlet<kit::ui::Button>(*this, "treeBtn", {});
    homeBtn = addOutlet<kit::ui::Button>(*this, "homeBtn", {});
    petBtn = addOutlet<kit::ui::Button>(*this, "petBtn", {});
}

void FruitMallViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The grid must exist before gettoSQL, which reloads it.
    coll = addGoodsGrid<FruitMallHeadReusableView>(*this);

    gettoSQL();
    watchNetwork();
}

void FruitMallViewController::NotReachable() { startRefreshing(&FruitMallViewController::gettoSQL); }

void FruitMallViewController::WiFiforPhone() { startRefreshing(&FruitMallViewController::getTillageDataInfo); }

void FruitMallViewController::startRefreshing(void (FruitMallViewController::*load)()) {
    // Each call replaces the header, binding it to the loader just chosen; the weak capture does
    // nothing once the page is gone.
    coll->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak = kit::ui::weakFrom(this), load] {
        if (auto self = weak.lock()) ((*self).*load)();
    }));
    coll->refreshHeader()->beginRefreshing();
}

void FruitMallViewController::endRefreshing() {
    if (auto header = coll->refreshHeader()) header->endRefreshing();
}

void FruitMallViewController::getTillageDataInfo() {
    // Each request ends its own overlay, so that pulls in quick succession leave none behind.
    auto overlay = hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    NetworkTool::getMallWithPageid(
        "35",
        [weak = kit::ui::weakFrom(this), overlay](const kit::Json& answer) {
            overlay->hide(true);
            if (auto self = weak.lock()) self->pageArrived(answer);
        },
        [overlay] { overlay->hide(true); });
    // Runs right after the request is sent, not when it answers, so the pull indicator closes
    // while the overlay may still show.
    endRefreshing();
}

void FruitMallViewController::pageArrived(const kit::Json& answer) {
    const auto page = DesignerPage::read(answer, {kBannerBlock, kGoodsBlock});
    // When read yields nothing, the banner and the grid stay as they were.
    if (!page) {
        kit::log("水果商城页面应答不完整，保留原有内容");
        return;
    }
    // The reset also clears the notice, which this answer does not fill again.
    mallmodel = FruitMallModel();
    mallmodel.imgurl = page->imageAddresses(kBannerBlock);
    CommodityModel::replaceTiles(dataArray, page->data(kGoodsBlock));
    coll->reloadData();
    // The lambda reads mallmodel and dataArray when it is called, not now.
    copy_.keepSoon(kit::ui::sharedFrom(this), [this]() -> std::vector<FMDBsqlite::TableCopy> {
        return {bannerCopy("FruitMallScorllImages", mallmodel.imgurl), goodsCopy("FruitMallCommodity", dataArray)};
    });
}

void FruitMallViewController::gettoSQL() {
    // Both are cleared first: the banner callback appends to the empty list, while the notice
    // keeps only the last text.
    mallmodel = {};
    dataArray.clear();
    FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback([this](const std::vector<std::string>& images) {
        mallmodel.imgurl.insert(mallmodel.imgurl.end(), images.begin(), images.end());
    });
    FMDBsqlite::selectWithFruitMallTextMySQLCallback([this](const std::vector<std::string>& texts) {
        if (!texts.empty()) mallmodel.notice = texts.back();
    });
    FMDBsqlite::selectWithFruitMallCommodityMySQLCallback(
        [this](std::vector<CommodityModel>&& rows) { dataArray = std::move(rows); });
    coll->reloadData();
    // The local load also closes the pull indicator.
    endRefreshing();
}

std::shared_ptr<kit::ui::CollectionViewCell> FruitMallViewController::cellForItemAtIndexPath(kit::ui::CollectionView& grid,
                                                                                             kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<ShowItemCell>(grid.dequeueReusableCellWithReuseIdentifier("cell", path));
    cell->layer.borderWidth = 1;
    cell->layer.borderColor = kit::ui::Color::lightGray();
    // at() throws for an item beyond dataArray.
    cell->setCommodity(dataArray.at(path.row));
    // The tile's button only carries the title here; a tap on the tile opens the detail.
    cell->buyBtn->setTitle("立即购买");
    return cell;
}

std::shared_ptr<kit::ui::CollectionReusableView> FruitMallViewController::viewForSupplementaryElementOfKind(
    kit::ui::CollectionView& grid, const std::string& kind, kit::ui::IndexPath path) {
    auto header = std::static_pointer_cast<FruitMallHeadReusableView>(
        grid.dequeueReusableSupplementaryViewOfKind(kind, "header", path));
    header->noicetext = mallmodel.notice;
    header->getUIWithImagesArray(mallmodel.imgurl, mallmodel.imageTitle);
    return header;
}

kit::ui::Size FruitMallViewController::referenceSizeForHeaderInSection(kit::ui::CollectionView&,
                                                                       const kit::ui::CollectionViewFlowLayout&, int) {
    return {kit::ui::mainScreenBounds().size.width, kHeaderHeight};
}

void FruitMallViewController::didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath path) {
    // Ignores index paths outside dataArray.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray.size()) return;
    auto detail = std::make_shared<FruitDetailViewController>();
    detail->hidesBottomBarWhenPushed = true;
    // The tile's goodid becomes the detail page's cid, as text.
    detail->cid = kit::textOf(dataArray[path.row].goodid);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
