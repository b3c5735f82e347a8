#pragma once
// The tab bar of the area picker: one tab (a button) per level, laid out left to right, the first
// 20 points from the left and each next 20 points right of the one before.
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

#include <memory>
#include <vector>

class AddressView : public kit::ui::View {
public:
    using View::View;

    // The subviews that are buttons, in subview order (rebuilt, stored and returned on each call).
    const std::vector<std::shared_ptr<kit::ui::Button>>& btnArray();

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<kit::ui::Button>> btnArray_;
};
