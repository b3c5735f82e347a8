#pragma once
// A row of the delivery address list (55 high): "consignee  phone" over the street address, the
// default mark (a button whose selected state means "default", the image "Unselected" when it is
// not) and the edit button. The list fills the texts and the mark and gives both buttons their
// actions.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class UserAddressListCell : public kit::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ListCell";
    static constexpr double kHeight = 55;

    UserAddressListCell();

    std::weak_ptr<kit::ui::Label> nameLabel;          // "%@  %@": consignee and phone
    std::weak_ptr<kit::ui::Label> datiladdressLabel;  // the street address
    std::weak_ptr<kit::ui::Button> defaultaddressBtn;
    std::weak_ptr<kit::ui::Button> editBtn;

    // The interface file's part done in code: the mark's image for the normal state.
    void awakeFromNib();
    void layoutSubviews() override;
};
