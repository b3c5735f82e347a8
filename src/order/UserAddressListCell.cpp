#include "order/UserAddressListCell.h"

#include "common/Outlets.h"

using namespace kit::ui;

UserAddressListCell::UserAddressListCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    auto name = addOutlet<Label>(*contentView(), "nameLabel", {});
    name->fontSize = 15;
    nameLabel = name;
    auto street = addOutlet<Label>(*contentView(), "datiladdressLabel", {});
    street->fontSize = 13;
    street->textColor = Color::gray();
    datiladdressLabel = street;
    auto mark = addOutlet<Button>(*contentView(), "defaultaddressBtn", {});
    mark->setTitle("默认");
    mark->setTitleColor(Color::gray());
    mark->setTitleColor(Color::orange(), ControlState::Selected);
    mark->setImage("Selected", ControlState::Selected);
    mark->titleFontSize = 13;
    defaultaddressBtn = mark;
    auto edit = addOutlet<Button>(*contentView(), "editBtn", {});
    edit->setTitle("编辑");
    edit->setTitleColor(Color::gray());
    edit->titleFontSize = 13;
    editBtn = edit;
    awakeFromNib();
}

void UserAddressListCell::awakeFromNib() {
    if (auto mark = defaultaddressBtn.lock()) mark->setImage("Unselected", ControlState::Normal);
}

void UserAddressListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = width();
    if (auto label = nameLabel.lock()) label->setFrame({15, 6, w - 140, 22});
    if (auto label = datiladdressLabel.lock()) label->setFrame({15, 30, w - 140, 20});
    if (auto mark = defaultaddressBtn.lock()) mark->setFrame({w - 120, 12, 60, 30});
    if (auto edit = editBtn.lock()) edit->setFrame({w - 55, 12, 45, 30});
}
