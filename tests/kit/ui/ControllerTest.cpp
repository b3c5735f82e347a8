/*
 * Checks how view controllers hear their appearance as they are pushed, popped, switched as tabs,
 * presented, dismissed, swapped in as a window's root or nested as children. Each screen is a
 * Recorder that appends "name:event" entries to the fixture's shared log, and each test compares
 * that log with the exact order it expects. `show` puts the root on screen and empties the log, so
 * later checks see only the calls of the step under test. Animated steps send their will* calls at
 * once, and their did* calls and completions arrive only after pump().
 */
#include "UiFixture.h"

#include "kit/foundation/Log.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <stdexcept>

namespace uitest {
namespace {

using namespace kit::ui;

class ControllerTest : public UiTest {
protected:
    // Each call makes a new screen that writes into the fixture's log, so two screens given the
    // same name are still distinct objects.
    std::shared_ptr<Recorder> screen(const std::string& name) { return std::make_shared<Recorder>(name, log); }
    // Shows `root` in a key window and forgets the calls that took.
    void show(std::shared_ptr<ViewController> root) {
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        // The pump lets the animated did* calls of the first appearance arrive before the clear;
        // without it they would land in the next expectation.
        pump();
        log.clear();
    }

    // Declared before `window`, so it is destroyed after the window and everything the window
    // still holds.
    std::vector<std::string> log;
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(ControllerTest, PushAndPopTellBothScreensWillNowAndDidAfter) {
    auto home = screen("home");
    auto nav = std::make_shared<NavigationController>(home);
    show(nav);
    auto detail = screen("detail");
    nav->pushViewController(detail, true);
    // The new screen loads before the old one is told it will go, and no did* call comes before
    // the pump.
    EXPECT_EQ(log, (std::vector<std::string>{"detail:load", "home:willDisappear", "detail:willAppear"}));
    pump();
    EXPECT_EQ(log.back(), "detail:didAppear");
    EXPECT_EQ(detail->navigationController(), nav);

    log.clear();
    // A pop returns the controller it took off.
    EXPECT_EQ(nav->popViewController(true), detail);
    pump();
    // Both will* calls come before both did* calls, the leaving screen first in each pair.
    EXPECT_EQ(log, (std::vector<std::string>{"detail:willDisappear", "home:willAppear", "detail:didDisappear",
                                             "home:didAppear"}));
    EXPECT_EQ(detail->navigationController(), nullptr);
    EXPECT_EQ(nav->popViewController(true), nullptr);  // the root stays
    // `home` is already on the stack as its root, so a second push of it throws.
    EXPECT_THROW(nav->pushViewController(home, false), std::logic_error);
}

TEST_F(ControllerTest, StackCanBeReadAndReplacedWhole) {
    auto root = screen("root");
    auto nav = std::make_shared<NavigationController>(root);
    show(nav);
    auto order = screen("order");
    auto pay = screen("pay");
    nav->pushViewController(order, false);
    nav->pushViewController(pay, false);
    pump();
    // the payment road drops the order screen from under the payment page
    auto stack = nav->viewControllers();
    // The stack reads {root, order, pay}, so erasing index 1 leaves {root, pay}.
    stack.erase(stack.begin() + 1);
    log.clear();
    nav->setViewControllers(stack, true);
    pump();
    EXPECT_TRUE(log.empty());  // the top did not change
    EXPECT_EQ(order->navigationController(), nullptr);
    // The back title comes from the controller under the top, which is now `root`.
    EXPECT_EQ(nav->backButtonTitle(), "root");
    nav->popViewController(true);
    // One pop from {root, pay} reaches the root.
    EXPECT_EQ(nav->topViewController(), root);

    // At the root there is nothing to pop, so the returned list is empty.
    EXPECT_EQ(nav->popToRootViewController(false).size(), 0u);
    nav->pushViewController(order, false);
    nav->pushViewController(pay, false);
    // Only the controllers above `order` come back, here just `pay`.
    EXPECT_EQ(nav->popToViewController(order, false), (std::vector<std::shared_ptr<ViewController>>{pay}));
}

TEST_F(ControllerTest, TabsSwitchAppearanceAndHideTheBarUnderAPushedScreen) {
    auto first = screen("first");
    auto second = screen("second");
    auto firstNav = std::make_shared<NavigationController>(first);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({firstNav, std::make_shared<NavigationController>(second)});
    tabs->setSelectedIndex(1);
    EXPECT_EQ(log, std::vector<std::string>{});  // not on screen yet: nothing loads
    show(tabs);
    // The first tab is a navigation controller, and its item carries the title of that stack's
    // root screen.
    EXPECT_EQ(tabs->itemForTab(0).title, "first");
    tabs->setSelectedIndex(0);
    pump();
    // `first` loads only now, when its tab is first selected, and the old tab's screen disappears
    // around its appearance.
    EXPECT_EQ(log, (std::vector<std::string>{"first:load", "second:willDisappear", "first:willAppear",
                                             "second:didDisappear", "first:didAppear"}));
    // `first` sits inside `firstNav`, yet it still finds the tab controller above that stack.
    EXPECT_EQ(first->tabBarController(), tabs);

    auto pushed = screen("pushed");
    pushed->hidesBottomBarWhenPushed = true;
    EXPECT_TRUE(tabs->isTabBarVisible());
    firstNav->pushViewController(pushed, true);
    // The bar hides as soon as the push starts, before any pump, because the pushed screen asks
    // for it.
    EXPECT_FALSE(tabs->isTabBarVisible());
    firstNav->popViewController(true);
    EXPECT_TRUE(tabs->isTabBarVisible());
}

// A tab frame that builds its tabs when its own view loads, selecting another than the first: only
// the selected tab's screen loads (the first one must not send its requests at start).
TEST_F(ControllerTest, TabsBuiltOnLoadLoadOnlyTheSelectedScreen) {
    struct Frame : TabBarController {
        std::vector<std::shared_ptr<ViewController>> roots;
        void viewDidLoad() override {
            // The base class loads its own view first, and only then are the tabs set and the
            // second one selected.
            TabBarController::viewDidLoad();
            setViewControllers(roots);
            setSelectedIndex(1);
        }
    };
    auto frame = std::make_shared<Frame>();
    auto first = screen("first");
    auto second = screen("second");
    frame->roots = {first, second};
    show(frame);
    EXPECT_FALSE(first->isViewLoaded());
    EXPECT_TRUE(second->isViewLoaded());
    // The selected tab is a plain screen, so its view goes straight into the frame's view.
    EXPECT_EQ(second->view()->superview(), frame->view().get());
}

TEST_F(ControllerTest, PresentAndDismissWithCompletion) {
    auto home = screen("home");
    show(home);
    auto modal = screen("modal");
    bool presented = false;
    home->presentViewController(modal, true, [&] { presented = true; });
    // An animated presentation runs its completion only after the transition ends, on the next
    // pump.
    EXPECT_FALSE(presented);
    pump();
    EXPECT_TRUE(presented);
    // Unlike the alert further down, a full-screen modal makes the presenter disappear.
    EXPECT_EQ(log, (std::vector<std::string>{"modal:load", "home:willDisappear", "modal:willAppear",
                                             "home:didDisappear", "modal:didAppear"}));
    EXPECT_EQ(home->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), home);
    // The window's top follows the chain of presented controllers.
    EXPECT_EQ(window->topViewController(), modal);

    // The capture holds the messages logged while it is in scope.
    kit::LogCapture capture;
    // A second presentation from a presenter that already presents is logged and ignored; it does
    // not throw.
    home->presentViewController(screen("second"), true);  // already presenting: refused
    EXPECT_EQ(window->topViewController(), modal);
    EXPECT_TRUE(capture.contains("already presents another"));

    log.clear();
    bool dismissed = false;
    // The presented controller can dismiss itself; the completion again waits for the pump.
    modal->dismissViewController(true, [&] { dismissed = true; });
    pump();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (std::vector<std::string>{"modal:willDisappear", "home:willAppear", "modal:didDisappear",
                                             "home:didAppear"}));
    EXPECT_EQ(window->topViewController(), home);
    // After the dismissal the modal's view is out of the tree.
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

TEST_F(ControllerTest, ChildrenPresentFromTheirOutermostContainer) {
    auto inner = screen("inner");
    auto nav = std::make_shared<NavigationController>(inner);
    show(nav);
    auto login = screen("login");
    inner->presentViewController(login, false);
    // A screen inside a stack presents through the stack, so the stack is the presenting
    // controller.
    EXPECT_EQ(login->presentingViewController(), nav);
    // The inner screen still reports the login as the controller it presented.
    EXPECT_EQ(inner->presentedViewController(), login);
    auto over = screen("over");  // the login presents in its turn; the window shows the last one
    login->presentViewController(over, false);
    EXPECT_EQ(window->topViewController(), over);
    nav->dismissViewController(false);  // everything above the stack goes
    EXPECT_EQ(window->topViewController(), nav);
}

// The alert has one default and one cancel action; answering by title runs the matching handler.
TEST_F(ControllerTest, AnsweringAnAlertDismissesItThenRunsTheHandler) {
    auto home = screen("home");
    show(home);
    auto alert = AlertController::alertControllerWithTitle("提示", "是否退出登录", AlertControllerStyle::Alert);
    std::shared_ptr<ViewController> topWhenHandled;
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [&](AlertAction& a) {
        EXPECT_EQ(a.title(), "确定");
        topWhenHandled = window->topViewController();
        home->presentViewController(screen("login"), true);  // possible: the alert is gone
    }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    // An alert takes at most one Cancel action; a second one throws.
    EXPECT_THROW(alert->addAction(AlertAction::actionWithTitle("不", AlertActionStyle::Cancel)), std::logic_error);
    home->presentViewController(alert, true);
    pump();
    EXPECT_EQ(log, std::vector<std::string>{});  // an alert leaves the screen under it on show
    // A title that matches no action returns false and leaves the alert on screen.
    EXPECT_FALSE(alert->answer("好"));
    EXPECT_TRUE(alert->answer("确定"));
    // The handler saw `home` on top, so the alert was dismissed before the handler ran.
    EXPECT_EQ(topWhenHandled, home);
    // The login presented from inside the handler is on top at once, with no pump.
    EXPECT_EQ(window->topViewController()->title, "login");

    auto sheet = AlertController::alertControllerWithTitle("", "", AlertControllerStyle::ActionSheet);
    // Text fields are only for the Alert style, so an action sheet refuses them with a throw.
    EXPECT_THROW(sheet->addTextFieldWithConfigurationHandler({}), std::logic_error);
}

TEST_F(ControllerTest, ReplacingTheRootMakesTheNewOneAppear) {
    auto intro = screen("intro");
    show(intro);
    window->setRootViewController(screen("login"));
    pump();
    // Swapping the root gives the same five calls in the same order as a modal presentation.
    EXPECT_EQ(log, (std::vector<std::string>{"login:load", "intro:willDisappear", "login:willAppear",
                                             "intro:didDisappear", "login:didAppear"}));
    EXPECT_EQ(intro->view()->superview(), nullptr);
}

// A pager's pages are child screens: they hear the parent's appearance while their view lies in
// the parent's view, and appear on their own when their view is placed while the parent shows.
TEST_F(ControllerTest, ChildScreensHearAppearanceWhileTheirViewIsInTheParents) {
    auto pager = screen("pager");
    auto nav = std::make_shared<NavigationController>(screen("home"));
    show(nav);
    auto first = screen("first");
    auto second = screen("second");
    auto offView = screen("off");
    for (const auto& child : {first, second, offView}) pager->addChildViewController(child);
    EXPECT_EQ(pager->childViewControllers().size(), 3u);
    // The parent is returned as a raw pointer, hence the comparison with `.get()`.
    EXPECT_EQ(second->parentViewController(), pager.get());
    EXPECT_EQ(second->navigationController(), nullptr);  // not yet on a stack
    // Placing a child's view before the parent is on screen only loads it.
    pager->view()->addSubview(first->view());  // placed before the pager shows: no calls yet
    offView->view();                           // loaded but never placed
    // Each view loads when it is first read: the pager's when `first` is placed in it, then
    // `first`'s, then `off`'s.
    EXPECT_EQ(log, (std::vector<std::string>{"pager:load", "first:load", "off:load"}));

    log.clear();
    nav->pushViewController(pager, true);
    pump();
    // `first` follows the pager's calls because its view lies in the pager's view; `off` was never
    // placed and hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"home:willDisappear", "pager:willAppear", "first:willAppear",
                                             "home:didDisappear", "pager:didAppear", "first:didAppear"}));
    // Once the pager is on a stack, its child finds that stack through its parent.
    EXPECT_EQ(first->navigationController(), nav);

    log.clear();
    auto page = std::make_shared<View>(Rect{0, 0, 10, 10});
    pager->view()->addSubview(page);
    // The view sits under the pager's view one level down, so it still counts as inside it.
    page->addSubview(second->view());  // placed while the pager shows, one level down
    pump();
    page->addSubview(second->view());  // moved within the parent: nothing more
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"second:load", "second:willAppear", "second:didAppear"}));

    log.clear();
    nav->pushViewController(screen("detail"), false);
    pump();
    nav->popViewController(false);
    pump();
    // Both placed children now follow the pager through the push of `detail` and the pop back;
    // `off` stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"detail:load", "pager:willDisappear", "first:willDisappear",
                                             "second:willDisappear", "detail:willAppear", "pager:didDisappear",
                                             "first:didDisappear", "second:didDisappear", "detail:didAppear",
                                             "detail:willDisappear", "pager:willAppear", "first:willAppear",
                                             "second:willAppear", "detail:didDisappear", "pager:didAppear",
                                             "first:didAppear", "second:didAppear"}));

    log.clear();
    // Taking the view out sends the disappear calls; removing the child afterwards adds none.
    second->view()->removeFromSuperview();
    second->removeFromParentViewController();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"second:willDisappear", "second:didDisappear"}));
    EXPECT_EQ(second->parentViewController(), nullptr);
    // The children left keep their order.
    EXPECT_EQ(pager->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{first, offView}));

    // A child taken by another parent leaves the first; one on a stack is not a child to remove.
    auto other = screen("other");
    other->addChildViewController(first);
    // Adding `first` to another parent takes it out of the pager's list.
    EXPECT_EQ(pager->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{offView}));
    EXPECT_EQ(first->parentViewController(), other.get());
    pager->removeFromParentViewController();
    // The pager is on the stack, not a child, so removing it from a parent leaves it where it is.
    EXPECT_EQ(pager->navigationController(), nav);
}

}  // namespace
}  // namespace uitest
