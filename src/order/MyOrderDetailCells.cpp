/*
 * Builds each order-detail row type in code, with named outlets on the content view, and turns off
 * selection highlighting on every row. Only the goods row fills itself, through setModel; the
 * other rows expose their labels for the caller to fill.
 */
#include "order/MyOrderDetailCells.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"

using kit::textOf;
using kit::ui::Label;

namespace {

// Adds the label as a named outlet of the cell's content view, at 15-point type unless another
// size is given.
std::shared_ptr<Label> addLabel(kit::ui::TableViewCell& cell, const char* name, const kit::ui::Rect& frame,
                                double fontSize = 15) {
    auto label = addOutlet<Label>(*cell.contentView(), name, frame);
    label->fontSize = fontSize;
    return label;
}

}  // namespace

MyOrderDetailMoneyCell::MyOrderDetailMoneyCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    moneyLabel = addLabel(*this, "moneyLabel", {15, 18, 345, 30}, 17);
}

MyOrderDetailAddressCell::MyOrderDetailAddressCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    nameLabel = addLabel(*this, "nameLabel", {15, 10, 345, 24});
    addressLabel = addLabel(*this, "addressLabel", {15, 38, 345, 24}, 14);
    addressLabel->textColor = kit::ui::Color::gray();
}

MyOrderDetailGoodsCell::MyOrderDetailGoodsCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    imageIV = addOutlet<kit::ui::ImageView>(*contentView(), "imageIV", {15, 11, 110, 110});
    nameLabel = addLabel(*this, "nameLabel", {135, 15, 225, 24});
    priceLabel = addLabel(*this, "priceLabel", {135, 50, 150, 24});
    priceLabel->textColor = kit::ui::Color::orange();
    totalLabel = addLabel(*this, "totalLabel", {135, 85, 150, 24});
}

void MyOrderDetailGoodsCell::setModel(const MyorderDetailModel& record) {
    // The record is kept in model before the labels are written from it.
    model = record;
    imageIV->setImageWithURL(textOf(model.thumb), "placeholder");
    nameLabel->text = textOf(model.title);
    // For example, price "100.00" and total "2" show as "￥100.00" and "x2".
    priceLabel->text = "￥" + textOf(model.price);
    totalLabel->text = "x" + textOf(model.total);
}

MyOrderDetailPayCell::MyOrderDetailPayCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    nameLabel = addLabel(*this, "nameLabel", {15, 5, 150, 25}, 14);
    summoneyLabel = addLabel(*this, "summoneyLabel", {175, 5, 185, 25}, 14);
    // The amount is right-aligned to end at x 360, the same right edge the other rows use.
    summoneyLabel->textAlignment = kit::ui::TextAlignment::Right;
}

MyOrderDetailConfirmTableViewCell::MyOrderDetailConfirmTableViewCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    confirmBtn = addOutlet<kit::ui::Button>(*contentView(), "confirmBtn", {15, 5, 345, 37});
    // Calling awakeFromNib from the constructor gives a cell built in code the same starting
    // state.
    awakeFromNib();
}

void MyOrderDetailConfirmTableViewCell::awakeFromNib() {
    // Old tap targets are cleared first and the title, enabled and tag are reset, so the cell
    // carries no earlier action or state into this look.
    confirmBtn->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    confirmBtn->setTitle("不可退款");
    confirmBtn->enabled = true;
    confirmBtn->tag = 0;
    confirmBtn->layer.cornerRadius = 5;
    confirmBtn->layer.masksToBounds = true;
    confirmBtn->backgroundColor = CustomColors::customYellowColor();
}
