/*
 * Builds the goods tile in code: the constructor makes and styles its four outlets, setCommodity
 * keeps the record and fills them, and layoutSubviews stacks them with the picture above three
 * 24-high rows.
 */
#include "common/ShowItemCell.h"

#include "common/CustomColors.h"

#include <algorithm>

using kit::ui::Color;

ShowItemCell::ShowItemCell()
    : commodityImage(std::make_shared<kit::ui::ImageView>()),
      nameLabel(std::make_shared<kit::ui::Label>()),
      priceLabel(std::make_shared<kit::ui::Label>()),
      buyBtn(std::make_shared<kit::ui::Button>()) {
    backgroundColor = Color::white();
    commodityImage->outletName = "commodityImage";
    nameLabel->outletName = "nameLabel";
    nameLabel->fontSize = 14;
    priceLabel->outletName = "priceLabel";
    priceLabel->fontSize = 14;
    priceLabel->textColor = CustomColors::customRedColor();
    buyBtn->outletName = "buyBtn";
    buyBtn->titleFontSize = 13;
    buyBtn->backgroundColor = CustomColors::customRedColor();
    buyBtn->layer.cornerRadius = 4;
    contentView()->addSubview(commodityImage);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(priceLabel);
    contentView()->addSubview(buyBtn);
}

void ShowItemCell::setCommodity(const CommodityModel& commodity) {
    commodity_ = commodity;
    commodityImage->setImageWithURL(kit::textOf(commodity.img), "placeholder");
    nameLabel->text = kit::textOf(commodity.name);
    priceLabel->text = kit::textOf(commodity.pricenow);
    // Only a `dog` equal to "dog" gives the buy title; any other value, or none, gives the tillage
    // title.
    buyBtn->setTitle(kit::equalsLiteral(commodity.dog, "dog") ? "立即购买" : "立即认耕");
}

void ShowItemCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const double w = width();
    const double h = height();
    // The picture takes what the three lines below leave.
    const double lines = 3 * 24 + 8;
    commodityImage->setFrame({0, 0, w, std::max(0.0, h - lines)});
    nameLabel->setFrame({6, h - lines + 4, w - 12, 24});
    priceLabel->setFrame({6, h - lines + 28, w - 12, 24});
    buyBtn->setFrame({6, h - 28, w - 12, 24});
}
