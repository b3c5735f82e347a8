/*
 * Builds the goods detail page's views: a header with a square carousel over a 150-high price
 * block, a cell that stacks the detail images, and a bottom bar with one button. The image cell
 * sizes each image from the image cache, falling back to the placeholder's size. When an image
 * that was not cached at display time finishes loading, the cell lays itself out again and calls
 * imageLoaded so the table can re-measure the row.
 */
#include "farm/TillageDetailViews.h"

#include "common/CustomColors.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

using kit::ui::Rect;

namespace {

double screenWidth() { return kit::ui::mainScreenBounds().size.width; }

}  // namespace

TillageHeaderView::TillageHeaderView(const Rect& frame) : View(frame) {
    const double w = screenWidth();
    // The carousel is a square as wide as the screen, so itemDV, placed at y = w, sits directly
    // below it.
    cycleScrollview = std::make_shared<kit::ui::ImageCarousel>(Rect{0, 0, w, w}, "placeholder");
    cycleScrollview->outletName = "cycleScrollview";
    cycleScrollview->currentPageDotImage = "pageControlCurrentDot";
    cycleScrollview->pageDotImage = "pageControlDot";
    cycleScrollview->setAutoScrollTimeInterval(2);
    addSubview(cycleScrollview);
    itemDV = std::make_shared<ProductDetailView>(Rect{0, w, w, 150});
    itemDV->outletName = "itemDV";
    addSubview(itemDV);
}

void TillageHeaderView::setDetailModel(std::shared_ptr<TillageCommodityDetailModel> model) {
    detailModel = std::move(model);
    cycleScrollview->setImageURLStringsGroup(detailModel->thumbImages);
    itemDV->setDetailModel(detailModel);
}

void TillageHeaderView::setDogModel(std::shared_ptr<TillageDogModel> model) {
    dogModel = std::move(model);
    cycleScrollview->setImageURLStringsGroup(dogModel->thumbImages);
    itemDV->setDogmodel(dogModel);
    // pcate is copied only on the dog path, after setDogmodel, so the header's pcate must already
    // be set.
    itemDV->pcate = pcate;
}

double detailImageHeight(const std::string& address) {
    const auto image = kit::ui::ImageLoader::shared().cachedImage(address).value_or(kit::ui::Image::named("placeholder"));
    // The image is scaled to the screen width, keeping its aspect. For example, a 750×1500 image
    // on a 375-wide screen gets a height of 1500 × 375 / 750 = 750. A zero width returns 0 rather
    // than dividing by it.
    return image.size.width > 0 ? image.size.height * screenWidth() / image.size.width : 0;
}

DetailViewCell::DetailViewCell() { selectionStyle = kit::ui::TableViewCellSelectionStyle::None; }

void DetailViewCell::prepareForReuse() {
    // Both vectors are cleared together so addresses_[i] and imageViews_[i] stay paired, which
    // layoutSubviews relies on.
    for (auto& view : imageViews_) view->removeFromSuperview();
    imageViews_.clear();
    addresses_.clear();
}

void DetailViewCell::showImages(const std::vector<std::string>& addresses) {
    // Clears the previous list first, so a reused cell keeps no image views from its earlier row.
    prepareForReuse();
    addresses_ = addresses;
    for (const auto& address : addresses_) {
        auto view = std::make_shared<kit::ui::ImageView>();
        contentView()->addSubview(view);
        imageViews_.push_back(view);
        // An image already cached has its real height from the start, so its callback does
        // nothing. Once loaded images are in the cache, showing the same addresses again reports
        // nothing new.
        const bool cached = kit::ui::ImageLoader::shared().cachedImage(address).has_value();
        // A weak reference, so a pending load does not keep the cell alive. A failed load (no
        // image) is ignored as well.
        std::weak_ptr<DetailViewCell> weak = kit::ui::sharedFrom(this);
        view->setImageWithURL(address, "placeholder", [weak, cached](std::optional<kit::ui::Image> image) {
            auto self = weak.lock();
            if (!self || cached || !image) return;
            self->setNeedsLayout();
            if (self->imageLoaded) self->imageLoaded();
        });
    }
    setNeedsLayout();
}

void DetailViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    double top = 0;
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        // Stacks the images in list order. For example, heights 300 and 200 give frames starting
        // at y = 0 and y = 300.
        const double height = detailImageHeight(addresses_[i]);
        imageViews_[i]->setFrame({0, top, screenWidth(), height});
        top += height;
    }
}

BuyItemView::BuyItemView(const Rect& frame) : View(frame) {
    backgroundColor = CustomColors::customGrayColor();
    const double w = screenWidth();
    oderBtn = std::make_shared<kit::ui::Button>(Rect{w / 4, 8, w / 2, 30});
    oderBtn->outletName = "oderBtn";
    // setCenter overrides the origin given to the constructor: a 30-high button centred at y = 20
    // spans 5 to 35, and a half-width button centred at w/2 starts at w/4.
    oderBtn->setCenter({w / 2, 20});
    oderBtn->tag = 1;
    oderBtn->layer.cornerRadius = 5;
    oderBtn->layer.masksToBounds = true;
    oderBtn->setTitleColor(kit::ui::Color::white());
    oderBtn->backgroundColor = kit::ui::Color::orange();
    addSubview(oderBtn);
}
