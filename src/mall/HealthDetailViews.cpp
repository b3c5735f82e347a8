/*
 * The views of the health goods detail, linked by a notification. After each tap, the stepper in
 * HealthDetailListView posts "healthnumberofbuy", and HealthBuyItemView, which observes it, keeps
 * the last quantity text for "立即购买". HealthHeaderView owns the banner and the name and price
 * block, and hands a goods record to both. HealthDetailViewCell stacks one image view per detail
 * picture address. The buy bar acts through its weak delegate's navigation controller, so its
 * navigation does nothing once the page is gone.
 */
#include "mall/HealthDetailViews.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/StepperOutlets.h"
#include "common/TipAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "mall/CartRows.h"
#include "mall/HealthDetailViewController.h"
#include "mall/HealthOrderViewController.h"
#include "store/FMDBsqlite.h"

#include <limits>

using kit::ui::Button;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

double screenWidth() { return kit::ui::mainScreenBounds().size.width; }

constexpr double kBannerHeight = 300;
constexpr double kBlockHeight = 170;
constexpr double kPictureHeight = 350;

// The label starts with an empty frame; layoutSubviews gives it its place later.
std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, std::string text, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, {});
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

}  // namespace

// --- the name and price block ---

HealthDetailListView::HealthDetailListView(const Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    nameLabel = addLabel(*this, "nameLabel", "", 16);
    priceLabel = addLabel(*this, "priceLabel", "", 16);
    priceLabel->textColor = kit::ui::Color::orange();
    didexchangeLabel = addLabel(*this, "didexchangeLabel", "健康商城", 13);
    seedsLabel = addLabel(*this, "seedsLabel", "种子币", 13);
    fruitLabel = addLabel(*this, "fruitLabel", "水果币", 13);
    fruitcoinLabel = addLabel(*this, "fruitcoinLabel", "购买数量", 13);
    // Both step buttons send their tag to clickBtn: 0 for minus, 1 for plus.
    const auto click = [this](int tag) { clickBtn(tag); };
    dicBtn = addStepButton(*this, "dicBtn", "-", 0, click);
    numberTF = addNumberField(*this);
    addBtn = addStepButton(*this, "addBtn", "+", 1, click);
    // Called here directly, so number and the field both start at 1 before any tap.
    awakeFromNib();
}

void HealthDetailListView::awakeFromNib() {
    numberTF->text = "1";
    number = 1;
}

void HealthDetailListView::layoutSubviews() {
    // The frames use fixed offsets; only the name's width and the right-hand label's x follow the
    // block's width.
    const double w = width();
    nameLabel->setFrame({10, 5, w - 20, 24});
    priceLabel->setFrame({10, 34, 140, 22});
    didexchangeLabel->setFrame({w - 150, 34, 140, 22});
    seedsLabel->setFrame({10, 62, 120, 20});
    fruitLabel->setFrame({140, 62, 120, 20});
    fruitcoinLabel->setFrame({10, 92, 80, 30});
    dicBtn->setFrame({100, 92, 34, 30});
    numberTF->setFrame({134, 92, 70, 30});
    addBtn->setFrame({204, 92, 34, 30});
}

void HealthDetailListView::setHealthDetailModel(std::shared_ptr<HealthCommdityDetailModel> model) {
    healthDetailModel = std::move(model);
    nameLabel->text = kit::textOf(healthDetailModel->title);
    priceLabel->text = kit::textOf(healthDetailModel->costprice);
}

void HealthDetailListView::clickBtn(int tag) {
    // Minus stops at 1 and plus stops at the int32 maximum. A tap at either end leaves number
    // unchanged but still rewrites the field and posts. For example, number 1 with minus stays 1
    // and posts "1".
    if (tag == 0 && number > 1) --number;
    if (tag == 1 && number < std::numeric_limits<std::int32_t>::max()) ++number;
    numberTF->text = std::to_string(number);
    kit::NotificationCenter::defaultCenter().post("healthnumberofbuy", {{"text", numberTF->text}});
}

// --- the header ---

HealthHeaderView::HealthHeaderView(const Rect& frame) : View(frame) { getUI(); }

void HealthHeaderView::getUI() {
    // The width comes from the screen, not from the header's own frame.
    const double w = screenWidth();
    // The banner takes the top 300 points and the block starts right under it; 300 + 170 = 470,
    // the header height the controller gives.
    cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, kBannerHeight}, "placeholder");
    cycleScrollview->outletName = "cycleScrollview";
    cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
    cycleScrollview->pageDotImage = "pageControlDot";
    addSubview(cycleScrollview);
    itemDV = std::make_shared<HealthDetailListView>(Rect{0, kBannerHeight, w, kBlockHeight});
    itemDV->outletName = "itemDV";
    addSubview(itemDV);
}

void HealthHeaderView::setDetailModel(std::shared_ptr<HealthCommdityDetailModel> model) {
    detailModel = std::move(model);
    cycleScrollview->setImageURLStringsGroup(detailModel->thumbImages);
    itemDV->setHealthDetailModel(detailModel);
}

// --- the detail pictures ---

HealthDetailViewCell::HealthDetailViewCell() { selectionStyle = kit::ui::TableViewCellSelectionStyle::None; }

void HealthDetailViewCell::prepareForReuse() {
    // Removes the previous image views, so a reused cell or a second setModel does not keep old
    // pictures.
    for (auto& view : imageViews_) view->removeFromSuperview();
    imageViews_.clear();
}

void HealthDetailViewCell::setModel(std::shared_ptr<HealthCommdityDetailModel> record) {
    model = std::move(record);
    // The cell is cleared before the null check, so a null record leaves it empty.
    prepareForReuse();
    if (!model) return;
    for (std::size_t i = 0; i < model->detailImages.size(); ++i) {
        // Picture i is placed at y = 350 × i; the third picture, for example, sits at y = 700.
        auto view = std::make_shared<kit::ui::ImageView>(Rect{0, kPictureHeight * static_cast<double>(i), screenWidth(), kPictureHeight});
        contentView()->addSubview(view);
        imageViews_.push_back(view);
        view->setImageWithURL(model->detailImages[i], "placeholder");
    }
}

// --- the buy bar ---

HealthBuyItemView::HealthBuyItemView(const Rect& frame) : View(frame) {
    backgroundColor = CustomColors::customGrayColor();
    struct BarButton {
        std::shared_ptr<Button>* button;
        const char* outletName;
        Rect frame;
        const char* title;
        bool filled;  // white on orange, rounded; else a green title
    };
    // The order of this array sets the tags 0 to 3 that clickBtn switches on.
    const BarButton buttons[] = {
        {&homeBtn, "homeBtn", {8, 8, 70, 30}, "返回商城", false},
        {&addshopCartBtn, "addshopCartBtn", {100, 8, 80, 30}, "加入购物车", true},
        {&oderBtn, "oderBtn", {195, 8, 80, 30}, "立即购买", true},
        {&shopCartBtn, "shopCartBtn", {286, 8, 70, 30}, "购物车", false},
    };
    int tag = 0;
    for (const auto& entry : buttons) {
        auto button = *entry.button = addOutlet<Button>(*this, entry.outletName, entry.frame);
        button->tag = tag++;
        button->setTitle(entry.title);
        button->titleFontSize = 13;
        if (entry.filled) {
            button->setTitleColor(kit::ui::Color::white());
            button->backgroundColor = kit::ui::Color::orange();
            button->layer.cornerRadius = 5;
            button->layer.masksToBounds = true;
        } else {
            button->setTitleColor(CustomColors::customGreenColor());
        }
        button->addTarget([this](kit::ui::Control& sender) { clickBtn(sender.tag); });
    }
    // Each post of "healthnumberofbuy" replaces count. The observation object is kept as a member
    // of the bar.
    countObservation_ = kit::NotificationCenter::defaultCenter().addObserver(
        "healthnumberofbuy", [this](const kit::Notification& n) { addcount(n); });
}

void HealthBuyItemView::addcount(const kit::Notification& notification) {
    count = kit::textOf(kit::member(notification.userInfo, "text"));
}

void HealthBuyItemView::clickBtn(int tag) {
    if (tag == 0) {
        auto page = delegate.lock();
        // Nothing happens when the page is gone or has no navigation controller.
        if (auto nav = page ? page->navigationController() : nullptr) nav->popToRootViewController(true);
        return;
    }
    // The cart and the order need the goods record.
    if (!model) return;
    if (tag == 1) addToCart();
    if (tag == 2) buyNow();
}

void HealthBuyItemView::addToCart() {
    // addCartRow gets the cid and a closure that inserts the record. The closure dereferences
    // model, which clickBtn has already checked. The returned text is shown as a tip on the page
    // if the page still exists.
    const std::string message = addCartRow(model->cid, [this] { FMDBsqlite::insertHealthCommodityModel(*model); });
    if (auto page = delegate.lock()) presentTipAlert(*page, message);
}

void HealthBuyItemView::buyNow() {
    auto page = delegate.lock();
    auto nav = page ? page->navigationController() : nullptr;
    if (!nav) return;
    auto order = std::make_shared<HealthOrderViewController>();
    order->model = model;
    // With no announcement yet, the quantity is 1, matching the stepper's starting value.
    if (count.empty()) count = "1";
    // The text goes through kit::intValue as JSON, so "3" gives 3.
    order->count = kit::intValue(kit::Json(count));
    nav->pushViewController(order, true);
}
