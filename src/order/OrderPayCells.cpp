/*
 * Builds each payment-page row's subviews once in its constructor and places them in
 * layoutSubviews, after the base layout. The frames use the cell's current width and height, so
 * they follow the row.
 */
#include "order/OrderPayCells.h"

#include "common/Outlets.h"

OrderPayCell::OrderPayCell() {
    nameLabel = addOutlet<kit::ui::Label>(*contentView(), "nameLabel", {});
    nameLabel->fontSize = 15;
    numberLabel = addOutlet<kit::ui::Label>(*contentView(), "numberLabel", {});
    numberLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void OrderPayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    nameLabel->setFrame({15, 0, 100, height()});
    // The label starts 5 points after the name label's right edge (15 + 100) and ends 15 points
    // before the cell's right edge.
    numberLabel->setFrame({120, 0, width() - 135, height()});
}

PayBtnCell::PayBtnCell() {
    payBtn = addOutlet<kit::ui::Button>(*contentView(), "payBtn", {});
    payBtn->layer.cornerRadius = 5;
    payBtn->layer.masksToBounds = true;
}

void PayBtnCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The button is inset 15 points left and right and 8 above and below, so in a 58-point row it
    // is 42 high.
    payBtn->setFrame({15, 8, width() - 30, height() - 16});
}

AlipayCell::AlipayCell() {
    thumbIV = addOutlet<kit::ui::ImageView>(*contentView(), "thumbIV", {});
    nameLabel = addOutlet<kit::ui::Label>(*contentView(), "nameLabel", {});
    bqIV = addOutlet<kit::ui::ImageView>(*contentView(), "bqIV", {});
    testLabel = addOutlet<kit::ui::Label>(*contentView(), "testLabel", {});
    testLabel->fontSize = 12;
    testLabel->textColor = kit::ui::Color::gray();
}

void AlipayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The 40-point image at y 9 is centred in a 58-point row (9 + 40 + 9).
    thumbIV->setFrame({15, 9, 40, 40});
    nameLabel->setFrame({65, 6, 80, 24});
    bqIV->setFrame({150, 9, 40, 18});
    testLabel->setFrame({65, 32, width() - 80, 20});
}
