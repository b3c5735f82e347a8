#pragma once
// One row of my orders: the order number and status text, the first goods (image, title, "￥"
// price, "☓" quantity), the order's amount, and three action buttons, which MyorderModel::buttons()
// titles, shows and gives their actions. A button's tap goes to the list that shows the row
// (`delegate`), with the row's record.
#include "order/MyorderModel.h"

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <array>
#include <functional>
#include <memory>

class MyOrderTableviewCell;

class MyOrderRowDelegate {
public:
    virtual ~MyOrderRowDelegate() = default;
    // A tap on one of the row's buttons.
    virtual void rowButtonTapped(MyOrderTableviewCell& cell, kit::ui::Button& button, OrderAction action) = 0;
};

class MyOrderTableviewCell : public kit::ui::TableViewCell {
public:
    MyOrderTableviewCell();

    std::shared_ptr<kit::ui::Label> ordersnLabel, statusstrLabel, titleLabel, priceLabel, totalLabel, sumpriceLabel;
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Button> iscommentBtn;  // always shown
    std::shared_ptr<kit::ui::Button> checkemsBtn;   // hidden unless a rule shows it
    std::shared_ptr<kit::ui::Button> refundBtn;     // hidden unless a rule shows it
    MyorderModel model;
    std::weak_ptr<MyOrderRowDelegate> delegate;

    // The buttons' look: a black border, rounded; the second and third hidden, none with an action.
    void awakeFromNib();
    // Shows `record` and gives the buttons their titles and actions.
    void setModel(const MyorderModel& record);
    // Switches off the buttons whose action `running` names (their request is under way).
    void switchButtons(const std::function<bool(OrderAction)>& running);
    // What each button (iscommentBtn, checkemsBtn, refundBtn) does now.
    const std::array<OrderAction, 3>& actions() const { return actions_; }

private:
    std::array<OrderAction, 3> actions_{};
};
