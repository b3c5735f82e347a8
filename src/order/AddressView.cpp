/*
 * Lays the tabs out left to right by rebuilding the button list from the subviews, each left edge
 * taken from the previous button's right edge.
 */
#include "order/AddressView.h"

const std::vector<std::shared_ptr<kit::ui::Button>>& AddressView::btnArray() {
    btnArray_.clear();
    for (const auto& view : subviews()) {
        if (auto button = std::dynamic_pointer_cast<kit::ui::Button>(view)) btnArray_.push_back(button);
    }
    return btnArray_;
}

void AddressView::layoutSubviews() {
    View::layoutSubviews();
    double left = 20;
    for (const auto& button : btnArray()) {
        button->setLeft(left);
        // A first tab 50 wide ends at 70, so the next one starts at 90.
        left = button->right() + 20;
    }
}
