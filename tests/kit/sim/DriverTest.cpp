#include "SimFixture.h"

#include "kit/ui/AlertController.h"
#include "kit/net/Reachability.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"

#include <sstream>

namespace simtest {
namespace {

using kit::sim::Driver;

class DriverTest : public SimTest {
protected:
    Driver driver;
};

TEST_F(DriverTest, TapsByOutletTextOrNumberAndRefusesWhatAPersonCannotTap) {
    EXPECT_EQ(driver.execute("tap loginBtn"), "");
    EXPECT_EQ(driver.execute("tap #5"), "");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"login /", "icon"}));
    EXPECT_EQ(driver.execute("tap 帮助"), "error: the tap does not reach '帮助': it is disabled");
    EXPECT_EQ(driver.execute("tap nothing"), "error: nothing called 'nothing' on the screen");
    EXPECT_EQ(driver.execute("tap 请登录"), "error: the tap does not reach '请登录': it takes no touches");
    EXPECT_EQ(driver.execute("dance"), "error: unknown command 'dance'");

    auto overlay = ProgressOverlay::show(*screen->view(), "Loading...");
    EXPECT_EQ(driver.execute("tap loginBtn"),
              "error: the tap does not reach 'loginBtn': it is covered by another view");
    overlay->hide(true);
    EXPECT_EQ(driver.execute("tap loginBtn"), "");  // the fade has ended: the overlay is gone
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(DriverTest, TypesThroughTheDelegateAndMasksSecureFields) {
    EXPECT_EQ(driver.execute("type phoneTF 138 0013 8000 99"), "");
    EXPECT_EQ(driver.execute("type passwordTF \"a b\""), "");
    EXPECT_EQ(screen->phoneTF->text, "138 0013 80");  // the delegate stops at 11 characters
    EXPECT_EQ(screen->passwordTF->text, "a b");
    const std::string text = driver.screen().render();
    EXPECT_NE(text.find("field phoneTF \"138 0013 80\"\nfield passwordTF \"•••\" [editing]\n"), std::string::npos)
        << text;

    EXPECT_EQ(driver.execute("touch"), "");  // the background: nothing handles it, editing stays
    driver.execute("tap loginBtn");
    EXPECT_EQ(screen->log.back(), "login 138 0013 80/a b");
}

TEST_F(DriverTest, FlipsSwitchesAndActsInsideRows) {
    EXPECT_EQ(driver.execute("switch rememberSwitch on"), "");
    EXPECT_EQ(driver.execute("switch rememberSwitch on"), "'rememberSwitch' is already on");
    EXPECT_EQ(driver.execute("row 0 1"), "");
    EXPECT_EQ(driver.execute("tap buyBtn@1"), "");
    EXPECT_EQ(driver.execute("tap buyBtn@0.0"), "");
    EXPECT_EQ(driver.execute("row 5"), "error: there is no row 5 of section 0");
    EXPECT_EQ(driver.execute("swipe-delete 0"), "error: row 0 of section 0 offers no deletion");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"on", "select 桃", "buy 梨", "buy 苹果"}));
    EXPECT_FALSE(screen->table->indexPathForSelectedRow());  // the screen deselected it
}

TEST_F(DriverTest, RowsUnderAnotherViewCannotBeTapped) {
    auto footer = std::make_shared<View>(Rect{0, 320, 375, 100});  // over row 1.0 (screen y 328..372)
    screen->view()->addSubview(footer);
    EXPECT_EQ(driver.execute("row 0 1"),
              "error: the tap does not reach row 0 of section 1: it is covered by another view");
    EXPECT_EQ(driver.execute("row 0"), "");
    EXPECT_EQ(screen->log, std::vector<std::string>{"select 苹果"});
}

TEST_F(DriverTest, AnswersAlertsAndNothingElseWhileOneShows) {
    screen->loginBtn->addTarget([this](Control&) {
        auto alert = AlertController::alertControllerWithTitle("提示", "昵称", AlertControllerStyle::Alert);
        alert->addTextFieldWithConfigurationHandler([](TextField& f) { f.placeholder = "昵称"; });
        alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [this, alert](AlertAction&) {
            screen->log.push_back("named " + alert->textFields()[0]->text);
        }));
        screen->presentViewController(alert, true);
    });
    driver.execute("tap loginBtn");
    EXPECT_EQ(driver.execute("tap #5"), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_EQ(driver.execute("back"), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_EQ(driver.execute("alert 取消"), "error: the alert has no button '取消'");
    EXPECT_EQ(driver.execute("alert 确定 小明"), "");
    EXPECT_EQ(screen->log.back(), "named 小明");
    EXPECT_EQ(driver.execute("alert 确定"), "error: no alert is showing");
}

TEST_F(DriverTest, GoesBackAndChoosesTabs) {
    EXPECT_EQ(driver.execute("back"), "error: there is no back button");
    screen->navigationController()->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_EQ(driver.execute("back"), "");
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 1u);
    EXPECT_EQ(driver.execute("tab 商城"), "");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(driver.execute("tab 1"), "");
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(driver.execute("tab 7"), "error: there is no tab 7");
}

TEST_F(DriverTest, PullsScrollsLoadsMoreAndSetsTheNetwork) {
    screen->table->setRefreshHeader(std::make_shared<RefreshHeader>([this] { screen->log.push_back("pulled"); }));
    screen->table->setRefreshFooter(std::make_shared<RefreshFooter>([this] { screen->log.push_back("more"); }));
    EXPECT_EQ(driver.execute("pull"), "");
    EXPECT_TRUE(screen->table->refreshHeader()->isRefreshing());
    EXPECT_NE(driver.screen().render().find("table fruitTable [refreshing]"), std::string::npos);
    EXPECT_EQ(driver.execute("more"), "");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"pulled", "more"}));

    screen->fruit[0].assign(20, "李");
    screen->table->reloadData();
    EXPECT_EQ(driver.execute("scroll fruitTable 0 100"), "");
    EXPECT_EQ(screen->table->contentOffset().y, 100);

    EXPECT_EQ(driver.execute("network none"), "");
    EXPECT_EQ(kit::net::Reachability::shared().status(), kit::net::ReachabilityStatus::NotReachable);
    EXPECT_EQ(driver.execute("network wwan"), "");
    EXPECT_EQ(kit::net::Reachability::shared().status(), kit::net::ReachabilityStatus::ReachableViaWWAN);
    EXPECT_EQ(driver.execute("network wifi"), "");
    EXPECT_EQ(driver.execute("network 5g"), "error: network wifi|wwan|none");
}

TEST_F(DriverTest, SaysWhatIsWrongWithACommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"type rememberSwitch abc", "error: 'rememberSwitch' is not a text field"},
        {"switch phoneTF on", "error: 'phoneTF' is not a switch"},
        {"scroll loginBtn 0 10", "error: 'loginBtn' is not a scroll view"},
        {"scroll loginBtn 0 ten", "error: scroll HANDLE X Y"},
        {"pick loginBtn 0 0", "error: 'loginBtn' is not a picker"},
        {"pick nothing 0 0", "error: nothing called 'nothing' on the screen"},
        {"switch loginBtn maybe", "error: switch HANDLE on|off"},
        {"tab", "error: tab N (from 0, or the tab's title)"},
        {"tap", "error: a handle is missing"},
    };
    for (const auto& [command, answer] : cases) EXPECT_EQ(driver.execute(command), answer) << command;
}

TEST_F(DriverTest, WaitMovesTheManualClock) {
    int fired = 0;
    kit::RunLoop::main().addTimer(1.0, true, [&](kit::Timer&) { ++fired; });
    EXPECT_EQ(driver.execute("wait 3.5"), "");
    EXPECT_EQ(fired, 3);
}

TEST_F(DriverTest, ScriptPrintsTheScreenAfterEveryStep) {
    screen->view()->subviews();  // the fixture's screen, reduced to two controls for a short output
    for (auto& v : std::vector(screen->view()->subviews())) {
        if (v != screen->loginBtn && v != screen->rememberSwitch) v->removeFromSuperview();
    }
    std::istringstream in("# a comment\n\ntap loginBtn\n  switch rememberSwitch maybe\nquit\ntap loginBtn\n");
    std::ostringstream out;
    kit::sim::runScript(in, out, driver);
    const std::string screenText =
        "nav \"登录\"\nbutton loginBtn \"登录\"\nswitch rememberSwitch off\ntabs\n  tab \"商城\"\n  tab \"登录\" "
        "[selected]\n";
    EXPECT_EQ(out.str(), "----\n" + screenText + "> tap loginBtn\n----\n" + screenText +
                             "> switch rememberSwitch maybe\nerror: switch HANDLE on|off\n----\n" + screenText +
                             "> quit\n");
    EXPECT_EQ(screen->log.size(), 1u);
    EXPECT_TRUE(driver.quitRequested());
}

}  // namespace
}  // namespace simtest
