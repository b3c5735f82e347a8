/*
 * Builds one shop cart row inside a white card and passes the minus and plus taps on to the
 * delegate. setGoodsModel copies the row's fields into the labels and the selection mark. A button
 * reaches the delegate only when the cell holds a row, that row is selected and the delegate is
 * still alive.
 */
#include "mall/MyCustomCell.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "kit/ui/Window.h"

using kit::ui::Label;

// Every cell is made with the reuse identifier "indentify", which is the one the cart table
// registers and dequeues.
MyCustomCell::MyCustomCell() : TableViewCell(kit::ui::TableViewCellStyle::Default, "indentify") {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    const double w = kit::ui::mainScreenBounds().size.width;
    // The card is inset 5 points on each side and is 95 points high, inside a row the cart table
    // makes 120 points high.
    auto card = std::make_shared<kit::ui::View>(kit::ui::Rect{5, 5, w - 10, 95});
    card->backgroundColor = kit::ui::Color::white();
    contentView()->addSubview(card);

    goodsImgV = addOutlet<kit::ui::ImageView>(*card, "goodsImgV", {5, 10, 80, 80});
    goodsImgV->backgroundColor = CustomColors::customGreenColor();
    goodsTitleLab = addOutlet<Label>(*card, "goodsTitleLab", {90, 5, 200, 30});
    priceTitleLab = addOutlet<Label>(*card, "priceTitleLab", {90, 35, 70, 30});
    priceTitleLab->text = "促销价:";
    priceLab = addOutlet<Label>(*card, "priceLab", {160, 35, 100, 30});
    priceLab->textColor = CustomColors::customRedColor();
    goodsNumLab = addOutlet<Label>(*card, "goodsNumLab", {90, 65, 90, 30});
    goodsNumLab->text = "购买数量：";
    deleteBtn = addOutlet<kit::ui::Button>(*card, "deleteBtn", {180, 65, 30, 30});
    deleteBtn->setImage("product_detail_sub_no");
    // The tag is what the delegate receives as the flag, so it is what tells minus from plus.
    deleteBtn->tag = kMinus;
    deleteBtn->addTarget([this](kit::ui::Control& sender) { deleteBtnAction(static_cast<kit::ui::Button&>(sender)); });
    numCountLab = addOutlet<Label>(*card, "numCountLab", {210, 65, 50, 30});
    numCountLab->textAlignment = kit::ui::TextAlignment::Center;
    addBtn = addOutlet<kit::ui::Button>(*card, "addBtn", {260, 65, 30, 30});
    addBtn->setImage("product_detail_add_normal");
    addBtn->tag = kPlus;
    addBtn->addTarget([this](kit::ui::Control& sender) { addBtnAction(static_cast<kit::ui::Button&>(sender)); });
    isSelectImg = addOutlet<kit::ui::ImageView>(*card, "isSelectImg", {w - 50, 10, 30, 30});
}

void MyCustomCell::setGoodsModel(std::shared_ptr<GoodsInfoModel> model) {
    goodsModel = std::move(model);
    // A null model leaves the previous row's texts and mark on show, and the cell then ignores its
    // buttons.
    if (!goodsModel) return;
    goodsImgV->setImageWithURL(goodsModel->imageName, "placeholder");
    goodsTitleLab->text = goodsModel->goodsTitle;
    priceLab->text = goodsModel->goodsPrice;
    numCountLab->text = std::to_string(goodsModel->goodsNum);
    selectState = goodsModel->selectState;
    isSelectImg->image = kit::ui::Image::named(selectState ? "Selected" : "Unselected");
}

void MyCustomCell::deleteBtnAction(kit::ui::Button& sender) {
    if (!goodsModel || !goodsModel->selectState) return;
    if (auto d = delegate.lock()) d->btnClick(*this, sender.tag);
}

void MyCustomCell::addBtnAction(kit::ui::Button& sender) {
    if (!goodsModel || !goodsModel->selectState) return;
    if (auto d = delegate.lock()) d->btnClick(*this, sender.tag);
}
