/*
 * Builds the three wallet record rows in code and fills them from their records. Each constructor
 * places its labels through addLabel, which names the outlet, sets the font size and adds the
 * label to the content view. setModel keeps a copy of the record and rewrites every label from it,
 * turning the raw JSON into text with textOf or, for the withdrawal status and type, into fixed
 * words.
 */
#include "centre/WalletRecordCells.h"

#include "common/CustomColors.h"
#include "service/Settings.h"

using kit::textOf;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// fontSize defaults to 14, but every call here passes its own size.
std::shared_ptr<Label> addLabel(kit::ui::TableViewCell& cell, const char* outletName, const Rect& frame,
                                double fontSize = 14) {
    auto label = std::make_shared<Label>(frame);
    label->outletName = outletName;
    label->fontSize = fontSize;
    cell.contentView()->addSubview(label);
    return label;
}

// Right-column positions come from this fixed width, so kWidth - 130 puts the amount and status
// labels at x 245, 120 wide, ending 10 points before 375 whatever the real screen width.
constexpr double kWidth = 375;

}  // namespace

// --- withdrawal records ---

WithrecordCell::WithrecordCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    imageIV = std::make_shared<kit::ui::ImageView>(Rect{10, 10, 49, 49});
    imageIV->outletName = "imageIV";
    contentView()->addSubview(imageIV);
    typeLabel = addLabel(*this, "typeLabel", {70, 8, 120, 24}, 15);
    timeLabel = addLabel(*this, "timeLabel", {70, 38, 170, 22}, 13);
    timeLabel->textColor = kit::ui::Color::gray();
    moneyLabel = addLabel(*this, "moneyLabel", {kWidth - 130, 8, 120, 24}, 15);
    moneyLabel->textAlignment = kit::ui::TextAlignment::Right;
    statusLabel = addLabel(*this, "statusLabel", {kWidth - 130, 38, 120, 22}, 13);
    statusLabel->textAlignment = kit::ui::TextAlignment::Right;
    statusLabel->textColor = CustomColors::customRedColor();
}

// Any value matching none of the literals gives an empty string, so a reused row's label is
// cleared rather than left with the previous status.
const char* WithrecordCell::statusWords(const kit::Json& status) {
    if (kit::equalsLiteral(status, "1")) return "提现成功";
    if (kit::equalsLiteral(status, "0")) return "提现审核中";
    if (kit::equalsLiteral(status, "-1")) return "提现被拒绝";
    return "";
}

const char* WithrecordCell::typeWords(const kit::Json& type) {
    if (kit::equalsLiteral(type, "1")) return "审核状态";
    if (kit::equalsLiteral(type, "0")) return "充值状态";
    return "";
}

void WithrecordCell::setModel(const RecordModel& record) {
    model = record;
    // The address does not depend on the record; it is set again on each fill, with the
    // placeholder shown until the image loads.
    imageIV->setImageWithURL(Settings::current().ServiceBaseAddress + kImagePath, "placeholder");
    timeLabel->text = textOf(model.createtime);
    moneyLabel->text = textOf(model.money);
    statusLabel->text = statusWords(model.status);
    typeLabel->text = typeWords(model.type);
}

// --- commission ---

MyCommissionCell::MyCommissionCell() {
    orderidLabel = addLabel(*this, "orderidLabel", {10, 6, 230, 24}, 15);
    timeLabel = addLabel(*this, "timeLabel", {10, 32, 230, 22}, 13);
    timeLabel->textColor = kit::ui::Color::gray();
    moneyLabel = addLabel(*this, "moneyLabel", {kWidth - 130, 6, 120, 24}, 15);
    moneyLabel->textAlignment = kit::ui::TextAlignment::Right;
    moneyLabel->textColor = CustomColors::customRedColor();
    statusLabel = addLabel(*this, "statusLabel", {kWidth - 130, 32, 120, 22}, 13);
    statusLabel->textAlignment = kit::ui::TextAlignment::Right;
}

void MyCommissionCell::setModel(const MyCommissionModel& record) {
    model = record;
    orderidLabel->text = textOf(model.ordersn);
    timeLabel->text = textOf(model.createtime);
    // The plus sign is put before whatever text the commission gives, so a commission of 12.5
    // shows as +12.5.
    moneyLabel->text = "+" + textOf(model.commission);
    statusLabel->text = textOf(model.status);
}

// --- share bonus ---

SharebonusCell::SharebonusCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    // A fixed caption with an empty outlet name and no member pointer; only the content view keeps
    // it.
    addLabel(*this, "", {10, 8, 60, 24}, 15)->text = "股权:";
    numLabel = addLabel(*this, "numLabel", {70, 8, 160, 24}, 15);
    timeLabel = addLabel(*this, "timeLabel", {10, 44, 220, 22}, 13);
    timeLabel->textColor = kit::ui::Color::gray();
    moneyLabel = addLabel(*this, "moneyLabel", {kWidth - 130, 26, 120, 24}, 16);
    moneyLabel->textAlignment = kit::ui::TextAlignment::Right;
    moneyLabel->textColor = CustomColors::customRedColor();
}

void SharebonusCell::setModel(const SharebonusModel& record) {
    model = record;
    numLabel->text = textOf(model.gqnum);
    moneyLabel->text = textOf(model.money);
    timeLabel->text = textOf(model.time);
}
