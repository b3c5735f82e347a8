/*
 * Runs the tillage goods detail page. It builds the table, the header and the buy bar, then
 * requests the goods detail. On the answer it picks dog or seedling by pcate, fills the header,
 * wires the buy button and starts tracking the stepper's quantity through "tillagenumberofbuy".
 * The buy button opens the order confirmation with that quantity. The table has one row holding
 * the detail images, and the row's height is the sum of the image heights.
 */
#include "farm/TillageDetailViewController.h"

#include "common/ConfirmedTip.h"
#include "account/UserModel.h"
#include "farm/TillageOrderViewController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

#include <numeric>

using kit::ui::IndexPath;
using kit::ui::Rect;

void TillageDetailViewController::viewDidLoad() {
    const auto screen = kit::ui::mainScreenBounds().size;
    // detailArrived writes to headerView, buyview and myTV, which are all created below.
    getData();

    // The table stops 45 points short of the bottom, which the buy bar fills.
    myTV = std::make_shared<kit::ui::TableView>(Rect{0, 0, screen.width, screen.height - 45});
    myTV->outletName = "myTV";
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->separatorStyle = kit::ui::TableViewCellSeparatorStyle::None;
    myTV->registerCell("cell", [] { return std::make_shared<DetailViewCell>(); });
    view()->addSubview(myTV);

    headerView = std::make_shared<TillageHeaderView>(Rect{0, 0, screen.width, screen.width + 200});
    headerView->outletName = "headerView";
    headerView->itemDV->delegate = kit::ui::weakFrom(this);
    myTV->setTableHeaderView(headerView);

    buyview = std::make_shared<BuyItemView>(Rect{0, screen.height - 45, screen.width, 45});
    buyview->outletName = "buyview";
    view()->addSubview(buyview);
}

void TillageDetailViewController::getData() {
    openid = UserModel::storedOpenid();
    NetworkTool::getCommodityDetailWithCID(cid, openid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->detailArrived(answer);
    });
}

void TillageDetailViewController::detailArrived(const kit::Json& answer) {
    const auto& result = kit::member(answer, "result");
    pcate = kit::textOf(kit::member(kit::member(result, "goods"), "pcate"));
    headerView->pcate = pcate;
    const bool isDog = pcate == "244";
    auto& button = *buyview->oderBtn;
    // Old targets are cleared, so a later answer replaces the action instead of adding a second
    // one.
    button.removeTargets(kit::ui::ControlEvent::TouchUpInside);
    button.setTitle(isDog ? "立即购买" : "立即认耕");
    button.addTarget([this, isDog](kit::ui::Control&) { isDog ? dogclickBtn() : clickBtn(); });
    // The notification goes through the default center, so every observer of "dog" hides its
    // seedling-only labels.
    if (isDog) kit::NotificationCenter::defaultCenter().post("dog");
    // Assigning a new observation replaces the previous one. count keeps the posted text as is.
    countObservation_ = kit::NotificationCenter::defaultCenter().addObserver(
        "tillagenumberofbuy", [this](const kit::Notification& n) { count = kit::textOf(kit::member(n.userInfo, "text")); });

    if (isDog) {
        dogModel = TillageDogModel::fromDetail(result);
        headerView->setDogModel(dogModel);
        title = kit::textOf(dogModel->title);
    } else if (pcate == "220") {
        detailModel = TillageCommodityDetailModel::fromDetail(result);
        headerView->setDetailModel(detailModel);
        title = kit::textOf(detailModel->title);
        if (auto refusal = tillageRefusal(*detailModel)) {
            // The refusal tip returns to the previous page once the user confirms it.
            presentConfirmedTip(*this, *refusal, [weak = kit::ui::weakFrom(this)] {
                auto self = weak.lock();
                if (auto nav = self ? self->navigationController() : nullptr) nav->popViewController(true);
            });
        }
    }
    myTV->reloadData();
}

void TillageDetailViewController::clickBtn() {
    if (pcate == "220") openConfirmation(false);
}

void TillageDetailViewController::dogclickBtn() { openConfirmation(true); }

void TillageDetailViewController::openConfirmation(bool forDog) {
    // A seedling the user may not buy opens nothing, whatever the page still shows.
    if (!forDog && detailModel && tillageRefusal(*detailModel)) return;
    auto confirmation = std::make_shared<TillageOrderViewController>();
    confirmation->openid = openid;
    if (forDog)
        confirmation->dogmodel = dogModel;
    else
        confirmation->model = detailModel;
    // If the stepper was never tapped, the quantity defaults to "1".
    if (!count) count = "1";
    confirmation->pcate = pcate;
    confirmation->count = kit::intValue(kit::Json(*count));
    confirmation->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(confirmation, true);
}

const std::vector<std::string>& TillageDetailViewController::detailImages() const {
    static const std::vector<std::string> none;
    // A dog record takes precedence over a seedling record.
    return dogModel ? dogModel->detailImages : detailModel ? detailModel->detailImages : none;
}

// The single row appears only once either record has arrived.
int TillageDetailViewController::numberOfRowsInSection(kit::ui::TableView&, int) { return dogModel || detailModel ? 1 : 0; }

std::shared_ptr<kit::ui::TableViewCell> TillageDetailViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                           IndexPath path) {
    auto cell = std::static_pointer_cast<DetailViewCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    if (dogModel)
        cell->setDogmodel(*dogModel);
    else if (detailModel)
        cell->setModel(*detailModel);
    // A loaded image changes the row's height: lay the table out again once the current work is done.
    cell->imageLoaded = [weak = std::weak_ptr<kit::ui::TableView>(myTV)] {
        kit::RunLoop::main().post([weak] {
            if (auto table = weak.lock()) table->reloadData();
        });
    };
    return cell;
}

double TillageDetailViewController::heightForRowAtIndexPath(kit::ui::TableView&, IndexPath) {
    const auto& images = detailImages();
    // The row height is the sum of the image heights: images of 300 and 450 give 750, and no
    // images give 0.
    return std::accumulate(images.begin(), images.end(), 0.0,
                           [](double sum, const std::string& address) { return sum + detailImageHeight(address); });
}
