#pragma once
// A member row of the referral team (86 high): avatar, nickname, time, "+<commission>元" and
// "<team size>个成员".
#include "centre/MyFarmerModels.h"

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class MyFarmerCell : public kit::ui::TableViewCell {
public:
    MyFarmerCell();

    std::shared_ptr<kit::ui::Button> earningsBtn;  // part of the layout; no action
    std::shared_ptr<kit::ui::ImageView> userIV;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> earningLabel;
    std::shared_ptr<kit::ui::Label> memberLabel;
    MyFarmerModel model;

    void setModel(const MyFarmerModel& record);
};
