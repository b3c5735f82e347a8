/*
 * Builds the row's label and check mark once in the constructor and keeps only weak pointers to
 * them, so setItem and layoutSubviews look each one up and skip it when it is gone. setItem takes
 * the colour and the mark from the item's isSelected.
 */
#include "order/AddressTableViewCell.h"

#include "common/Outlets.h"

using namespace kit::ui;

AddressTableViewCell::AddressTableViewCell() : TableViewCell(TableViewCellStyle::Default, "AddressTableViewCell") {
    auto label = addOutlet<Label>(*contentView(), "addressLabel", {});
    label->fontSize = 14;
    addressLabel = label;
    auto flag = addOutlet<ImageView>(*contentView(), "selectFlag", {});
    flag->hidden = true;
    selectFlag = flag;
}

void AddressTableViewCell::setItem(std::shared_ptr<AddressItem> item) {
    item_ = std::move(item);
    // A null item counts as not chosen: the label empties, turns black and the mark hides.
    const bool chosen = item_ && item_->isSelected;
    if (auto label = addressLabel.lock()) {
        label->text = item_ ? item_->name : std::string();
        label->textColor = chosen ? Color::orange() : Color::black();
    }
    if (auto flag = selectFlag.lock()) {
        flag->image = Image::named(kSelectFlagImage);
        flag->hidden = !chosen;
    }
}

void AddressTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (auto label = addressLabel.lock()) label->setFrame({20, 0, width() - 60, height()});
    // The 16-point mark sits 36 points from the right edge, centred vertically: a 44-point row
    // puts its top at 14.
    if (auto flag = selectFlag.lock()) flag->setFrame({width() - 36, (height() - 16) / 2, 16, 16});
}
