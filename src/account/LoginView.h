#pragma once
// The welcome pager: four slogans that turn every 3 seconds, page dots, and a register and a
// log-in button. The turning stops while a finger drags the pager and when the view goes away
// (stopTimer(), and at the latest when the view is destroyed).
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Switch.h"

#include <memory>
#include <string>
#include <vector>

class LoginView : public kit::ui::View, public kit::ui::ScrollViewDelegate {
public:
    static constexpr double kTurnInterval = 3.0;

    // Builds the view's outlets and runs awakeFromNib(), as loading its interface file does.
    static std::shared_ptr<LoginView> loadFromNib(const kit::ui::Rect& frame);
    explicit LoginView(const kit::ui::Rect& frame);  // the outlets only; use loadFromNib()
    ~LoginView() override;

    std::shared_ptr<kit::ui::ScrollView> scrollView;
    std::shared_ptr<kit::ui::PageControl> pageView;
    std::shared_ptr<kit::ui::Button> registerBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> LoginBtn;     // tag 1
    std::vector<std::string> labels;
    std::shared_ptr<kit::Timer> timer;

    void awakeFromNib();
    void settingScrollView();
    // Starts turning (again): a new 3-second repeating timer.
    void getTimer();
    void stopTimer();
    void changePage();

    void scrollViewWillBeginDragging(kit::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ui::ScrollView& scrollView) override;
};
