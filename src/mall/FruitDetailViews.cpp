/*
 * Builds the header's banner and goods block and the detail-image cell, all sized from the main
 * screen's width rather than from their own frames. The cell's layout and the page's row height
 * both read loadedImageHeight, so an image's height at screen width comes from the image cache in
 * one place. Until an image arrives, its view is laid out 0 high, though it was created 350 high.
 */
#include "mall/FruitDetailViews.h"

#include "kit/ui/Window.h"

using kit::ui::Rect;

namespace {

double screenWidth() { return kit::ui::mainScreenBounds().size.width; }

constexpr double kGoodsBlockHeight = 154;

}  // namespace

FruitHeaderView::FruitHeaderView(const Rect& frame) : View(frame) { getUI(); }

void FruitHeaderView::getUI() {
    const double w = screenWidth();
    if (!cycleScrollview) {
        cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, w}, "placeholder");
        cycleScrollview->outletName = "cycleScrollview";
        cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
        cycleScrollview->pageDotImage = "pageControlDot";
        addSubview(cycleScrollview);
    }
    // The goods block starts where the banner ends, at y = W.
    itemDV = std::make_shared<FruitDetailListView>(Rect{0, cycleScrollview->height(), w, kGoodsBlockHeight});
    itemDV->outletName = "itemDV";
    addSubview(itemDV);
}

void FruitHeaderView::setDetailModel(std::shared_ptr<FruitCommodityDetailModel> model) {
    detailModel = std::move(model);
    // The record must be non-null, since its thumbImages are read directly.
    cycleScrollview->setImageURLStringsGroup(detailModel->thumbImages);
    itemDV->setFruitDetailModel(detailModel);
}

double loadedImageHeight(const std::string& address) {
    const auto image = kit::ui::ImageLoader::shared().cachedImage(address);
    if (!image || image->size.width <= 0) return 0;
    // Keeps the aspect at screen width: 1080×540 on a 375-wide screen gives 540 × 375 / 1080 =
    // 187.5.
    return image->size.height * screenWidth() / image->size.width;
}

FruitDetailViewCell::FruitDetailViewCell() { selectionStyle = kit::ui::TableViewCellSelectionStyle::None; }

void FruitDetailViewCell::prepareForReuse() {
    for (auto& view : imageViews_) view->removeFromSuperview();
    imageViews_.clear();
    addresses_.clear();
}

void FruitDetailViewCell::setModel(std::shared_ptr<FruitCommodityDetailModel> record) {
    model = std::move(record);
    const std::vector<std::string>& addresses = model ? model->detailImages : std::vector<std::string>{};
    // Only a changed address list rebuilds the views, so a row reload does not call
    // setImageWithURL again.
    if (addresses != addresses_ || imageViews_.size() != addresses.size()) {
        prepareForReuse();
        addresses_ = addresses;
        const std::weak_ptr<FruitDetailViewCell> weak = kit::ui::weakFrom(this);
        for (std::size_t i = 0; i < addresses_.size(); ++i) {
            // The 350-high frame is only a starting size; layoutSubviews replaces it.
            auto view = std::make_shared<kit::ui::ImageView>(Rect{0, i * 350.0, screenWidth(), 350});
            contentView()->addSubview(view);
            imageViews_.push_back(view);
            view->setImageWithURL(addresses_[i], "placeholder", [weak](std::optional<kit::ui::Image> image) {
                // A failed load leaves the view at height 0.
                if (auto self = weak.lock(); self && image) self->setNeedsLayout();
            });
        }
    }
    setNeedsLayout();
}

void FruitDetailViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    double top = 0;
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        // Each view starts where the previous one ends, so an image not yet loaded takes no space.
        const double height = loadedImageHeight(addresses_[i]);
        imageViews_[i]->setFrame({0, top, screenWidth(), height});
        top += height;
    }
}
