/*
 * Builds the coin deduction row in code: the constructor makes the two labels and the switch,
 * names them as outlets and adds them to the content view; layoutSubviews places them from the
 * cell's current size.
 */
#include "common/DeductionCell.h"

DeductionCell::DeductionCell(std::string reuseIdentifier)
    : TableViewCell(kit::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      nameLabel(std::make_shared<kit::ui::Label>()),
      moneyLabel(std::make_shared<kit::ui::Label>()),
      deductionSwitch(std::make_shared<kit::ui::Switch>()) {
    nameLabel->outletName = "nameLabel";
    nameLabel->fontSize = 14;
    moneyLabel->outletName = "moneyLabel";
    moneyLabel->fontSize = 14;
    moneyLabel->textAlignment = kit::ui::TextAlignment::Right;
    deductionSwitch->outletName = "deductionSwitch";
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(moneyLabel);
    contentView()->addSubview(deductionSwitch);
}

void DeductionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = width();
    const double h = height();
    nameLabel->setFrame({15, 0, w - 210, h});
    // On a 375-wide cell the name spans 15 to 180, the amount 185 to 295 (right-aligned) and the
    // switch 309 to 360, centred for any height.
    moneyLabel->setFrame({w - 190, 0, 110, h});
    deductionSwitch->setFrame({w - 66, (h - 31) / 2, 51, 31});
}
