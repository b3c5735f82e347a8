/*
 * Builds the order confirmation rows in code. Each constructor adds its labels, picture or button
 * to the content view as named outlets and sets their fonts, colours and fixed texts. Each
 * layoutSubviews runs the base layout first, then places those views in frames measured from the
 * cell's current width and height. Only the goods line reads a model; the screen that shows the
 * other rows writes their values straight into the public labels.
 */
#include "mall/FruitOrderCells.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"

using kit::ui::Label;
using kit::ui::TableViewCellSelectionStyle;

namespace {

// Adds a named label outlet with an empty frame, which layoutSubviews replaces with the real one.
std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, {});
    label->fontSize = fontSize;
    return label;
}

}  // namespace

AddressCell::AddressCell() {
    accessoryType = kit::ui::TableViewCellAccessoryType::DisclosureIndicator;
    nameLabel = addLabel(*contentView(), "nameLabel", 15);
    addressDetailLabel = addLabel(*contentView(), "addressDetailLabel", 13);
    addressDetailLabel->textColor = kit::ui::Color::gray();
    // A new cell starts on the no-address texts, so it reads sensibly before any address is known.
    showNoAddress();
}

void AddressCell::showNoAddress() {
    nameLabel->text = "收件人：";
    addressDetailLabel->text = "请选择收货地址";
}

void AddressCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Both labels are w − 50 wide from x 15, so they stop 35 points short of the edge, clear of
    // the disclosure indicator. The name takes y 2 to 24 and the street line y 24 to 43.
    nameLabel->setFrame({15, 2, width() - 50, 22});
    addressDetailLabel->setFrame({15, 24, width() - 50, 19});
}

DistributionCell::DistributionCell() {
    accessoryType = kit::ui::TableViewCellAccessoryType::DisclosureIndicator;
    textLabel()->text = "配送方式";
    mailcostLabel = addLabel(*contentView(), "mailcostLabel", 14);
    mailcostLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void DistributionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The right-aligned fee label is 190 wide and ends 40 points before the edge: at width 375 it
    // spans x 145 to 335.
    mailcostLabel->setFrame({width() - 230, 0, 190, height()});
}

FruitOrdersCell::FruitOrdersCell() {
    selectionStyle = TableViewCellSelectionStyle::None;
    imageView()->image = kit::ui::Image::named("fruitIcon");
    textLabel()->text = "岚川田舍";
}

FruitOrderListsCell::FruitOrderListsCell() {
    selectionStyle = TableViewCellSelectionStyle::None;
    imageIV = addOutlet<kit::ui::ImageView>(*contentView(), "imageIV", {});
    nameLabel = addLabel(*contentView(), "nameLabel", 15);
    priceLabel = addLabel(*contentView(), "priceLabel", 14);
    priceLabel->textColor = CustomColors::customRedColor();
    numLabel = addLabel(*contentView(), "numLabel", 14);
    numLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void FruitOrderListsCell::setModel(const FruitCommodityDetailModel& goods) {
    // Keeps a copy of the goods, then loads the picture from the first thumbnail. An empty address
    // is passed when there is none, with the "placeholder" image shown meanwhile.
    model = goods;
    imageIV->setImageWithURL(goods.thumbImages.empty() ? std::string() : goods.thumbImages.front(), "placeholder");
    nameLabel->text = kit::textOf(goods.title);
    priceLabel->text = kit::textOf(goods.costprice);
    // The count reads "☓ total 件"; the order screen overwrites it with its own count for a
    // single-goods order.
    numLabel->text = "☓ " + kit::textOf(goods.total) + " 件";
}

void FruitOrderListsCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = width();
    // The 60-point picture sits at the left. Title and price start at x 80 beside it, and the
    // right-aligned count ends 10 points before the edge.
    imageIV->setFrame({10, 7, 60, 60});
    nameLabel->setFrame({80, 8, w - 90, 22});
    priceLabel->setFrame({80, 42, 120, 22});
    numLabel->setFrame({w - 110, 42, 100, 22});
}

FruitOrderSumPriceCell::FruitOrderSumPriceCell() {
    selectionStyle = TableViewCellSelectionStyle::None;
    sumLabel = addLabel(*contentView(), "sumLabel", 14);
    sumpriceLabel = addLabel(*contentView(), "sumpriceLabel", 14);
    sumpriceLabel->textColor = CustomColors::customRedColor();
    sumpriceLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void FruitOrderSumPriceCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    sumLabel->setFrame({15, 0, 150, height()});
    sumpriceLabel->setFrame({width() - 160, 0, 150, height()});
}

FruitSecondCell::FruitSecondCell() {
    selectionStyle = TableViewCellSelectionStyle::None;
    // The two titles get empty outlet names and fixed texts; only the value labels are public.
    goodsTitle_ = addLabel(*contentView(), "", 14);
    goodsTitle_->text = "商品金额";
    freightTitle_ = addLabel(*contentView(), "", 14);
    freightTitle_->text = "运费";
    sumpriceLabel = addLabel(*contentView(), "sumpriceLabel", 14);
    sumpriceLabel->textAlignment = kit::ui::TextAlignment::Right;
    FreightLabel = addLabel(*contentView(), "FreightLabel", 14);
    FreightLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void FruitSecondCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = width();
    // Two 25-point lines at y 5 and y 34, which together fit the 64-point row the order screen
    // gives this cell.
    goodsTitle_->setFrame({15, 5, 120, 25});
    freightTitle_->setFrame({15, 34, 120, 25});
    sumpriceLabel->setFrame({w - 160, 5, 150, 25});
    FreightLabel->setFrame({w - 160, 34, 150, 25});
}

FruitConfirmCell::FruitConfirmCell() {
    selectionStyle = TableViewCellSelectionStyle::None;
    payLabel = addLabel(*contentView(), "payLabel", 15);
    payLabel->textColor = CustomColors::customRedColor();
    payBtn = addOutlet<kit::ui::Button>(*contentView(), "payBtn", {});
    // No action is set here; the order screen's cell factory attaches one that calls
    // paywithcommdity.
    payBtn->setTitle("提交订单");
    payBtn->backgroundColor = CustomColors::customRedColor();
}

void FruitConfirmCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    payLabel->setFrame({15, 0, width() - 140, height()});
    // The button takes the right 120 points, and the label takes the rest less a 20-point gap.
    payBtn->setFrame({width() - 120, 0, 120, height()});
}
