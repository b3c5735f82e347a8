#pragma once
// A row of the area picker: the place's name, orange with a check mark when it is the chosen row
// of its level, black without one otherwise.
#include "order/AddressItem.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class AddressTableViewCell : public kit::ui::TableViewCell {
public:
    // The image of the check mark.
    static constexpr const char* kSelectFlagImage = "address_selected";

    AddressTableViewCell();

    std::weak_ptr<kit::ui::Label> addressLabel;
    std::weak_ptr<kit::ui::ImageView> selectFlag;

    const std::shared_ptr<AddressItem>& item() const { return item_; }
    // Stores the item and shows it.
    void setItem(std::shared_ptr<AddressItem> item);

    void layoutSubviews() override;

private:
    std::shared_ptr<AddressItem> item_;
};
