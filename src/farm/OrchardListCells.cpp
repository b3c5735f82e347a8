/*
 * Builds the cells of the orchard lists in code and fills them from their row records. Each cell
 * lays out its views against a 375-point row width and has its record set through setModel. Cells
 * are reused, so each setModel rewrites every view it owns. The friends' tree cell also runs a
 * one-second countdown to the tree's ripening, restarted for each record and stopped on ripeness,
 * on reuse or when the cell goes.
 */
#include "farm/OrchardListCells.h"

#include "farm/Countdown.h"

#include "common/CustomColors.h"

using kit::textOf;
using kit::ui::Button;
using kit::ui::ImageView;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// Adds a label named after its outlet to the cell's content view; the text is left for setModel.
std::shared_ptr<Label> addLabel(kit::ui::TableViewCell& cell, const char* outletName, const Rect& frame,
                                double fontSize = 14) {
    auto label = std::make_shared<Label>(frame);
    label->outletName = outletName;
    label->fontSize = fontSize;
    cell.contentView()->addSubview(label);
    return label;
}

std::shared_ptr<ImageView> addImage(kit::ui::TableViewCell& cell, const char* outletName, const Rect& frame) {
    auto image = std::make_shared<ImageView>(frame);
    image->outletName = outletName;
    cell.contentView()->addSubview(image);
    return image;
}

// A rounded action button (corner radius 5, clipped).
std::shared_ptr<Button> addButton(kit::ui::TableViewCell& cell, const char* outletName, const Rect& frame) {
    auto button = std::make_shared<Button>(frame);
    button->outletName = outletName;
    button->backgroundColor = CustomColors::customRedColor();
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    cell.contentView()->addSubview(button);
    return button;
}

// The right edge the frames are measured from: a full-width label starts at 120 and is kRight -
// 130 wide, which leaves 10 points on the right.
constexpr double kRight = 375;

}  // namespace

// --- my trees ---

MyTreeListCell::MyTreeListCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    fruitImage = addImage(*this, "fruitImage", {10, 10, 100, 100});
    nameLabel = addLabel(*this, "nameLabel", {120, 10, kRight - 130, 20}, 15);
    statusLabel = addLabel(*this, "statusLabel", {120, 34, 120, 20});
    statusLabel->textColor = CustomColors::customRedColor();
    sumTreeLabel = addLabel(*this, "sumTreeLabel", {120, 58, 120, 20});
    outputLabel = addLabel(*this, "outputLabel", {120, 82, 120, 20});
    allOutputLabel = addLabel(*this, "allOutputLabel", {120, 106, 120, 20});
    // Its title comes from the record's display in setModel; the list screen connects its taps.
    conserveBTN = addButton(*this, "conserveBTN", {kRight - 100, 80, 90, 30});
}

void MyTreeListCell::setModel(const MyTreeModel& record) {
    model = record;
    fruitImage->setImageWithURL(textOf(model.thumb), "placeholder");
    nameLabel->text = textOf(model.title);
    sumTreeLabel->text = textOf(model.total) + "棵";
    // Wide enough that no figure of the service overflows.
    const long long low = kit::intValue(model.seedmoney1);
    const long long high = kit::intValue(model.seedmoney2);
    const long long total = kit::intValue(model.total);
    // Example: seedmoney1 3, seedmoney2 5 and total 10 give "30% ~ 50%" and "30~50".
    outputLabel->text = std::to_string(low * 10) + "% ~ " + std::to_string(high * 10) + "%";
    allOutputLabel->text = std::to_string(low * total) + "~" + std::to_string(high * total);
    const auto display = model.display();
    // A record without a display leaves the status and the button title empty, rather than keeping
    // the former row's.
    statusLabel->text = display ? display->status : "";
    conserveBTN->setTitle(display ? display->buttonTitle : "");
}

// --- friends' trees ---

OtherFruitFoodCell::OtherFruitFoodCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    thumbIV = addImage(*this, "thumbIV", {10, 10, 100, 100});
    userinfoLabel = addLabel(*this, "userinfoLabel", {120, 10, kRight - 130, 20});
    titleLabel = addLabel(*this, "titleLabel", {120, 34, kRight - 130, 20});
    totalLabel = addLabel(*this, "totalLabel", {120, 58, kRight - 130, 20});
    timeLabel = addLabel(*this, "timeLabel", {120, 82, kRight - 130, 20}, 13);
    statusLabel = addLabel(*this, "statusLabel", {120, 106, 150, 20}, 13);
    pickBtn = addButton(*this, "pickBtn", {kRight - 90, 102, 80, 30});
    pickBtn->setTitle("去偷果");
}

// The timer holds the cell only weakly, so without this it would keep firing on the run loop after
// the cell is gone.
OtherFruitFoodCell::~OtherFruitFoodCell() { stopCountdown(); }

void OtherFruitFoodCell::setModel(const OtherFruitFoodModel& record) {
    model = record;
    userinfoLabel->text = "所属用户:" + textOf(model.userinfo);
    thumbIV->setImageWithURL(textOf(model.thumb), "placeholder");
    titleLabel->text = "果树名称:" + textOf(model.title);
    totalLabel->text = "总种植数:" + textOf(model.total) + "棵";
    // Until the first tick a reused cell shows no countdown rather than its former row's.
    timeLabel->text.clear();
    statusLabel->text.clear();
    // The former record's timer is stopped first, which leaves at most one timer per cell across
    // reuse.
    stopCountdown();
    // The closure holds the cell weakly so that the timer does not keep a reused or released cell
    // alive; it fires every second on the main run loop.
    mytimer = kit::RunLoop::main().addTimer(1.0, true, [weak = kit::ui::weakFrom(this)](kit::Timer&) {
        if (auto self = weak.lock()) self->timerFireMethod();
    });
}

void OtherFruitFoodCell::timerFireMethod() {
    const auto left = countdown::secondsUntil(countdown::localDateTime(kit::integerValue(model.acttime)));
    // With no date to count to, or a moment already passed, the cell shows the zero countdown and
    // "已成熟" and stops ticking; the labels stay so until the next setModel.
    if (!left || *left <= 0) {
        timeLabel->text = "距成熟还有: 00小时00分00秒";
        statusLabel->text = "当前状态:已成熟";
        stopCountdown();
        return;
    }
    // Each tick works out the time left from `acttime` again, so a late tick does not leave the
    // display behind.
    timeLabel->text = "距成熟还有: " + countdown::hoursMinutesSeconds(*left);
    statusLabel->text = "当前状态:即将成熟";
}

void OtherFruitFoodCell::stopCountdown() {
    // Does nothing when no timer runs, so setModel and the destructor can call it every time.
    if (mytimer) mytimer->invalidate();
    mytimer.reset();
}

// --- my fruit ---

MyFruitFoodCell::MyFruitFoodCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    ordersnLabel = addLabel(*this, "ordersnLabel", {10, 5, kRight - 20, 20}, 13);
    thumbIV = addImage(*this, "thumbIV", {10, 30, 100, 100});
    titleLabel = addLabel(*this, "titleLabel", {120, 30, kRight - 130, 20}, 15);
    priceLabel = addLabel(*this, "priceLabel", {120, 54, kRight - 130, 20});
    seedmoney1 = addLabel(*this, "seedmoney1", {120, 78, 150, 20});
    seedmoney2 = addLabel(*this, "seedmoney2", {120, 102, 150, 20});
    tradingBtn = addButton(*this, "tradingBtn", {kRight - 90, 100, 80, 30});
    tradingBtn->setTitle("交易");
}

void MyFruitFoodCell::setModel(const FruitFoodModel& record) {
    model = record;
    ordersnLabel->text = "订单号:" + textOf(model.ordersn);
    thumbIV->setImageWithURL(textOf(model.thumb), "placeholder");
    titleLabel->text = textOf(model.title);
    priceLabel->text = "销售单价:" + textOf(model.goodsprice);
    seedmoney1->text = "收获总量:" + textOf(model.seedmoney1);
    seedmoney2->text = "当前剩余:" + textOf(model.seedmoney2);
    // The trade button is hidden exactly when seedmoney2's integer value is 0.
    tradingBtn->hidden = kit::intValue(model.seedmoney2) == 0;
}

// --- my adoption orders ---

UsertillageOrderCell::UsertillageOrderCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    ordersnLabel = addLabel(*this, "ordersnLabel", {10, 5, 240, 20}, 13);
    statusstrLabel = addLabel(*this, "statusstrLabel", {kRight - 110, 5, 100, 20}, 13);
    statusstrLabel->textAlignment = kit::ui::TextAlignment::Right;
    statusstrLabel->textColor = CustomColors::customRedColor();
    thumbIV = addImage(*this, "thumbIV", {10, 30, 100, 100});
    titleLabel = addLabel(*this, "titleLabel", {120, 30, kRight - 130, 20}, 15);
    priceLabel = addLabel(*this, "priceLabel", {120, 54, 150, 20});
    totalLabel = addLabel(*this, "totalLabel", {120, 78, 150, 20});
    sumpriceLabel = addLabel(*this, "sumpriceLabel", {10, 140, 240, 20});
    // Unlike the red action buttons, the comment button has a black outline and a black title, so
    // it is built here rather than by addButton.
    iscommentBtn = std::make_shared<Button>(Rect{kRight - 90, 145, 80, 30});
    iscommentBtn->outletName = "iscommentBtn";
    iscommentBtn->setTitleColor(kit::ui::Color::black());
    iscommentBtn->layer.borderColor = kit::ui::Color::black();
    iscommentBtn->layer.borderWidth = 1;
    iscommentBtn->layer.cornerRadius = 3;
    iscommentBtn->layer.masksToBounds = true;
    contentView()->addSubview(iscommentBtn);
}

void UsertillageOrderCell::setModel(const UsertillageorderModel& record) {
    model = record;
    ordersnLabel->text = textOf(model.ordersn);
    statusstrLabel->text = textOf(model.statusstr);
    thumbIV->setImageWithURL(textOf(model.thumb), "placeholder");
    titleLabel->text = textOf(model.title);
    priceLabel->text = textOf(model.price);
    totalLabel->text = textOf(model.total);
    sumpriceLabel->text = textOf(model.sumprice);
    // Only an `iscomment` of exactly "0" offers a first comment; any other value offers "追加评论".
    iscommentBtn->setTitle(kit::equalsLiteral(model.iscomment, "0") ? "评论" : "追加评论");
}
