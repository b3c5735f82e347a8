#pragma once
// The views of the fruit goods detail: the header (the goods' picture in a square banner, the goods
// block with the stepper under it) and the row of detail images.
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableViewCell.h"
#include "mall/FruitDetailListView.h"
#include "store/FruitCommodityDetailModel.h"

#include <memory>
#include <string>
#include <vector>

// The banner (W × W, turning every 2 seconds; a tap does nothing) with the goods block under it.
class FruitHeaderView : public kit::ui::View {
public:
    explicit FruitHeaderView(const kit::ui::Rect& frame);

    std::shared_ptr<FruitCommodityDetailModel> detailModel;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<FruitDetailListView> itemDV;

    // Keeps the record, shows its `thumbImages` in the banner and hands it to the goods block.
    void setDetailModel(std::shared_ptr<FruitCommodityDetailModel> model);

private:
    void getUI();
};

// The height an image takes at the screen's width: from its loaded size in the image cache; 0 for an
// image not loaded (yet), failed, or without width.
double loadedImageHeight(const std::string& address);

// The detail images one below the other, in list order, each as high as loadedImageHeight() says,
// whatever order they load in (an image that arrives lays the cell out again; the table gives the
// row its height). The cell keeps one image view per address; filling it again with the same
// addresses keeps them.
class FruitDetailViewCell : public kit::ui::TableViewCell {
public:
    FruitDetailViewCell();

    std::shared_ptr<FruitCommodityDetailModel> model;

    void setModel(std::shared_ptr<FruitCommodityDetailModel> record);
    const std::vector<std::shared_ptr<kit::ui::ImageView>>& imageViews() const { return imageViews_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::vector<std::string> addresses_;
    std::vector<std::shared_ptr<kit::ui::ImageView>> imageViews_;
};
