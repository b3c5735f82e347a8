/*
 * Tests for the simulator's text view of the key window and its element lookup, all run against
 * the fixture's login screen. Screen::render lists what is visible as one element per line, with
 * children indented two spaces. The tests then change the screen by pushing, presenting, scrolling
 * or editing texts, and compare the new render. Screen::find resolves a handle to an element with
 * a kind, an optional row and an inert flag; the lookup tests call render before find.
 */
#include "SimFixture.h"

#include "kit/ui/AlertController.h"
#include "kit/ui/ScrollView.h"

namespace simtest {
namespace {

using kit::sim::Screen;

class ScreenTest : public SimTest {
protected:
    // Each test reads the fixture's window through this one Screen.
    Screen shown;
};

// Rows are labelled section.row. Buttons with no outlet name are listed by title. A button with
// neither outlet nor title gets a number handle, here #5, which find also accepts. The tab bar
// comes last.
TEST_F(ScreenTest, ListsTheTopScreenOneElementALine) {
    EXPECT_EQ(shown.render(),
              "nav \"登录\"\n"
              "label \"请登录\"\n"
              "field phoneTF placeholder \"手机号\"\n"
              "field passwordTF \"\"\n"
              "button loginBtn \"登录\"\n"
              "button \"帮助\" [disabled]\n"
              "button #5 image \"scan\"\n"
              "switch rememberSwitch off\n"
              "table fruitTable\n"
              "  row 0.0\n"
              "    label \"苹果\"\n"
              "    button buyBtn \"买\"\n"
              "  row 0.1\n"
              "    label \"梨\"\n"
              "    button buyBtn \"买\"\n"
              "  row 1.0\n"
              "    label \"桃\"\n"
              "    button buyBtn \"买\"\n"
              "tabs\n"
              "  tab \"商城\"\n"
              "  tab \"登录\" [selected]\n");
}

// With hidesBottomBarWhenPushed set, the expected text has no tabs block. The back item carries
// the previous screen's title.
TEST_F(ScreenTest, PushedScreenShowsBackAndBarButtonsAndHidesTheTabBar) {
    auto detail = std::make_shared<ViewController>();
    detail->title = "详情";
    detail->hidesBottomBarWhenPushed = true;
    detail->navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{.title = "工具"});
    shown.render();
    screen->navigationController()->pushViewController(detail, true);
    EXPECT_EQ(shown.render(), "nav \"详情\"\n  back \"‹ 登录\"\n  bar-right \"工具\"\n");
}

// Each label below is hidden one way, and the expected render leaves it out; the label placed at y
// 630 stays.
TEST_F(ScreenTest, LeavesOutWhatAPersonCannotSee) {
    auto add = [&](std::shared_ptr<View> parent, std::shared_ptr<View> v) {
        parent->addSubview(v);
        return v;
    };
    auto root = screen->view();
    // The size is zeroed after adding, so the frame passed in does not matter.
    add(root, std::make_shared<Label>(Rect{0, 600, 100, 20}, "empty frame"))->setSize({0, 0});
    add(root, std::make_shared<Label>(Rect{400, 600, 100, 20}, "off screen"));
    add(root, std::make_shared<Label>(Rect{0, 600, 100, 20}, "hidden"))->hidden = true;
    add(root, std::make_shared<Label>(Rect{0, 600, 100, 20}, "transparent"))->alpha = 0;
    auto hiddenParent = add(root, std::make_shared<View>(Rect{0, 600, 100, 20}));
    hiddenParent->hidden = true;
    add(hiddenParent, std::make_shared<Label>(Rect{0, 0, 100, 20}, "under hidden"));
    // The scroll view is 100 wide and its content is 200 wide. At offset 0, only the child
    // spanning x 0 to 100 is in view.
    auto pages = std::static_pointer_cast<ScrollView>(add(root, std::make_shared<ScrollView>(Rect{0, 560, 100, 50})));
    pages->contentSize = {200, 50};
    add(pages, std::make_shared<Label>(Rect{0, 0, 100, 20}, "page one"));
    add(pages, std::make_shared<Label>(Rect{100, 0, 100, 20}, "page two"));
    add(root, std::make_shared<Label>(Rect{0, 630, 100, 20}, "shown"));

    const std::string text = shown.render();
    for (const char* gone : {"empty frame", "off screen", "hidden", "transparent", "under hidden", "page two"}) {
        // The search includes the surrounding quotes so that "hidden" does not match inside "under
        // hidden".
        EXPECT_EQ(text.find(std::string("\"") + gone + "\""), std::string::npos) << gone;
    }
    // The visible scroll child is nested under the scroll view, and the top-level label follows at
    // the outer indent.
    EXPECT_NE(text.find("scroll #11\n  label \"page one\"\nlabel \"shown\"\n"), std::string::npos) << text;

    // With offset 100, page two's x of 100 maps to 0, so it now shows.
    pages->setContentOffset({100, 0});
    EXPECT_NE(shown.render().find("scroll #11\n  label \"page two\"\n"), std::string::npos);
}

// Nav, login button and tab also carry the first action's title, but find resolves to the action.
// The button under the alert is reported inert.
TEST_F(ScreenTest, AlertComesLastAndFreezesTheScreenUnderIt) {
    auto alert = AlertController::alertControllerWithTitle("提示", "密码错误", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("登录", AlertActionStyle::Default));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    screen->presentViewController(alert, true);
    const std::string text = shown.render();
    // Everything from the first "alert" onward must be exactly the alert block, so nothing renders
    // after it.
    EXPECT_EQ(text.substr(text.find("alert")),
              "alert \"提示\"\n  message \"密码错误\"\n  action \"登录\"\n  action \"取消\" [cancel]\n");
    ASSERT_NE(shown.find("登录"), nullptr);
    EXPECT_EQ(shown.find("登录")->kind, "action");
    EXPECT_TRUE(shown.find("loginBtn")->inert);
}

TEST_F(ScreenTest, FindsByOutletTextNumberAndRow) {
    shown.render();
    struct Case {
        const char* handle;
        const char* kind;
        std::optional<IndexPath> row;
    };
    const Case cases[] = {
        {"loginBtn", "button", std::nullopt},
        {"帮助", "button", std::nullopt},
        {"#5", "button", std::nullopt},
        {"buyBtn", "button", IndexPath{0, 0}},
        {"buyBtn@1.0", "button", IndexPath{1, 0}},
        {"buyBtn@1", "button", IndexPath{0, 1}},
        {"桃", "label", IndexPath{1, 0}},
        {"商城", "tab", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto* e = shown.find(c.handle);
        ASSERT_NE(e, nullptr) << c.handle;
        EXPECT_EQ(e->kind, c.kind) << c.handle;
        EXPECT_EQ(e->row, c.row) << c.handle;
    }
    // The table has only sections 0 and 1.
    EXPECT_EQ(shown.find("buyBtn@2.0"), nullptr);
    EXPECT_EQ(shown.find("nothing"), nullptr);
    EXPECT_EQ(shown.find("#99"), nullptr);
}


// What a terminal acts on is shown as an escape: C0, DEL, C1, the bidirectional embeddings,
// overrides and isolates, and bytes that are not well-formed UTF-8.
TEST(ScreenText, QuoteShowsWhatATerminalWouldActOnAsEscapes) {
    // The neighbour case uses code points just outside the escaped ranges, so it checks that those
    // ranges are exact.
    const std::pair<std::string, std::string> cases[] = {
        {"苹果 tree 🍎 \xc2\xa0", "\"苹果 tree 🍎 \xc2\xa0\""},  // printable, no-break space included
        {"a\"b\\c", R"("a\"b\\c")"},
        {"1\n2\t3\r", R"("1\n2\t3\r")"},
        {std::string("a\0b", 3), R"("a\x00b")"},
        {"\x1b[2J\x1b[H", R"("\x1B[2J\x1B[H")"},           // clear the screen, cursor home
        {"\x1b]0;owned\x07", R"("\x1B]0;owned\x07")"},     // set the title
        {"\x08\x7f", R"("\x08\x7F")"},                     // backspace, DEL
        {"\xc2\x9b" "2J\xc2\x85", R"("\u009B2J\u0085")"},   // C1: CSI, NEL
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae", R"("\u202A\u202B\u202C\u202D\u202E")"},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", R"("\u2066\u2067\u2068\u2069")"},
        {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa", "\"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa\""},  // neighbours stay
        {"\xff\x80", R"("\xFF\x80")"},                    // not UTF-8, a lone continuation byte
        {"\xe4\xb8", R"("\xE4\xB8")"},                    // cut short at the end
        {"\xe4" "a", R"("\xE4a")"},                       // cut short by an ASCII letter
        {"\xc0\xaf\xe0\x80\xaf", R"("\xC0\xAF\xE0\x80\xAF")"},  // overlong forms
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},            // a surrogate
        {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},    // past U+10FFFF
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(kit::sim::quote(text), shown) << shown;

    // visible adds no surrounding quotes and leaves the double quote unescaped. Passing true lets
    // newline through raw, while a lone 0x9B byte is still escaped.
    EXPECT_EQ(kit::sim::visible("say \"hi\"\n\x1b[2J"), R"(say "hi"\n\x1B[2J)");
    EXPECT_EQ(kit::sim::visible("one\ntwo\x9b", true), "one\ntwo\\x9B");
}

// The same hostile text goes into every source of text: title, button, table data, alert title,
// message and action.
TEST_F(ScreenTest, TextsFromOutsideCannotActOnTheTerminal) {
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J\xe2\x80\xae\xc2\x9b\xff";
    screen->title = hostile;
    screen->loginBtn->setTitle(hostile);
    // Cells read fruit when they are built, so reloadData is needed for the new text to show.
    screen->fruit[0][0] = hostile;
    screen->table->reloadData();
    auto alert = AlertController::alertControllerWithTitle(hostile, hostile, AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle(hostile, AlertActionStyle::Default));
    screen->presentViewController(alert, true);

    const std::string text = shown.render();
    const std::string escaped = R"("\x1B]0;owned\x07\x1B[2J\u202E\u009B\xFF")";
    for (const char* line : {"nav ", "button loginBtn ", "    label ", "alert ", "  message ", "  action "}) {
        // Prefixing the text with a newline lets the first line, "nav", match the same
        // newline-anchored pattern as the rest.
        EXPECT_NE(("\n" + text).find("\n" + std::string(line) + escaped + "\n"), std::string::npos) << line << "\n"
                                                                                               << text;
    }
    // Bytes 0x80 and above other than 0xFF are allowed because the screen's UTF-8 text uses them.
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f && c != 0xff)) << int(c);
    // The raw right-to-left override and C1 CSI sequences must not survive anywhere.
    for (const char* raw : {"\xe2\x80\xae", "\xc2\x9b"}) EXPECT_EQ(text.find(raw), std::string::npos);
}

}  // namespace
}  // namespace simtest
