/*
 * Builds the order confirmation rows from named outlets laid out at fixed frames. The goods row
 * shows the record's picture, name and price, plus the limits reminder for seedlings. The
 * quantity, total and amount labels are left empty here and filled by the order page.
 */
#include "farm/TillageOrderCells.h"

#include "common/Outlets.h"
#include "common/CustomColors.h"

using kit::ui::Label;

namespace {

// Creates a named label outlet in `parent` with the given font size.
std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, {});
    label->fontSize = fontSize;
    return label;
}

// The first picture of the goods, or the placeholder when there is none.
void showThumb(kit::ui::ImageView& view, const std::vector<std::string>& thumbs) {
    // Uses only the first address; with none, an empty address leaves the placeholder.
    view.setImageWithURL(thumbs.empty() ? std::string() : thumbs.front(), "placeholder");
}

}  // namespace

OrderCell::OrderCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    orderImage = addOutlet<kit::ui::ImageView>(*contentView(), "orderImage", {});
    orderName = addLabel(*contentView(), "orderName", 15);
    priceLabel = addLabel(*contentView(), "priceLabel", 14);
    // numberLabel, sumNumberLabel and sumpriceLabel get their text from the order page, not from
    // the setters below.
    numberLabel = addLabel(*contentView(), "numberLabel", 14);
    sumNumberLabel = addLabel(*contentView(), "sumNumberLabel", 14);
    sumpriceLabel = addLabel(*contentView(), "sumpriceLabel", 14);
    sumpriceLabel->textColor = CustomColors::customRedColor();
    remindLabel = addLabel(*contentView(), "remindLabel", 12);
    remindLabel->numberOfLines = 0;
    remindLabel->textColor = kit::ui::Color::gray();
}

void OrderCell::setModel(std::shared_ptr<TillageCommodityDetailModel> record) {
    model = std::move(record);
    showThumb(*orderImage, model->thumbImages);
    orderName->text = kit::textOf(model->title);
    priceLabel->text = kit::textOf(model->marketprice);
    // The reminder shows maxbuy and rgmax as the service sent them.
    remindLabel->text = "温馨提醒：每次认耕不能超出" + kit::textOf(model->maxbuy) + "棵，每人总认耕数不能超出" +
                        kit::textOf(model->rgmax) + "棵，增减速数量大时请先选择合适的数量再点击十倍数累加";
}

void OrderCell::setDogmodel(std::shared_ptr<TillageDogModel> record) {
    dogmodel = std::move(record);
    showThumb(*orderImage, dogmodel->thumbImages);
    orderName->text = kit::textOf(dogmodel->title);
    priceLabel->text = kit::textOf(dogmodel->marketprice);
}

void OrderCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = width();
    orderImage->setFrame({10, 10, 90, 90});
    orderName->setFrame({110, 10, w - 120, 22});
    priceLabel->setFrame({110, 40, 120, 20});
    numberLabel->setFrame({w - 90, 40, 80, 20});
    sumNumberLabel->setFrame({110, 110, 120, 20});
    sumpriceLabel->setFrame({w - 130, 110, 120, 20});
    // The frames reach y = 195 (140 + 55), inside the 205-high row the order page gives this cell.
    // numberLabel and sumpriceLabel are pinned to the right edge through w.
    remindLabel->setFrame({10, 140, w - 20, 55});
}

OrderPriceCell::OrderPriceCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    textLabel()->text = "商品金额";
    sumpriceLabel = addLabel(*contentView(), "sumpriceLabel", 15);
    sumpriceLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void OrderPriceCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A 150-wide, right-aligned amount that ends 10 points before the right edge and fills the
    // row's height.
    sumpriceLabel->setFrame({width() - 160, 0, 150, height()});
}

OrderConfirmCell::OrderConfirmCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    payLabel = addLabel(*contentView(), "payLabel", 15);
    payLabel->textColor = CustomColors::customRedColor();
    payBtn = addOutlet<kit::ui::Button>(*contentView(), "payBtn", {});
    payBtn->setTitle("提交订单");
    payBtn->backgroundColor = CustomColors::customRedColor();
}

void OrderConfirmCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The label starts 15 points in and ends at w − 125, leaving a 5-point gap before the 120-wide
    // button at the right edge.
    payLabel->setFrame({15, 0, width() - 140, height()});
    payBtn->setFrame({width() - 120, 0, 120, height()});
}
