/*
 * Builds one delivery-method row: a selection mark and a name label, placed by hand in
 * layoutSubviews.
 */
#include "mall/DispatchCell.h"

#include "common/Outlets.h"

DispatchCell::DispatchCell() : TableViewCell(kit::ui::TableViewCellStyle::Default, "ListCell") {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    selBtn = addOutlet<kit::ui::Button>(*contentView(), "selBtn", {});
    selBtn->setImage("Unselected");
    selBtn->setImage("Selected", kit::ui::ControlState::Selected);
    selBtn->userInteractionEnabled = false;  // a tap on the mark is a tap on the row
    nameLabel = addOutlet<kit::ui::Label>(*contentView(), "nameLabel", {});
    nameLabel->fontSize = 15;
}

void DispatchCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The 24-point mark is centred vertically; in the controller's 47-point row its top is (47 −
    // 24) / 2 = 11.5.
    selBtn->setFrame({15, (height() - 24) / 2, 24, 24});
    nameLabel->setFrame({50, 0, width() - 65, height()});
}
