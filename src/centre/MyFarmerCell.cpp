/*
 * Turns one team answer row into a MyFarmerModel and shows it in a cell laid out in code. fromJson
 * copies five members across by name, and setModel keeps the record and writes each label from it.
 */
#include "centre/MyFarmerCell.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"

using kit::textOf;

MyFarmerModel MyFarmerModel::fromJson(const kit::Json& row) {
    MyFarmerModel m;
    kit::copyMembers(m, row,
                     {{&MyFarmerModel::image, "avatar"}, {&MyFarmerModel::name, "nickname"},
                      {&MyFarmerModel::time, "agenttime"}, {&MyFarmerModel::commission_total, "commission_total"},
                      {&MyFarmerModel::agentcount, "agentcount"}});
    return m;
}

MyFarmerCell::MyFarmerCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::Default;
    auto& content = *contentView();
    userIV = addOutlet<kit::ui::ImageView>(content, "userIV", {10, 13, 60, 60});
    // The radius is half the 60-point side, so the avatar shows as a circle.
    userIV->layer.cornerRadius = 30;
    userIV->layer.masksToBounds = true;
    nameLabel = addOutlet<kit::ui::Label>(content, "nameLabel", {80, 13, 160, 22});
    nameLabel->fontSize = 15;
    timeLabel = addOutlet<kit::ui::Label>(content, "timeLabel", {80, 45, 160, 20});
    timeLabel->fontSize = 13;
    timeLabel->textColor = CustomColors::customGrayColor();
    earningsBtn = addOutlet<kit::ui::Button>(content, "earningsBtn", {250, 10, 115, 30});
    // The button takes no touches, so a tap on its area, which it shares with earningLabel, gets
    // no reaction from it.
    earningsBtn->userInteractionEnabled = false;
    earningLabel = addOutlet<kit::ui::Label>(content, "earningLabel", {250, 13, 115, 22});
    earningLabel->fontSize = 15;
    earningLabel->textColor = CustomColors::customRedColor();
    earningLabel->textAlignment = kit::ui::TextAlignment::Right;
    memberLabel = addOutlet<kit::ui::Label>(content, "memberLabel", {250, 45, 115, 20});
    memberLabel->fontSize = 13;
    memberLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void MyFarmerCell::setModel(const MyFarmerModel& record) {
    model = record;
    userIV->setImageWithURL(textOf(record.image), "placeholder");
    nameLabel->text = textOf(record.name);
    timeLabel->text = textOf(record.time);
    // With commission_total "3.50" and agentcount "4", the right column reads "+3.50元" over
    // "4个成员".
    earningLabel->text = "+" + textOf(record.commission_total) + "元";
    memberLabel->text = textOf(record.agentcount) + "个成员";
}
