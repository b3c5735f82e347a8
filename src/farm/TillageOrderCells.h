#pragma once
// The rows of the adoption order confirmation: the goods, the price and the amount due with the
// pay button. (The seller row is a plain cell; the deduction rows are DeductionCell.)
#include "farm/TillageGoodsModels.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class OrderCell : public kit::ui::TableViewCell {
public:
    OrderCell();

    std::shared_ptr<kit::ui::ImageView> orderImage;
    std::shared_ptr<kit::ui::Label> orderName;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> numberLabel;
    std::shared_ptr<kit::ui::Label> sumNumberLabel;
    std::shared_ptr<kit::ui::Label> sumpriceLabel;
    std::shared_ptr<kit::ui::Label> remindLabel;
    std::shared_ptr<TillageCommodityDetailModel> model;
    std::shared_ptr<TillageDogModel> dogmodel;

    // A seedling: picture, name, unit price and the reminder of the purchase limits.
    void setModel(std::shared_ptr<TillageCommodityDetailModel> record);
    // A dog: picture, name and unit price.
    void setDogmodel(std::shared_ptr<TillageDogModel> record);
    void layoutSubviews() override;
};

class OrderPriceCell : public kit::ui::TableViewCell {
public:
    OrderPriceCell();

    std::shared_ptr<kit::ui::Label> sumpriceLabel;
    void layoutSubviews() override;
};

class OrderConfirmCell : public kit::ui::TableViewCell {
public:
    OrderConfirmCell();

    std::shared_ptr<kit::ui::Label> payLabel;
    std::shared_ptr<kit::ui::Button> payBtn;
    void layoutSubviews() override;
};
