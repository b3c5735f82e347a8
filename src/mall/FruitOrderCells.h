#pragma once
// The rows of the fruit order confirmation (the coin rows are the shared DeductionCell): the
// delivery address, the delivery method, the seller, one goods line, the goods' sum, the goods
// amount with the freight, and the amount to pay with the pay button.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "store/FruitCommodityDetailModel.h"

#include <memory>
#include <optional>

// The default delivery address: "收件人：name(mobile)" and the street line.
class AddressCell : public kit::ui::TableViewCell {
public:
    AddressCell();
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> addressDetailLabel;
    // Back to the texts shown while no address is the default.
    void showNoAddress();
    void layoutSubviews() override;
};

// The delivery method and its fee.
class DistributionCell : public kit::ui::TableViewCell {
public:
    DistributionCell();
    std::shared_ptr<kit::ui::Label> mailcostLabel;
    void layoutSubviews() override;
};

// The seller above the goods lines.
class FruitOrdersCell : public kit::ui::TableViewCell {
public:
    FruitOrdersCell();
    std::optional<FruitCommodityDetailModel> model;  // never set
};

// One goods line: picture, title, price and "☓ total 件".
class FruitOrderListsCell : public kit::ui::TableViewCell {
public:
    FruitOrderListsCell();
    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> numLabel;
    std::optional<FruitCommodityDetailModel> model;

    void setModel(const FruitCommodityDetailModel& goods);
    void layoutSubviews() override;
};

// How many goods lines and the order's amount.
class FruitOrderSumPriceCell : public kit::ui::TableViewCell {
public:
    FruitOrderSumPriceCell();
    std::shared_ptr<kit::ui::Label> sumLabel;
    std::shared_ptr<kit::ui::Label> sumpriceLabel;
    std::optional<FruitCommodityDetailModel> model;  // never set
    void layoutSubviews() override;
};

// The goods amount and the freight.
class FruitSecondCell : public kit::ui::TableViewCell {
public:
    FruitSecondCell();
    std::shared_ptr<kit::ui::Label> sumpriceLabel;
    std::shared_ptr<kit::ui::Label> FreightLabel;
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ui::Label> goodsTitle_;
    std::shared_ptr<kit::ui::Label> freightTitle_;
};

// The amount to pay and the pay button (the screen gives the button its action).
class FruitConfirmCell : public kit::ui::TableViewCell {
public:
    FruitConfirmCell();
    std::shared_ptr<kit::ui::Label> payLabel;
    std::shared_ptr<kit::ui::Button> payBtn;
    void clickBtn(kit::ui::Button&) {}
    void layoutSubviews() override;
};
