/*
 * Builds the tree panel's seven labels in equal rows and fills them from a tree record. It also
 * runs a once-a-second countdown on the main run loop. The countdown ends through stopCountdown,
 * which the destructor and a passed or unreadable due time both call.
 */
#include "farm/TreeInformationView.h"

#include "farm/Countdown.h"

TreeInformationView::TreeInformationView(const kit::ui::Rect& frame) : View(frame) {
    using kit::ui::Label;
    // Each label gets a seventh of the height, stacked in list order. A 140-point panel gives
    // 20-point rows, with timeLabel at y 120.
    const double rowHeight = frame.size.height / 7;
    int row = 0;
    for (auto* label : {&maintenanceLabel, &growdLabel, &statusLabel, &tatolLabel, &dogLabel, &foodLabel, &timeLabel}) {
        *label = std::make_shared<Label>(kit::ui::Rect{8, rowHeight * row++, frame.size.width - 16, rowHeight});
        (*label)->fontSize = 13;
        (*label)->textColor = kit::ui::Color::white();
        addSubview(*label);
    }
    maintenanceLabel->outletName = "maintenanceLabel";
    growdLabel->outletName = "growdLabel";
    statusLabel->outletName = "statusLabel";
    tatolLabel->outletName = "tatolLabel";
    dogLabel->outletName = "dogLabel";
    foodLabel->outletName = "foodLabel";
    timeLabel->outletName = "timeLabel";
    timeLabel->text = "距下次养护还有:";
    backgroundColor = kit::ui::Color::rgb255(0, 0, 0, 0.4);
    layer.cornerRadius = 5;
}

TreeInformationView::~TreeInformationView() { stopCountdown(); }

void TreeInformationView::setModel(std::shared_ptr<const MyTreeDetailModel> tree) {
    model = std::move(tree);
    const MyTreeDetailModel& m = *model;
    maintenanceLabel->text = "已养护:" + kit::textOf(m.seednum) + "次";
    growdLabel->text = "已生长:" + kit::textOf(m.seedday) + "天";
    statusLabel->text = "当前状态:" + kit::textOf(m.grownname);
    tatolLabel->text = "认耕果树:" + kit::textOf(m.seed_total) + "棵";
    // A total that is not a scalar shows 0 dog food.
    dogLabel->text = kit::isScalar(m.total) ? "剩余狗粮:" + kit::textOf(m.total) + "个" : "剩余狗粮:0个";
    foodLabel->text = "预计收获果实:" + kit::textOf(m.seedmoney3) + "~" + kit::textOf(m.seedmoney4) + "个";
    startCountdown();
}

void TreeInformationView::startCountdown() {
    // No record or a timer already running returns early, so two calls start only one timer.
    if (!model || mytimer) return;
    if (kit::equalsLiteral(model->seednum, "0")) {
        timeLabel->text = kCareDueText;
        return;
    }
    std::weak_ptr<TreeInformationView> weak = kit::ui::weakFrom(this);
    // The timer's block holds the view weakly, so a tick after the panel is freed does nothing.
    mytimer = kit::RunLoop::main().addTimer(1.0, true, [weak](kit::Timer&) {
        if (auto self = weak.lock()) self->timerFireMethod();
    });
}

void TreeInformationView::stopCountdown() {
    // Invalidating before dropping the pointer stops further ticks, and the reset lets
    // startCountdown create a new timer.
    if (mytimer) mytimer->invalidate();
    mytimer.reset();
}

void TreeInformationView::timerFireMethod() {
    const MyTreeDetailModel& m = *model;
    // The due time joins the year, month and day fields with "-", then a space and the time field,
    // and counts the seconds until it.
    const auto left = countdown::secondsUntil(kit::textOf(m.times_y) + "-" + kit::textOf(m.times_m) + "-" +
                                              kit::textOf(m.times_d) + " " + kit::textOf(m.times_his));
    // A next-care time that has passed, or that does not form a date, counts as due.
    if (!left || *left < 0) {
        timeLabel->text = kCareDueText;
        stopCountdown();
        return;
    }
    // Shown only while time is left; a passed time has already stopped the timer above.
    timeLabel->text = "距下次养护还有: " + countdown::hoursMinutesSeconds(*left);
}
