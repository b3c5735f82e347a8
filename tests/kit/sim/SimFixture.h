/*
 * SetUp builds a fresh main run loop with a ManualClock, wraps the login screen in a navigation
 * controller as the second tab, selects that tab, makes the window key and then settles the
 * Driver. TearDown resets the run loop again. LoginScreen keeps its table rows in fruit and
 * appends a string to log for each button, switch or row action. Tests drive or render the screen
 * and compare log or the rendered text.
 */
#pragma once
// A clean run loop on a manual clock and a key window showing a small login-like screen inside a
// navigation stack inside two tabs: fields, buttons, a switch and a table of two sections.
#include "kit/foundation/RunLoop.h"
#include "kit/sim/Driver.h"
#include "kit/sim/Screen.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace simtest {

using namespace kit::ui;

// Every row's button shares the outlet name buyBtn, so lookups tell rows apart by index path.
class FruitCell : public TableViewCell {
public:
    FruitCell() {
        buyBtn->outletName = "buyBtn";
        buyBtn->setTitle("买");
        nameLabel->setFrame({10, 0, 200, 44});
        buyBtn->setFrame({300, 7, 60, 30});
        contentView()->addSubview(nameLabel);
        contentView()->addSubview(buyBtn);
    }
    std::shared_ptr<Label> nameLabel = std::make_shared<Label>();
    std::shared_ptr<Button> buyBtn = std::make_shared<Button>();
};

// Accepts at most 11 characters in the phone field.
class LoginScreen : public ViewController,
                    public TextFieldDelegate,
                    public TableViewDataSource,
                    public TableViewDelegate {
public:
    std::shared_ptr<TextField> phoneTF = std::make_shared<TextField>(Rect{20, 80, 300, 30});
    std::shared_ptr<TextField> passwordTF = std::make_shared<TextField>(Rect{20, 120, 300, 30});
    std::shared_ptr<Button> loginBtn = std::make_shared<Button>(Rect{20, 160, 100, 30});
    std::shared_ptr<Button> helpBtn = std::make_shared<Button>(Rect{140, 160, 100, 30});
    std::shared_ptr<Button> iconBtn = std::make_shared<Button>(Rect{260, 160, 30, 30});
    std::shared_ptr<Switch> rememberSwitch = std::make_shared<Switch>(Rect{20, 200, 50, 30});
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 240, 375, 300});
    // The outer index is the section and the inner index is the row. Data-source answers and buy
    // handlers read it live.
    std::vector<std::vector<std::string>> fruit{{"苹果", "梨"}, {"桃"}};
    // Entries are "login phone/password", "icon", "on"/"off", "buy name" and "select name".
    std::vector<std::string> log;

    // The addSubview order here, hint first and table last, is the order
    // ListsTheTopScreenOneElementALine expects.
    void viewDidLoad() override {
        title = "登录";
        auto hint = std::make_shared<Label>(Rect{20, 40, 200, 30}, "请登录");
        view()->addSubview(hint);
        phoneTF->outletName = "phoneTF";
        phoneTF->placeholder = "手机号";
        phoneTF->delegate = weakFrom(this);
        passwordTF->outletName = "passwordTF";
        passwordTF->secureTextEntry = true;
        loginBtn->outletName = "loginBtn";
        loginBtn->setTitle("登录");
        loginBtn->addTarget([this](Control&) { log.push_back("login " + phoneTF->text + "/" + passwordTF->text); });
        helpBtn->setTitle("帮助");
        // Disabled shows as "[disabled]" in the render.
        helpBtn->enabled = false;
        // With only an image and no outlet, the button is listed by number.
        iconBtn->setImage("scan");
        iconBtn->addTarget([this](Control&) { log.push_back("icon"); });
        rememberSwitch->outletName = "rememberSwitch";
        rememberSwitch->addTarget([this](Control& c) { log.push_back(static_cast<Switch&>(c).isOn() ? "on" : "off"); },
                                  ControlEvent::ValueChanged);
        table->outletName = "fruitTable";
        table->registerCell("fruit", [] { return std::make_shared<FruitCell>(); });
        table->setDataSource(weakFrom(this));
        table->setDelegate(weakFrom(this));
        for (auto v : std::initializer_list<std::shared_ptr<View>>{phoneTF, passwordTF, loginBtn, helpBtn, iconBtn,
                                                                   rememberSwitch, table}) {
            view()->addSubview(v);
        }
    }
    bool shouldChangeCharactersInRange(TextField& field, Range range, const std::string& text) override {
        // Only the phone field is limited: current length, minus the replaced length, plus the
        // inserted length, must be at most 11. For example, 10 characters with 2 inserted over
        // none gives 12 and is refused.
        return &field != phoneTF.get() || field.text.size() - range.length + text.size() <= 11;
    }
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(fruit.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(fruit[s].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        // The cast holds because "fruit" is registered with a FruitCell factory.
        auto cell = std::static_pointer_cast<FruitCell>(t.dequeueReusableCellWithIdentifier("fruit", p));
        cell->nameLabel->text = fruit[p.section][p.row];
        // A dequeued cell may keep an earlier row's handler, so the old handler is removed and a
        // buy is logged once, for this row.
        cell->buyBtn->removeTargets(ControlEvent::TouchUpInside);
        cell->buyBtn->addTarget([this, p](Control&) { log.push_back("buy " + fruit[p.section][p.row]); });
        return cell;
    }
    void didSelectRowAtIndexPath(TableView& t, IndexPath p) override {
        log.push_back("select " + fruit[p.section][p.row]);
        // The row is deselected right away, so selection does not stay shown.
        t.deselectRowAtIndexPath(p, true);
    }
};

class SimTest : public ::testing::Test {
protected:
    // The run loop is reset first so that timers or state from an earlier test cannot leak in.
    // Index 1 selects the navigation tab holding screen, which renders as "[selected]". Tests
    // render without settling, so settle runs last, once the window is visible.
    void SetUp() override {
        kit::RunLoop::main().reset();
        kit::RunLoop::main().setClock(std::make_shared<kit::ManualClock>());
        auto other = std::make_shared<ViewController>();
        other->title = "商城";
        auto nav = std::make_shared<NavigationController>(screen);
        tabs->setViewControllers({std::make_shared<NavigationController>(other), nav});
        tabs->setSelectedIndex(1);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        kit::sim::Driver::settle();
    }
    void TearDown() override { kit::RunLoop::main().reset(); }

    // Created with the fixture, before SetUp wraps it in a navigation controller. Tests use its
    // outlets and fruit directly.
    std::shared_ptr<LoginScreen> screen = std::make_shared<LoginScreen>();
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

}  // namespace simtest
