/*
 * Tests the simulator's Driver. It takes one text command at a time, acts on the fixture's screen
 * as a person would, and returns "" on success or an explanation, usually an error line followed
 * by the command's usage. runScript feeds it lines, printing the rendered screen before each
 * command and an echo of the command with secure text masked. It counts failed commands and stops
 * at quit. A command returns only after the external work it started on the main run loop has
 * answered, unless it is prefixed with nowait. wait advances the manual clock. Request models such
 * work with a thread that hands its answer back to the run loop once released.
 */
#include "SimFixture.h"

#include "kit/foundation/Log.h"
#include "kit/net/Reachability.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Utf8.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace simtest {
namespace {

using kit::sim::Driver;

class DriverTest : public SimTest {
protected:
    // One driver per test, acting on the fixture's screen and tab bar.
    Driver driver;
};

TEST_F(DriverTest, TapsByOutletTextOrNumberAndRefusesWhatAPersonCannotTap) {
    // "#5" picks a control by its number; here that is the icon button, as the "icon" entry in the
    // log shows.
    EXPECT_EQ(driver.execute("tap loginBtn"), "");
    EXPECT_EQ(driver.execute("tap #5"), "");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"login /", "icon"}));
    // Each refusal names its reason: disabled, not found, or a view that takes no touches.
    EXPECT_EQ(driver.execute("tap 帮助"), "error: the tap does not reach '帮助': it is disabled");
    EXPECT_EQ(driver.execute("tap nothing"), "error: nothing called 'nothing' on the screen");
    EXPECT_EQ(driver.execute("tap 请登录"), "error: the tap does not reach '请登录': it takes no touches");
    EXPECT_EQ(driver.execute("dance"), "error: unknown command 'dance'; help lists the commands");

    auto overlay = ProgressOverlay::show(*screen->view(), "Loading...");
    // The button is enabled, but hit-testing finds the overlay on top of it.
    EXPECT_EQ(driver.execute("tap loginBtn"),
              "error: the tap does not reach 'loginBtn': it is covered by another view");
    // The fade started here must be over by the time the next command taps, or the overlay would
    // still block the tap.
    overlay->hide(true);
    EXPECT_EQ(driver.execute("tap loginBtn"), "");  // the fade has ended: the overlay is gone
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(DriverTest, TypesThroughTheDelegateAndMasksSecureFields) {
    // The words after the handle are typed as one text, spaces included, through the delegate,
    // which refuses what passes its limit.
    EXPECT_EQ(driver.execute("type phoneTF 138 0013 8000 99"), "");
    // The quotes keep the space inside one TEXT word and are not typed themselves.
    EXPECT_EQ(driver.execute("type passwordTF \"a b\""), "");
    EXPECT_EQ(screen->phoneTF->text, "138 0013 80");  // the delegate stops at 11 characters
    EXPECT_EQ(screen->passwordTF->text, "a b");
    const std::string text = driver.screen().render();
    // A secure field renders one dot per character, and the field typed into last carries
    // [editing].
    EXPECT_NE(text.find("field phoneTF \"138 0013 80\"\nfield passwordTF \"•••\" [editing]\n"), std::string::npos)
        << text;

    EXPECT_EQ(driver.execute("touch"), "");  // the background: nothing handles it, editing stays
    driver.execute("tap loginBtn");
    // The login action logs "login PHONE/PASSWORD"; the earlier "login /" was with both fields
    // empty.
    EXPECT_EQ(screen->log.back(), "login 138 0013 80/a b");
}

TEST_F(DriverTest, FlipsSwitchesAndActsInsideRows) {
    EXPECT_EQ(driver.execute("switch rememberSwitch on"), "");
    // Setting a switch to the state it already has is refused without an "error:" prefix.
    EXPECT_EQ(driver.execute("switch rememberSwitch on"), "'rememberSwitch' is already on");
    // row N SECTION selects a row of a given section, which the screen logs as "select 桃".
    EXPECT_EQ(driver.execute("row 0 1"), "");
    // A suffix after @ picks the copy of a handle inside one row. @1 reached 梨, and @0.0 reached
    // 苹果, the fruit of row 0 in section 0.
    EXPECT_EQ(driver.execute("tap buyBtn@1"), "");
    EXPECT_EQ(driver.execute("tap buyBtn@0.0"), "");
    EXPECT_EQ(driver.execute("row 5"), "error: there is no row 5 of section 0");
    EXPECT_EQ(driver.execute("swipe-delete 0"), "error: row 0 of section 0 offers no deletion");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"on", "select 桃", "buy 梨", "buy 苹果"}));
    EXPECT_FALSE(screen->table->indexPathForSelectedRow());  // the screen deselected it
}

TEST_F(DriverTest, RowsUnderAnotherViewCannotBeTapped) {
    // The footer spans y 320..420 in the view's frame, which covers row 0 of section 1 but not row
    // 0 of section 0.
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
    // While an alert shows, other commands, tap and back among them, are refused with a hint
    // naming the alert command.
    EXPECT_EQ(driver.execute("tap #5"), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_EQ(driver.execute("back"), "error: an alert is showing; answer it first (alert BUTTON)");
    EXPECT_EQ(driver.execute("alert 取消"), "error: the alert has no button '取消'");
    // Words after the button title are typed into the alert's text field before the button's
    // handler runs, so the handler reads "小明".
    EXPECT_EQ(driver.execute("alert 确定 小明"), "");
    EXPECT_EQ(screen->log.back(), "named 小明");
    // Pressing the button dismissed the alert, so there is nothing left to answer.
    EXPECT_EQ(driver.execute("alert 确定"), "error: no alert is showing");
}

TEST_F(DriverTest, GoesBackAndChoosesTabs) {
    EXPECT_EQ(driver.execute("back"), "error: there is no back button");
    // A pushed controller gives the screen a back button, and back pops it again, leaving one
    // controller.
    screen->navigationController()->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_EQ(driver.execute("back"), "");
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 1u);
    // tab accepts either a tab's title or its index.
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
    // pull starts the header refreshing, and render marks the table with [refreshing].
    EXPECT_TRUE(screen->table->refreshHeader()->isRefreshing());
    EXPECT_NE(driver.screen().render().find("table fruitTable [refreshing]"), std::string::npos);
    EXPECT_EQ(driver.execute("more"), "");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"pulled", "more"}));

    screen->fruit[0].assign(20, "李");
    screen->table->reloadData();
    // scroll sets the content offset to X Y, here 100 points down into the twenty rows just
    // loaded.
    EXPECT_EQ(driver.execute("scroll fruitTable 0 100"), "");
    EXPECT_EQ(screen->table->contentOffset().y, 100);

    // network sets the shared Reachability status by hand, to none, wwan or wifi.
    EXPECT_EQ(driver.execute("network none"), "");
    EXPECT_EQ(kit::net::Reachability::shared().status(), kit::net::ReachabilityStatus::NotReachable);
    EXPECT_EQ(driver.execute("network wwan"), "");
    EXPECT_EQ(kit::net::Reachability::shared().status(), kit::net::ReachabilityStatus::ReachableViaWWAN);
    EXPECT_EQ(driver.execute("network wifi"), "");
    EXPECT_EQ(driver.execute("network 5g"),
              "error: network: '5g' is not one of wifi|wwan|none\nusage: network wifi|wwan|none");
}

TEST_F(DriverTest, SaysWhatIsWrongWithACommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"type rememberSwitch abc", "error: 'rememberSwitch' is not a text field"},
        {"switch phoneTF on", "error: 'phoneTF' is not a switch"},
        {"scroll loginBtn 0 10", "error: 'loginBtn' is not a scroll view"},
        {"scroll loginBtn 0 ten", "error: scroll: Y is a number, not 'ten'\nusage: scroll HANDLE X Y"},
        {"pick loginBtn 0 0", "error: 'loginBtn' is not a picker"},
        {"pick nothing 0 0", "error: nothing called 'nothing' on the screen"},
        {"switch loginBtn maybe", "error: switch: 'maybe' is not one of on|off\nusage: switch HANDLE on|off"},
        {"tab", "error: tab: missing N\nusage: tab N"},
        {"tap", "error: tap: missing HANDLE\nusage: tap HANDLE"},
    };
    for (const auto& [command, answer] : cases) EXPECT_EQ(driver.execute(command), answer) << command;
}

TEST_F(DriverTest, WaitMovesTheManualClock) {
    int fired = 0;
    // A repeating one-second timer. wait 3.5 moves the manual clock 3.5 seconds, so it fires at 1,
    // 2 and 3, three times.
    kit::RunLoop::main().addTimer(1.0, true, [&](kit::Timer&) { ++fired; });
    EXPECT_EQ(driver.execute("wait 3.5"), "");
    EXPECT_EQ(fired, 3);
}

// A request stand-in: work under way on the run loop whose answer another thread hands over when
// the test releases it.
class Request {
public:
    // The work is counted on the test thread before the worker exists, so the run loop sees it as
    // pending from the start.
    explicit Request(std::function<void()> answer) {
        kit::RunLoop::main().beginExternalWork();
        // The thread blocks until released. endExternalWork then hands the answer to the main run
        // loop, where it runs, and the count drops (1 before, 0 after in the nowait test).
        thread_ = std::thread([this, answer = std::move(answer)] {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            kit::RunLoop::main().endExternalWork(answer);
        });
    }
    ~Request() {
        // Releasing in the destructor lets join return even if the test never answered.
        answer();
        thread_.join();
    }
    // Called from the test thread or from another thread. The flag is set under the mutex so the
    // waiting predicate sees it.
    void answer() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::thread thread_;
};

// A plain command returns once the requests it started have answered; after nowait it returns
// with them under way (animations still end), the next commands act meanwhile, and wait lets the
// answers in.
TEST_F(DriverTest, NowaitActsWhileARequestRunsAndWaitLetsItAnswer) {
    std::unique_ptr<Request> request;
    // Atomic because the answering thread polls it while the tap, on this thread, stores each new
    // Request.
    std::atomic<Request*> sent{nullptr};
    std::shared_ptr<ProgressOverlay> overlay;
    screen->loginBtn->addTarget([&](Control&) {
        screen->log.push_back("sent");
        // The button stays disabled until the answer runs, which is why the second nowait tap is
        // refused.
        screen->loginBtn->enabled = false;
        overlay = ProgressOverlay::show(*screen->view());
        overlay->hide(true);  // a fade: it ends within the command's settling
        // Replacing the unique_ptr destroys the earlier Request, which releases its thread and
        // joins it; by then that request has already answered.
        request = std::make_unique<Request>([&] {
            screen->log.push_back("answered");
            screen->loginBtn->enabled = true;
        });
        sent = request.get();
    });
    // nowait returns with the request pending: "sent" is logged but not "answered".
    EXPECT_EQ(driver.execute("nowait tap loginBtn"), "");
    EXPECT_EQ(screen->log, (std::vector<std::string>{"login /", "sent"}));
    EXPECT_EQ(overlay->superview(), nullptr) << "its animations have ended";
    EXPECT_EQ(driver.execute("nowait tap loginBtn"), "error: the tap does not reach 'loginBtn': it is disabled");
    EXPECT_EQ(driver.execute("nowait switch rememberSwitch on"), "");
    EXPECT_EQ(kit::RunLoop::main().externalWork(), 1);

    request->answer();
    // The released answer was handed to the run loop; wait 0 lets it run without moving the clock.
    EXPECT_EQ(driver.execute("wait 0"), "");
    // "on" comes before "answered", so the switch acted while the request was still under way.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"login /", "sent", "on", "answered"}));
    EXPECT_EQ(kit::RunLoop::main().externalWork(), 0);

    // Without nowait the tap waits for its answer, handed over from the other thread meanwhile.
    Request* first = sent;
    std::thread answering([&] {
        while (sent == first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sent.load()->answer();
    });
    EXPECT_EQ(driver.execute("tap loginBtn"), "");
    answering.join();
    EXPECT_EQ(screen->log.back(), "answered");

    EXPECT_EQ(driver.execute("nowait"), "error: nowait: missing COMMAND\nusage: nowait COMMAND");
    EXPECT_EQ(driver.execute("nowait dance"), "error: unknown command 'dance'; help lists the commands");
    // echo masks what is typed into a secure field, one dot per character, through any number of
    // nowait prefixes, and keeps the spacing before it.
    EXPECT_EQ(driver.echo("nowait type passwordTF abc"), "nowait type passwordTF •••");
    EXPECT_EQ(driver.echo("nowait  nowait type passwordTF \"a b\""), "nowait  nowait type passwordTF •••");
}

// Asks that every change be made at the end of the text, where it counts the end itself in UTF-16
// units; refuses "#".
class AtTheEnd : public TextFieldDelegate {
public:
    // A change with nonzero length is a deletion and shrinks the count. An insertion is counted as
    // misplaced unless it starts exactly at the counted end.
    bool shouldChangeCharactersInRange(TextField&, Range range, const std::string& text) override {
        if (range.length > 0) {
            units -= range.length;
            return true;
        }
        if (range.location != units) ++misplaced;
        if (text == "#") return false;
        // The count is kept in UTF-16 units, as the ranges are: 梨 adds 1 and the emoji adds 2.
        units += kit::ui::utf16Length(text);
        return true;
    }
    std::size_t units = 0;
    int misplaced = 0;
};

TEST_F(DriverTest, TypesALongTextAndTextsAHandlerRewrites) {
    struct Case {
        const char* name;
        std::string typed;
        std::string expected;
        bool dropX = false;  // a handler takes every "x" out of the text as it is typed
    };
    std::string longText, longExpected;
    for (int i = 0; i < 20000; ++i) {
        // The pieces cycle through 1, 3 and 4 UTF-8 bytes and "#". The delegate refuses "#", so
        // the expected text drops every fourth piece: 5000 of the 20000.
        const char* piece = i % 4 == 0 ? "a" : i % 4 == 1 ? "梨" : i % 4 == 2 ? "\U0001F600" : "#";
        longText += piece;
        if (i % 4 != 3) longExpected += piece;
    }
    // Besides the long text, a handler edits the text during typing, and an invalid byte is
    // expected to come out as U+FFFD.
    const Case cases[] = {
        {"a long text of one, two and four bytes, some refused", longText, longExpected},
        {"a handler shortening the text", "axx梨x\U0001F600xb", "a梨\U0001F600b", true},
        {"a byte that is no character", "a\xff" "b", "a\uFFFD" "b"},
    };
    auto field = screen->passwordTF;
    field->secureTextEntry = false;
    for (const auto& c : cases) {
        auto delegate = std::make_shared<AtTheEnd>();
        // type first deletes what the field holds, which the delegate subtracts, so its count
        // starts at that length in UTF-16 units.
        delegate->units = kit::ui::utf16Length(field->text);
        field->delegate = delegate;
        // Drops the previous case's handler, which captured that case's delegate.
        field->removeTargets(ControlEvent::EditingChanged);
        if (c.dropX) {
            field->addTarget([&](Control&) {
                if (const auto x = field->text.find('x'); x != std::string::npos) {
                    field->text.erase(x, 1);
                    // The handler removes one unit that the delegate had counted, so the count is
                    // lowered to stay equal to the field's end.
                    --delegate->units;
                }
            }, ControlEvent::EditingChanged);
        }
        // quote makes the whole text one word, with bytes such as the invalid one written as
        // escapes.
        EXPECT_EQ(driver.execute("type passwordTF " + kit::sim::quote(c.typed)), "") << c.name;
        EXPECT_EQ(field->text, c.expected) << c.name;
        // Zero misplaced means every insertion was made at the end the delegate counted.
        EXPECT_EQ(delegate->misplaced, 0) << c.name;
    }
}

// quit ends the script at once: an animation under way is not waited for.
TEST_F(DriverTest, QuitWaitsForNothing) {
    auto overlay = ProgressOverlay::show(*screen->view());
    overlay->hide(true);
    const auto before = kit::RunLoop::main().now();
    EXPECT_EQ(driver.execute("quit"), "");
    EXPECT_TRUE(driver.quitRequested());
    // The clock did not move and the overlay is still attached, so quit ran none of the fade.
    EXPECT_EQ(kit::RunLoop::main().now(), before);
    EXPECT_NE(overlay->superview(), nullptr);
}

TEST_F(DriverTest, ScriptPrintsTheScreenAfterEveryStep) {
    screen->view()->subviews();  // the fixture's screen, reduced to two controls for a short output
    // The list is copied because removeFromSuperview changes the subviews during the loop.
    for (auto& v : std::vector(screen->view()->subviews())) {
        if (v != screen->loginBtn && v != screen->rememberSwitch) v->removeFromSuperview();
    }
    // The comment and the blank line are neither echoed nor run, and leading spaces are trimmed
    // from the echo. Nothing after quit runs, so the log holds one entry.
    std::istringstream in("# a comment\n\ntap loginBtn\n  switch rememberSwitch maybe\nquit\ntap loginBtn\n");
    std::ostringstream out;
    kit::sim::runScript(in, out, driver);
    const std::string screenText =
        "nav \"登录\"\nbutton loginBtn \"登录\"\nswitch rememberSwitch off\ntabs\n  tab \"商城\"\n  tab \"登录\" "
        "[selected]\n";
    // Each step prints "----", the screen, then "> " with the command and its error if it has one.
    // After quit only the echo follows.
    EXPECT_EQ(out.str(), "----\n" + screenText + "> tap loginBtn\n----\n" + screenText +
                             "> switch rememberSwitch maybe\nerror: switch: 'maybe' is not one of on|off\nusage: switch HANDLE "
                             "on|off\n----\n" + screenText +
                             "> quit\n");
    EXPECT_EQ(screen->log.size(), 1u);
    EXPECT_TRUE(driver.quitRequested());
}


// Every command of the table, with a line short of words (what is missing) and one with a word
// too many (null where a command takes no words, or where its last argument takes the rest of the
// line). Neither line runs the command.
TEST_F(DriverTest, EveryCommandWithTooFewOrTooManyWordsShowsItsUsage) {
    struct Case {
        const char* usage;
        const char* tooFew;
        const char* missing;
        const char* tooMany;
        const char* extra;
    };
    const Case cases[] = {
        {"tap HANDLE", "tap", "HANDLE", "tap loginBtn now", "'now'"},
        {"type HANDLE TEXT", "type phoneTF", "TEXT", nullptr, nullptr},
        {"switch HANDLE on|off", "switch rememberSwitch", "on|off", "switch rememberSwitch on off", "'off'"},
        {"row N [SECTION]", "row", "N", "row 0 1 2", "'2'"},
        {"swipe-delete N [SECTION]", "swipe-delete", "N", "swipe-delete 0 0 0 0", "2 words too many: '0 0'"},
        {"swipe left|right [HANDLE]", "swipe", "left|right", "swipe left fruitTable again", "'again'"},
        {"scroll HANDLE X Y", "scroll fruitTable", "X Y", "scroll fruitTable 0 10 20", "'20'"},
        {"pick HANDLE COMPONENT ROW", "pick", "HANDLE COMPONENT ROW", "pick p 0 0 0", "'0'"},
        {"choose FILE", "choose", "FILE", nullptr, nullptr},
        {"touch", nullptr, nullptr, "touch loginBtn", "'loginBtn'"},
        {"pull", nullptr, nullptr, "pull down", "'down'"},
        {"more", nullptr, nullptr, "more rows", "'rows'"},
        {"back", nullptr, nullptr, "back 2", "'2'"},
        {"tab N", "tab", "N", "tab 0 1", "'1'"},
        {"alert BUTTON [TEXT]", "alert", "BUTTON", nullptr, nullptr},
        {"wait SECONDS", "wait", "SECONDS", "wait 1 s", "'s'"},
        {"open URL", "open", "URL", "open mivo://a mivo://b", "'mivo://b'"},
        {"network wifi|wwan|none", "network", "wifi|wwan|none", "network none now", "'now'"},
        {"nowait COMMAND", "nowait", "COMMAND", nullptr, nullptr},
        {"show", nullptr, nullptr, "show all", "'all'"},
        {"help [COMMAND]", nullptr, nullptr, "help tap now", "'now'"},
        {"quit", nullptr, nullptr, "quit now", "'now'"},
    };
    // Saved so the end of the test can show that no network line changed the status.
    const auto network = kit::net::Reachability::shared().status();
    std::set<std::string> covered;
    for (const auto& c : cases) {
        const std::string usage = c.usage;
        // The command's name is the first word of its usage.
        const std::string name = usage.substr(0, usage.find(' '));
        covered.insert(name);
        ASSERT_NE(Driver::command(name), nullptr) << name;
        EXPECT_EQ(Driver::command(name)->usage(), usage);
        if (c.tooFew) {
            EXPECT_EQ(driver.execute(c.tooFew), "error: " + name + ": missing " + c.missing + "\nusage: " + usage);
        }
        if (c.tooMany) {
            const std::string extra = c.extra;
            // A single extra word gets the "a word too many: " prefix. Where the extra field
            // already holds a count such as "2 words too many", it is used as it stands.
            EXPECT_EQ(driver.execute(c.tooMany), "error: " + name + ": " +
                                                     (extra.starts_with("'") ? "a word too many: " : "") + extra +
                                                     "\nusage: " + usage);
        }
    }
    // Matching the table's size makes a new command without a case here fail the test.
    EXPECT_EQ(covered.size(), Driver::commands().size()) << "a command of the table has no case here";
    // None of the lines ran: no log entry, no typed text, no quit and no change of network.
    EXPECT_TRUE(screen->log.empty());
    EXPECT_EQ(screen->phoneTF->text, "");
    EXPECT_FALSE(driver.quitRequested());
    EXPECT_EQ(kit::net::Reachability::shared().status(), network);
}

TEST_F(DriverTest, WrongWordsNameTheCommandAndUnknownOnesPointToHelp) {
    const std::pair<const char*, const char*> cases[] = {
        {"dance", "error: unknown command 'dance'; help lists the commands"},
        {"help dance", "error: there is no command 'dance'; help lists them"},
        {"help swipe", "usage: swipe left|right [HANDLE]\nturn a paging scroll view or a carousel one page (the first "
                       "one, or HANDLE)"},
        {"type phoneTF \"138", "error: type: a quote is not closed\nusage: type HANDLE TEXT"},
        {"tap \"login", "error: tap: a quote is not closed\nusage: tap HANDLE"},
        {"\"tap x", "error: a quote is not closed"},
        {"open", "error: open: missing URL\nusage: open URL"},
        {"open safepay", "error: open: 'safepay' is not a link (scheme:...)\nusage: open URL"},
        {"open ://x", "error: open: '://x' is not a link (scheme:...)\nusage: open URL"},
        {"open mivo://safepay/", "error: the application does not open mivo://safepay/"},  // no delegate here
        {"row one", "error: row: N is a whole number, not 'one'\nusage: row N [SECTION]"},
        {"wait nan", "error: wait: SECONDS is a number, not 'nan'\nusage: wait SECONDS"},
        {"wait inf", "error: wait: SECONDS is a number, not 'inf'\nusage: wait SECONDS"},
        {"wait -1", "error: wait: SECONDS is a number from 0 on\nusage: wait SECONDS"},
        {"swipe up", "error: swipe: 'up' is not one of left|right\nusage: swipe left|right [HANDLE]"},
    };
    for (const auto& [command, answer] : cases) EXPECT_EQ(driver.execute(command), answer) << command;
    // help with no word lists each usage, two spaces, then the command's description.
    EXPECT_NE(driver.execute("help").find("\npick HANDLE COMPONENT ROW  choose a row in a picker view\n"),
              std::string::npos);
}

TEST_F(DriverTest, QuotedWordsReadTheEscapesTheScreenWrites) {
    // A title made of control bytes, a non-ASCII character, a tab and a byte that is not UTF-8.
    const std::string hostile = "\x1b]0;owned\x07 \xe2\x80\xae" "abc\t\xff";
    screen->loginBtn->setTitle(hostile);
    driver.screen().refresh();
    // quote writes these as escapes. The tap below reads the quoted handle back into exactly this
    // title and finds the button.
    const std::string handle = kit::sim::quote(hostile);
    EXPECT_EQ(handle, "\"\\x1B]0;owned\\x07 \\u202Eabc\\t\\xFF\"");
    EXPECT_EQ(driver.execute("tap " + handle), "");
    EXPECT_EQ(screen->log, std::vector<std::string>{"login /"});
    EXPECT_EQ(driver.execute("type phoneTF \"a\\\"b\\\\c\\u00e9\""), "");
    EXPECT_EQ(screen->phoneTF->text, "a\"b\\c\xc3\xa9");
}

TEST_F(DriverTest, ScriptCountsTheCommandsThatFailed) {
    std::istringstream in("tap loginBtn\ntap\n# a comment\ndance\nswitch rememberSwitch on\n");
    std::ostringstream out;
    const auto summary = kit::sim::runScript(in, out, driver);
    // The comment line is not counted, so there are four commands; "tap" and "dance" are the two
    // that fail.
    EXPECT_EQ(summary.commands, 4);
    EXPECT_EQ(summary.failed, 2);

    std::istringstream clean("show\nquit\n");
    // The same out is reused; only the count of failures is checked.
    EXPECT_EQ(kit::sim::runScript(clean, out, driver).failed, 0);
}

// A command that leaves the screen as it was shows what the application wrote to the debug log
// meanwhile (the last lines, escaped), and the log still gets them.
TEST_F(DriverTest, ScriptShowsTheDebugLogWhenACommandChangesNothing) {
    // The capture shows that the log still receives the raw line that the script output escapes.
    kit::LogCapture capture;
    screen->iconBtn->addTarget([](Control&) {
        for (int i = 1; i <= 4; ++i) kit::log("line " + std::to_string(i));
        kit::log("请求失败：\x1b[2Jtimed out");
    });
    screen->loginBtn->addTarget([this](Control&) {
        kit::log("logged in");
        screen->title = "已登录";
    });
    // tap #5 logs five lines and leaves the screen as it was, so the last three are shown with a
    // count of the two earlier ones.
    std::istringstream in("tap #5\ntap loginBtn\nswitch rememberSwitch on\ntap \"\\x1b[2J\"\nshow\n");
    std::ostringstream out;
    kit::sim::runScript(in, out, driver);
    const std::string text = out.str();
    EXPECT_NE(text.find("> tap #5\nnothing changed on the screen; the debug log says:\n"
                        "  (2 earlier lines in the debug log)\n  line 3\n  line 4\n  请求失败：\\x1B[2Jtimed out\n----\n"),
              std::string::npos)
        << text;
    // The screen changed: nothing more is said.
    EXPECT_NE(text.find("> tap loginBtn\n----\n"), std::string::npos) << text;
    // Nothing was logged: nothing more is said.
    EXPECT_NE(text.find("> switch rememberSwitch on\n----\n"), std::string::npos) << text;
    // A command's own words are not passed raw to the terminal either.
    EXPECT_NE(text.find("> tap \"\\x1b[2J\"\nerror: nothing called '\\x1B[2J' on the screen\n"), std::string::npos)
        << text;
    // No raw escape byte reaches the output, from the log or from a command's words.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_TRUE(capture.contains("请求失败：\x1b[2Jtimed out"));
}

TEST_F(DriverTest, EchoShowsSecureTextAsTheFieldShowsIt) {
    screen->loginBtn->addTarget([this](Control&) {
        auto alert = AlertController::alertControllerWithTitle("支付密码", "", AlertControllerStyle::Alert);
        alert->addTextFieldWithConfigurationHandler([](TextField& f) { f.secureTextEntry = true; });
        alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default));
        screen->presentViewController(alert, true);
    });
    std::istringstream in(
        "type passwordTF abc123\ntype phoneTF 138\ntype passwordTF \"p w\"\ntap loginBtn\nalert 确定 口令 9\n");
    std::ostringstream out;
    kit::sim::runScript(in, out, driver);
    const std::string text = out.str();
    // Six dots for six characters, while the non-secure phoneTF is echoed plainly.
    EXPECT_NE(text.find("> type passwordTF ••••••\n"), std::string::npos) << text;
    EXPECT_NE(text.find("> type phoneTF 138\n"), std::string::npos) << text;
    EXPECT_NE(text.find("> type passwordTF •••\n"), std::string::npos) << text;
    // The alert's field is secure, so the words after the button title are masked: "口令 9" is four
    // characters, hence four dots.
    EXPECT_NE(text.find("> alert 确定 ••••\n"), std::string::npos) << text;
    for (const char* secret : {"abc123", "p w", "口令"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(screen->passwordTF->text, "p w");
}

}  // namespace
}  // namespace simtest
