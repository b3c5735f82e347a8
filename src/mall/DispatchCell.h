#pragma once
// One delivery method in the chooser: its selection mark and its name.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class DispatchCell : public kit::ui::TableViewCell {
public:
    DispatchCell();
    std::shared_ptr<kit::ui::Button> selBtn;  // selected: the method the person chose
    std::shared_ptr<kit::ui::Label> nameLabel;
    void layoutSubviews() override;
};
