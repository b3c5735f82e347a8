/*
 * Builds the two menu row types in code: a 24-point icon with a title, and a wide inviter line
 * with no selection highlight.
 */
#include "centre/UserListCells.h"

#include "common/Outlets.h"

UserListCell::UserListCell() {
    imageIV = addOutlet<kit::ui::ImageView>(*contentView(), "imageIV", {15, 10, 24, 24});
    nameLabel = addOutlet<kit::ui::Label>(*contentView(), "nameLabel", {52, 0, 260, 44});
    nameLabel->fontSize = 15;
}

RefereesCell::RefereesCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    refereesLabel = addOutlet<kit::ui::Label>(*contentView(), "refereesLabel", {15, 0, 345, 44});
    refereesLabel->fontSize = 15;
}
