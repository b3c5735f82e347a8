#pragma once
// The rows of the order detail page: the order amount, the consignee, the goods, one amount line
// (total, a coin deduction, the amount paid) and the refund button.
#include "order/MyorderDetailModel.h"

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

// "MoneyCell": the order amount.
class MyOrderDetailMoneyCell : public kit::ui::TableViewCell {
public:
    MyOrderDetailMoneyCell();
    std::shared_ptr<kit::ui::Label> moneyLabel;
};

// "AddressCell": the consignee and the address.
class MyOrderDetailAddressCell : public kit::ui::TableViewCell {
public:
    MyOrderDetailAddressCell();
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> addressLabel;
};

// "GoodsCell": the first goods of the order.
class MyOrderDetailGoodsCell : public kit::ui::TableViewCell {
public:
    MyOrderDetailGoodsCell();
    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> totalLabel;
    MyorderDetailModel model;

    // The image (placeholder until it loads), the title, "￥" and the price, "x" and the quantity.
    void setModel(const MyorderDetailModel& record);
};

// "PayCell": a name and an amount.
class MyOrderDetailPayCell : public kit::ui::TableViewCell {
public:
    MyOrderDetailPayCell();
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> summoneyLabel;
};

// "ConfirmCell": the refund button (rounded, yellow); without a refund to offer it reads "不可退款"
// and does nothing.
class MyOrderDetailConfirmTableViewCell : public kit::ui::TableViewCell {
public:
    MyOrderDetailConfirmTableViewCell();
    std::shared_ptr<kit::ui::Button> confirmBtn;

    // The interface's look, with no action.
    void awakeFromNib();
};
