#pragma once
// One coin deduction of an order confirmation: the coin's line, the amount and a switch that says
// whether the coin is used. The confirmation screens fill the labels and handle the switch.
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

class DeductionCell : public kit::ui::TableViewCell {
public:
    explicit DeductionCell(std::string reuseIdentifier = {});

    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Switch> deductionSwitch;

    void layoutSubviews() override;
};
