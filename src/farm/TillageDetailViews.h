#pragma once
// The views of the tillage goods detail: the banner header with the price and quantity block, the
// row of detail images and the bottom bar with the order button.
#include "farm/ProductDetailView.h"
#include "farm/TillageGoodsModels.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The goods' images in a carousel that turns every 2 seconds, with the price and quantity block
// under it.
class TillageHeaderView : public kit::ui::View {
public:
    explicit TillageHeaderView(const kit::ui::Rect& frame);

    std::shared_ptr<TillageCommodityDetailModel> detailModel;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<ProductDetailView> itemDV;
    std::shared_ptr<TillageDogModel> dogModel;
    std::string pcate;  // set before either record

    void setDetailModel(std::shared_ptr<TillageCommodityDetailModel> model);
    void setDogModel(std::shared_ptr<TillageDogModel> model);
};

// The height a detail image takes at the full screen width: the loaded image's when it is in the
// image cache, else the placeholder's.
double detailImageHeight(const std::string& address);

// The detail images one below the other, in list order, each as high as detailImageHeight() says.
class DetailViewCell : public kit::ui::TableViewCell {
public:
    DetailViewCell();

    // Runs when an image has loaded, so the table can give the row its new height.
    std::function<void()> imageLoaded;

    void setModel(const TillageCommodityDetailModel& model) { showImages(model.detailImages); }
    void setDogmodel(const TillageDogModel& model) { showImages(model.detailImages); }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void showImages(const std::vector<std::string>& addresses);

    std::vector<std::string> addresses_;
    std::vector<std::shared_ptr<kit::ui::ImageView>> imageViews_;
};

// The bottom bar: the order button, whose title and action the detail page sets.
class BuyItemView : public kit::ui::View {
public:
    explicit BuyItemView(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::Button> oderBtn;
};
