#pragma once
// The panel at the foot of the tree page: cares done, days grown, growth stage, trees on the order,
// dog food left, expected harvest and a live countdown to the next care.
//
// The countdown ticks every second on the main run loop and stops once the next-care time has
// passed. The hour figure counts every hour left, whole days included (1 day 2 hours shows 26), so
// a tree a day or more away never looks due. The tree page stops the countdown when it disappears
// and starts it again when it reappears.
#include "farm/MyTreeDetailModel.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>

class TreeInformationView : public kit::ui::View {
public:
    // The text shown when no care is counted yet or the next care is due.
    static constexpr const char* kCareDueText = "距下次养护还有: 24小时00分00秒";

    explicit TreeInformationView(const kit::ui::Rect& frame);
    ~TreeInformationView() override;

    std::shared_ptr<kit::ui::Label> maintenanceLabel;  // cares done
    std::shared_ptr<kit::ui::Label> growdLabel;        // days grown
    std::shared_ptr<kit::ui::Label> statusLabel;       // growth stage
    std::shared_ptr<kit::ui::Label> tatolLabel;        // trees on the order
    std::shared_ptr<kit::ui::Label> foodLabel;         // expected harvest
    std::shared_ptr<kit::ui::Label> dogLabel;          // dog food left
    std::shared_ptr<kit::ui::Label> timeLabel;         // countdown to the next care
    std::shared_ptr<const MyTreeDetailModel> model;
    std::shared_ptr<kit::Timer> mytimer;               // while the countdown runs

    // Keeps the record, fills the labels and starts the countdown.
    void setModel(std::shared_ptr<const MyTreeDetailModel> tree);
    // With no care counted ("0") shows kCareDueText and runs nothing; otherwise starts the 1-second
    // countdown unless it runs already (the label keeps its text until the first tick).
    void startCountdown();
    void stopCountdown();
    // One tick of the countdown.
    void timerFireMethod();
};
