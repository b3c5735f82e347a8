#pragma once
// The rows of the owner's-centre menu: a menu row (reuse identifier "cell") and the inviter row
// ("refereescell").
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class UserListCell : public kit::ui::TableViewCell {
public:
    UserListCell();
    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> nameLabel;
};

class RefereesCell : public kit::ui::TableViewCell {
public:
    RefereesCell();
    std::shared_ptr<kit::ui::Label> refereesLabel;
};
