// Clicks, drags and typing on the drawn screen against the terminal driver's commands: each case
// runs on two copies of the same screen, one clicked, one driven, and both must end the same.
#include "WebFixture.h"

#include "kit/ui/AlertController.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/web/Chrome.h"
#include "kit/web/Touches.h"

#include <gmock/gmock.h>

namespace webtest {
namespace {

using namespace kit::ui;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// A screen with a button, a button under a cover, a disabled button, a limited phone field, a
// label taking taps, a table whose rows hold a button each, a paging strip and a list with a
// refresh header and a load-more footer; whatever a touch reaches writes to `log`.
class Board : public ViewController,
              public TableViewDataSource,
              public TableViewDelegate,
              public TextFieldDelegate {
public:
    // Every button target, tap recognizer, row selection, background touch and refresh closure
    // appends one entry here, and the cases compare the whole sequence, so both order and count
    // matter.
    std::vector<std::string> log;
    // The frame covers x 20..220 and y 140..170, so the click at (100,155) lands in the field.
    std::shared_ptr<TextField> phoneTF = std::make_shared<TextField>(Rect{20, 140, 200, 30});
    // With rows 50 high from y 200, row 1 spans 250..300; the clicks at y 275 reach it.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 200, 375, 150});
    // It spans y 360..420, so the drags at y 390 move this strip.
    std::shared_ptr<ScrollView> strip = std::make_shared<ScrollView>(Rect{0, 360, 375, 60});
    // It spans y 470..610, so the drags between y 500 and 600 move this list.
    std::shared_ptr<TableView> list = std::make_shared<TableView>(Rect{0, 470, 375, 140});

    void viewDidLoad() override {
        // The second tab answers clicks as "tab 面板", which is this title.
        title = "面板";
        // The bar button sits at the right of the bar; the click at (350,42) must answer "tap 工具"
        // and log "tool".
        navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(
            BarButtonItem{.title = "工具", .action = [this](BarButtonItem&) { log.push_back("tool"); }});
        // It spans x 20..120 and y 80..120; (70,100) is its centre.
        button({20, 80, 100, 40}, "确定");
        button({140, 80, 100, 40}, "被盖住");
        // The cover is added after the button, so it lies above it. Its x 130..250 and y 70..130
        // enclose the whole 被盖住 frame, and it has no handler of its own.
        auto cover = std::make_shared<View>(Rect{130, 70, 120, 60});
        view()->addSubview(cover);
        // A click at (310,100) must report this button disabled and log nothing.
        button({260, 80, 100, 40}, "不可用")->enabled = false;

        phoneTF->outletName = "phoneTF";
        // The delegate method below caps what the field takes at 11 characters.
        phoneTF->delegate = weakFrom(this);
        view()->addSubview(phoneTF);

        auto label = std::make_shared<Label>(Rect{240, 140, 100, 30}, "点我");
        // The label spans x 240..340 and y 140..170; the click at (290,155) expects "tap 点我" and
        // the recognizer's "label".
        label->userInteractionEnabled = true;
        label->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) {
            log.push_back("label");
        }));
        view()->addSubview(label);

        table->rowHeight = 50;
        table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
        // The board serves both tables and tells them apart by address in each data-source method.
        table->setDataSource(weakFrom(this));
        table->setDelegate(weakFrom(this));
        view()->addSubview(table);

        strip->outletName = "strip";
        strip->pagingEnabled = true;
        // Three widths of 375 give the page offsets 0, 375 and 750.
        strip->contentSize = {3 * 375, 60};
        view()->addSubview(strip);

        list->outletName = "list";
        list->rowHeight = 50;
        list->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
        list->setDataSource(weakFrom(this));
        // The header and footer closures log "refresh" and "more", which the drag case expects in
        // that order.
        list->setRefreshHeader(std::make_shared<RefreshHeader>([this] { log.push_back("refresh"); }));
        list->setRefreshFooter(std::make_shared<RefreshFooter>([this] { log.push_back("more"); }));
        view()->addSubview(list);
    }
    std::shared_ptr<Button> button(Rect frame, const std::string& title) {
        auto b = std::make_shared<Button>(frame);
        b->setTitle(title);
        // The title is captured by value, so each button logs its own title.
        b->addTarget([this, title](Control&) { log.push_back(title); });
        view()->addSubview(b);
        return b;
    }
    // The covered button's click and the empty spot at (300,440) both end here.
    void touchesBegan() override { log.push_back("background"); }
    bool shouldChangeCharactersInRange(TextField& field, Range range, const std::string& text) override {
        // This is the length after replacing `range` with `text`. For example, with 11 digits and
        // an empty range, one more digit gives 11 − 0 + 1 = 12, which is refused. Typing 15 digits
        // therefore keeps the first 11.
        return field.text.size() - range.length + text.size() <= 11;
    }
    // The list has 6 rows of 50 under a 140-high frame, so its furthest offset is 300 − 140 = 160.
    int numberOfRowsInSection(TableView& t, int) override { return &t == table.get() ? 3 : 6; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row", p);
        cell->textLabel()->text = "行" + std::to_string(p.row);
        // Only a content view holding exactly two subviews gets a buy button. A cell that already
        // has one keeps it as its last subview, so no second button is stacked.
        if (&t == table.get() && cell->contentView()->subviews().size() == 2) {
            // Inside the cell, x 300..360 and y 10..40. Row 1's cell starts at y 250, so (330,275)
            // hits this button.
            auto buy = std::make_shared<Button>(Rect{300, 10, 60, 30});
            buy->outletName = "buyBtn";
            buy->setTitle("买");
            cell->contentView()->addSubview(buy);
        }
        if (&t == table.get()) {
            // This relies on the buy button being the content view's last subview.
            auto buy = std::static_pointer_cast<Button>(cell->contentView()->subviews().back());
            // Old targets are dropped first, so a reused cell logs its current row once, not the
            // row it was first filled for.
            buy->removeTargets(ControlEvent::TouchUpInside);
            buy->addTarget([this, p](Control&) { log.push_back("buy " + std::to_string(p.row)); });
        }
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override { log.push_back("select " + std::to_string(p.row)); }
};

class TouchesTest : public WebTest {
protected:
    // The board in a navigation stack in the second of two tabs, in a new key window.
    std::shared_ptr<Board> showBoard() {
        auto board = std::make_shared<Board>();
        auto other = std::make_shared<ViewController>();
        other->title = "商城";
        tabs = std::make_shared<TabBarController>();
        // Each controller gets its own navigation stack, which gives the board a back path when a
        // detail is pushed.
        tabs->setViewControllers({std::make_shared<NavigationController>(other), std::make_shared<NavigationController>(board)});
        // The board's tab is selected, so its screen is the one drawn and driven.
        tabs->setSelectedIndex(1);
        show(tabs);
        return board;
    }

    // The tab controller is kept so the cases can read which tab is selected.
    std::shared_ptr<TabBarController> tabs;
    kit::web::Touches touches;
    kit::sim::Driver driver;
};

struct Twin {
    const char* name;
    Point click;
    const char* command;        // the driver's command for the same touch
    const char* clickAnswer;    // what the click says it did
    // These are the entries both the clicked and the driven board must end with.
    std::vector<std::string> log;
};

TEST_F(TouchesTest, AClickDoesWhatTheDriversCommandDoes) {
    const Twin twins[] = {
        {"a button", {70, 100}, "tap 确定", "tap 确定", {"确定"}},
        {"a disabled button", {310, 100}, "tap 不可用", "error: the tap does not reach '不可用': it is disabled", {}},
        {"a label taking taps", {290, 155}, "tap 点我", "tap 点我", {"label"}},
        {"a table row away from its button", {100, 275}, "row 1", "row 1 0", {"select 1"}},
        {"the button in a row", {330, 275}, "tap buyBtn@1", "tap buyBtn@0.1", {"buy 1"}},
        {"the screen's background", {300, 440}, "touch", "touch", {"background"}},
        {"a bar button", {350, 42}, "tap 工具", "tap 工具", {"tool"}},
    };
    for (const auto& t : twins) {
        SCOPED_TRACE(t.name);
        auto clicked = showBoard();
        EXPECT_EQ(touches.click(t.click), t.clickAnswer);
        // A second board in a new window starts the command from the same state the click had, and
        // keeps the two logs apart.
        auto driven = showBoard();
        const std::string answer = driver.execute(t.command);
        EXPECT_EQ(kit::sim::isFailure(answer), kit::sim::isFailure(t.clickAnswer)) << answer;
        EXPECT_EQ(clicked->log, t.log);
        EXPECT_EQ(driven->log, t.log);
    }
}

// The driver refuses a tap on a covered button; a click there lands on the cover, which passes it
// on to the screen's background: the button never hears of it either way.
TEST_F(TouchesTest, ACoveredButtonGetsNoClick) {
    auto clicked = showBoard();
    EXPECT_EQ(touches.click({190, 100}), "touch");
    EXPECT_THAT(clicked->log, ElementsAre("background"));
    auto driven = showBoard();
    EXPECT_THAT(driver.execute("tap 被盖住"), StartsWith("error: the tap does not reach '被盖住': it is covered"));
    EXPECT_THAT(driven->log, IsEmpty());
}

TEST_F(TouchesTest, TabsBackButtonsAndFieldsAnswerClicksAsTheirCommands) {
    auto board = showBoard();
    // x 90 and x 280 fall one in each half of the 375-wide tab bar.
    EXPECT_EQ(touches.click({90, 640}), "tab 商城");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(touches.click({280, 640}), "tab 面板");
    EXPECT_EQ(tabs->selectedIndex(), 1);

    auto detail = std::make_shared<ViewController>();
    detail->title = "详情";
    board->navigationController()->pushViewController(detail, true);
    // Settling lets the push finish before the next click.
    kit::sim::Driver::settle();
    EXPECT_EQ(touches.click({187, 42}), "") << "the title takes the touch and does nothing";
    EXPECT_EQ(board->navigationController()->topViewController(), detail);
    EXPECT_EQ(touches.click({30, 42}), "back");
    EXPECT_EQ(board->navigationController()->topViewController(), board);

    EXPECT_EQ(touches.click({100, 155}), "tap phoneTF");
    EXPECT_TRUE(board->phoneTF->isFirstResponder());
    // The answer is empty, and only the first 11 of the 15 digits stay.
    EXPECT_EQ(touches.type("138001380001234"), "");
    EXPECT_EQ(board->phoneTF->text, "13800138000") << "through the delegate, as `type` does";
    EXPECT_EQ(touches.click({300, 440}), "touch");
    EXPECT_THAT(board->log, ElementsAre("background"));

    board->phoneTF->resignFirstResponder();
    // With no field editing, typing is refused.
    EXPECT_THAT(touches.type("1"), StartsWith("error: no field on the screen is being edited"));
}

// A click returns once what it made ready has run: the request it started is still under way and
// its animation has not ended; the host's run loop runs both on later. Back works meanwhile.
TEST_F(TouchesTest, AClickWaitsNeitherForItsRequestNorForAnimations) {
    auto board = showBoard();
    auto& loop = kit::RunLoop::main();
    auto detail = std::make_shared<ViewController>();
    detail->title = "详情";
    // The log is cleared so the expected sequence starts from the click.
    board->log.clear();
    // This button is added last, so it lies above 确定 and takes the click at (70,100).
    auto button = board->button({20, 80, 100, 40}, "加载");
    button->addTarget([&](Control&) {
        board->navigationController()->pushViewController(detail, true);
        // The count this opens stays 1 after the click, because nothing ends it until the
        // endExternalWork call further down.
        loop.beginExternalWork();
        View::animate(0.3, [] {}, [&] { board->log.push_back("faded"); });
        // The posted task runs before the click returns, which is why "ready" follows "加载" at
        // once.
        loop.post([&] { board->log.push_back("ready"); });
    });
    EXPECT_EQ(touches.click({70, 100}), "tap 加载");
    EXPECT_THAT(board->log, ElementsAre("加载", "ready"));
    EXPECT_EQ(loop.externalWork(), 1);
    EXPECT_EQ(board->navigationController()->topViewController(), detail);
    EXPECT_EQ(touches.click({30, 42}), "back");
    EXPECT_EQ(board->navigationController()->topViewController(), board);

    loop.endExternalWork([&] { board->log.push_back("answered"); });
    kit::sim::Driver::settle();
    // "answered" comes from ending the outstanding work; "faded" only arrives once settling ends
    // the animation.
    EXPECT_THAT(board->log, ElementsAre("加载", "ready", "answered", "faded"));
}

TEST_F(TouchesTest, WhileAnAlertShowsOnlyTheAlertTakesClicks) {
    auto board = showBoard();
    auto alert = AlertController::alertControllerWithTitle("提示", "确定删除?", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default,
                                                  [&](AlertAction&) { board->log.push_back("alert 确定"); }));
    board->presentViewController(alert, true);
    kit::sim::Driver::settle();

    // The click over 确定 and the driver's tap get the same refusal, and neither logs.
    EXPECT_EQ(touches.click({70, 100}), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_EQ(driver.execute("tap 不可用"), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_THAT(board->log, IsEmpty());

    const auto layout = kit::web::layOutAlert(*alert, mainScreenBounds());
    // Index 1 is 确定, the second action added.
    const Rect ok = layout.actions.at(1).frame;
    EXPECT_EQ(touches.click({ok.midX(), ok.midY()}), "alert 确定");
    EXPECT_THAT(board->log, ElementsAre("alert 确定"));
    EXPECT_FALSE(window->topViewController() == alert);
}

TEST_F(TouchesTest, ADimmingCoverOnTheWindowTakesClicksOutsideItsPanel) {
    auto board = showBoard();
    class Cover : public View, public GestureRecognizerDelegate {
    public:
        using View::View;
        std::shared_ptr<View> panel = std::make_shared<View>(Rect{0, 467, 375, 200});
        // The recognizer may begin only outside the panel's frame, y 467..667. Touches inside it
        // go on to what lies beneath.
        bool gestureRecognizerShouldBegin(GestureRecognizer& g) override {
            return !panel->frame().contains(g.locationInView(this));
        }
    };
    auto cover = std::make_shared<Cover>(Rect{0, 0, 375, 667});
    cover->addSubview(cover->panel);
    auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { board->log.push_back("dismiss"); });
    recognizer->delegate = std::static_pointer_cast<GestureRecognizerDelegate>(cover);
    cover->addGestureRecognizer(recognizer);
    // The cover is added straight to the window, above the root controller's view, so it takes
    // clicks over the board's buttons.
    window->addSubview(cover);

    // The cover has no outlet name, so its answer starts with "tap #" rather than a name.
    EXPECT_THAT(touches.click({70, 100}), StartsWith("tap #")) << "over the 确定 button, the cover takes it";
    EXPECT_EQ(touches.click({100, 600}), "touch") << "the panel's own touch";
    // Only the first click dismissed; the one in the panel logged nothing.
    EXPECT_THAT(board->log, ElementsAre("dismiss"));
}

TEST_F(TouchesTest, DragsTurnPagesScrollListsPullAndLoadMore) {
    auto board = showBoard();
    // A drag of 200 to the left turns the strip from page 0 to page 1, offset 375.
    EXPECT_EQ(touches.drag({300, 390}, {100, 390}), "swipe left");
    EXPECT_EQ(board->strip->contentOffset().x, 375);
    EXPECT_EQ(touches.drag({300, 390}, {295, 390}), "") << "too short to turn a page";
    EXPECT_EQ(touches.drag({100, 390}, {300, 390}), "swipe right");
    // At offset 0 a right swipe has no page to go to.
    EXPECT_EQ(touches.drag({100, 390}, {300, 390}), "there is no page further left");

    EXPECT_EQ(touches.drag({100, 590}, {100, 520}), "scroll list 0 70");
    EXPECT_EQ(board->list->contentOffset().y, 70);
    // The list starts at offset 70; a drag down of 60 leaves 10.
    EXPECT_EQ(touches.drag({100, 500}, {100, 560}), "scroll list 0 10");
    // A drag of 100 from offset 10 goes past the top, which counts as a pull and logs "refresh".
    EXPECT_EQ(touches.drag({100, 500}, {100, 600}), "pull");
    // A drag of 200 up is held to the last offset, 160, which reaches the end and logs "more".
    EXPECT_EQ(touches.drag({100, 600}, {100, 400}), "scroll list 0 160");
    EXPECT_THAT(board->log, ElementsAre("refresh", "more"));

    // The driver's commands for the same end the same way.
    auto driven = showBoard();
    EXPECT_EQ(driver.execute("swipe left strip"), "");
    EXPECT_EQ(driver.execute("pull"), "");
    EXPECT_EQ(driver.execute("scroll list 0 160"), "");
    EXPECT_EQ(driven->strip->contentOffset().x, 375);
    EXPECT_THAT(driven->log, ElementsAre("refresh", "more"));

    // The drag starts over the buttons and nothing there scrolls.
    EXPECT_EQ(touches.drag({100, 100}, {100, 300}), "error: nothing there moves");
}

}  // namespace
}  // namespace webtest
