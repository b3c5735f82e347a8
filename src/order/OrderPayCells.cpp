#include "order/OrderPayCells.h"

namespace {

template <class T>
std::shared_ptr<T> addPart(kit::ui::TableViewCell& cell, const char* outletName) {
    auto view = std::make_shared<T>();
    view->outletName = outletName;
    cell.contentView()->addSubview(view);
    return view;
}

}  // namespace

OrderPayCell::OrderPayCell() {
    nameLabel = addPart<kit::ui::Label>(*this, "nameLabel");
    nameLabel->fontSize = 15;
    numberLabel = addPart<kit::ui::Label>(*this, "numberLabel");
    numberLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void OrderPayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    nameLabel->setFrame({15, 0, 100, height()});
    numberLabel->setFrame({120, 0, width() - 135, height()});
}

PayBtnCell::PayBtnCell() {
    payBtn = addPart<kit::ui::Button>(*this, "payBtn");
    payBtn->layer.cornerRadius = 5;
    payBtn->layer.masksToBounds = true;
}

void PayBtnCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    payBtn->setFrame({15, 8, width() - 30, height() - 16});
}

AlipayCell::AlipayCell() {
    thumbIV = addPart<kit::ui::ImageView>(*this, "thumbIV");
    nameLabel = addPart<kit::ui::Label>(*this, "nameLabel");
    bqIV = addPart<kit::ui::ImageView>(*this, "bqIV");
    testLabel = addPart<kit::ui::Label>(*this, "testLabel");
    testLabel->fontSize = 12;
    testLabel->textColor = kit::ui::Color::gray();
}

void AlipayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    thumbIV->setFrame({15, 9, 40, 40});
    nameLabel->setFrame({65, 6, 80, 24});
    bqIV->setFrame({150, 9, 40, 18});
    testLabel->setFrame({65, 32, width() - 80, 20});
}
