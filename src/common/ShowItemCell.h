#pragma once
// A mall goods tile: picture, name, current price and a buy button. The cell attaches no action to
// the button; the mall screens do.
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "store/CommodityModel.h"

#include <memory>

class ShowItemCell : public kit::ui::CollectionViewCell {
public:
    ShowItemCell();

    std::shared_ptr<kit::ui::ImageView> commodityImage;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Button> buyBtn;

    const CommodityModel& commodity() const { return commodity_; }
    // Keeps the record and shows it: the picture at `img` (the "placeholder" image until it has
    // loaded, or for good when it cannot), `name`, `pricenow` as it stands, and the button title
    // "立即购买" for dog goods (`dog` is "dog"), "立即认耕" otherwise.
    void setCommodity(const CommodityModel& commodity);

    void layoutSubviews() override;

private:
    CommodityModel commodity_;
};
