/*
 * Builds and runs the welcome pager. The constructor lays out a paging scroll view, the page dots
 * and the two buttons. awakeFromNib fills the pager with one centred slogan label per page and
 * starts a repeating timer, and each tick moves the dots and scrolls to the next page. The view is
 * its scroll view's delegate: a drag stops the timer, the end of the drag restarts it, and the
 * settled offset sets the dot.
 */
#include "account/LoginView.h"

#include "common/Outlets.h"
#include "common/CustomColors.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

using kit::ui::Rect;

namespace {

double screenWidth() { return kit::ui::mainScreenBounds().size.width; }

}  // namespace

std::shared_ptr<LoginView> LoginView::loadFromNib(const Rect& frame) {
    auto view = std::make_shared<LoginView>(frame);
    view->awakeFromNib();
    return view;
}

LoginView::LoginView(const Rect& frame) : View(frame) {
    backgroundColor = CustomColors::customBlueColor();
    scrollView = addOutlet<kit::ui::ScrollView>(*this, "scrollView", {0, 0, frame.size.width, frame.size.height});
    // This centres the 100-point-wide dots: on a 375-point frame, x is (375 - 100) / 2 = 137.5.
    pageView = addOutlet<kit::ui::PageControl>(*this, "pageView", {(frame.size.width - 100) / 2, 460, 100, 20});
    pageView->numberOfPages = 4;
    registerBtn = addOutlet<kit::ui::Button>(*this, "registerBtn", {40, 580, 130, 44});
    registerBtn->setTitle("注册");
    registerBtn->tag = 0;
    LoginBtn = addOutlet<kit::ui::Button>(*this, "LoginBtn", {frame.size.width - 170, 580, 130, 44});
    LoginBtn->setTitle("登录");
    LoginBtn->tag = 1;
}

LoginView::~LoginView() { stopTimer(); }

void LoginView::awakeFromNib() {
    settingScrollView();
    getTimer();
}

void LoginView::settingScrollView() {
    registerBtn->backgroundColor = CustomColors::customRedColor();
    LoginBtn->backgroundColor = CustomColors::customGreenColor();
    labels = {"掌上果园王国", "规划你的果园经营", "体验互联网+农业", "分享收获果实的喜悦"};
    const double width = screenWidth();
    scrollView->bounces = false;
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setDelegate(kit::ui::weakFrom(this));
    // Each slogan gets one screen width, so four slogans on a 375-point screen make the content
    // 1500 points wide.
    scrollView->contentSize = {width * labels.size(), scrollView->height()};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto label = std::make_shared<kit::ui::Label>(Rect{width * i, pageView->top() + 30, width, 40}, labels[i]);
        label->textAlignment = kit::ui::TextAlignment::Center;
        label->textColor = kit::ui::Color::white();
        scrollView->addSubview(label);
    }
    pageView->currentPage = 0;
}

void LoginView::getTimer() {
    stopTimer();
    // The timer holds the view only weakly, so it never keeps a released view alive. Because an
    // earlier timer is stopped first, repeated calls leave only one timer running.
    timer = kit::RunLoop::main().addTimer(kTurnInterval, true, [weak = kit::ui::weakFrom(this)](kit::Timer&) {
        if (auto self = weak.lock()) self->changePage();
    });
}

void LoginView::stopTimer() {
    if (timer) timer->invalidate();
    timer.reset();
}

void LoginView::changePage() {
    // The page wraps around: from page 3 of 4, (3 + 1) % 4 = 0 scrolls back to the first slogan.
    const int page = (pageView->currentPage + 1) % static_cast<int>(labels.size());
    pageView->currentPage = page;
    scrollView->setContentOffset({page * screenWidth(), 0}, true);
}

void LoginView::scrollViewWillBeginDragging(kit::ui::ScrollView&) { stopTimer(); }

void LoginView::scrollViewDidEndDragging(kit::ui::ScrollView&, bool) { getTimer(); }

void LoginView::scrollViewDidEndDecelerating(kit::ui::ScrollView& scrollView) {
    // Division by the screen width is truncated: an offset of 750 on a 375-point screen gives page
    // 2.
    pageView->currentPage = static_cast<int>(scrollView.contentOffset().x / screenWidth());
}
