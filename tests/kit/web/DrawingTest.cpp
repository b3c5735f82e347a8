// The web renderer: what each kind of view draws, where, in which colours; what is left out;
// clipping; the bars, alerts and lists; and the JSON the page reads.
#include "WebFixture.h"

#include "kit/ui/AlertController.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

namespace webtest {
namespace {

using namespace kit::ui;
using kit::web::draw;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Fixture for the drawing tests; drawnOf lets each table case below be written as one function
// that adds views to a fresh screen.
class DrawingTest : public WebTest {
protected:
    // A screen whose view holds what `build` adds.
    std::vector<std::string> drawnOf(const std::function<void(View&)>& build) {
        // Each call makes a new screen, so views from an earlier case are not left on the one
        // being checked.
        auto screen = std::make_shared<ViewController>();
        // The screen is shown before `build` runs, so the views are added to a screen already on
        // the window, and `drawn()` reads the lines after every view is in place.
        show(screen);
        build(*screen->view());
        return drawn();
    }
};

// Constructs a T from the arguments, adds it to `parent` and returns it, so a case can keep
// setting properties after the view is already in the tree.
template <class T, class... Args>
std::shared_ptr<T> add(View& parent, Args&&... args) {
    auto view = std::make_shared<T>(std::forward<Args>(args)...);
    parent.addSubview(view);
    return view;
}

// One table case. `name` labels a failure through SCOPED_TRACE, and `expected` lists the drawn
// lines in order; an empty list means the case must draw nothing.
struct Case {
    const char* name;
    std::function<void(View&)> build;
    std::vector<std::string> expected;
};

// Each case starts from an empty screen whose view sits at the window's origin, so a frame given
// in the screen's view appears unchanged in the line.
TEST_F(DrawingTest, EachKindOfViewDrawsItsPartsWhereItStands) {
    const Case cases[] = {
        {"a view: background, border, corners",
         [](View& root) {
             // The frame is printed as given, [10,20,100,50], because its parent starts at (0,0).
             auto v = add<View>(root, Rect{10, 20, 100, 50});
             v->backgroundColor = Color::red();
             v->layer.borderWidth = 2;
             // rgb255 sets alpha to 1, so the colour prints as rgba(0,0,255,1).
             v->layer.borderColor = Color::rgb255(0, 0, 255);
             v->layer.cornerRadius = 8;
         },
         {"box view [10,20,100,50] fill=rgba(255,0,0,1) border=2 rgba(0,0,255,1) radius=8"}},
        {"a label: font size, colour, alignment, line breaking",
         [](View& root) {
             // The newline in the text is printed escaped as \n inside the quoted text.
             auto label = add<Label>(root, Rect{20, 40, 200, 30}, "请登录\n第二行");
             label->fontSize = 15;
             label->textColor = Color::rgb255(51, 51, 51);
             label->textAlignment = TextAlignment::Center;
             // 0 lines prints as lines=0; the outlet name is printed after the kind, as "label
             // hintLabel".
             label->numberOfLines = 0;
             label->outletName = "hintLabel";
         },
         {"text label hintLabel [20,40,200,30] \"请登录\\n第二行\" 15pt rgba(51,51,51,1) center lines=0"}},
        {"a button: background, title in its state's colour, selected",
         [](View& root) {
             // A button draws two lines: a box for its background and a text for its title, in the
             // same frame.
             auto button = add<Button>(root, Rect{20, 100, 100, 40});
             button->backgroundColor = Color::orange();
             // The title set for the normal state is not drawn, because `selected` is true below;
             // the selected state's title "已选" and its green are drawn.
             button->setTitle("登录");
             button->setTitle("已选", ControlState::Selected);
             button->setTitleColor(Color::green(), ControlState::Selected);
             button->titleFontSize = 16;
             button->selected = true;
         },
         {"box button [20,100,100,40] fill=rgba(255,128,0,1)",
          "text button [20,100,100,40] \"已选\" 16pt rgba(0,255,0,1) center selected"}},
        {"a disabled button with an image: the image at its size, in the middle",
         [](View& root) {
             // Registering a 30×20 size lets the image be centred in the 60×40 button: x =
             // (60−30)/2 = 15 and y = (40−20)/2 = 10, giving [15,10,30,20]. The registration is
             // cleared after each case.
             Image::registerSize("scan", {30, 20});
             auto button = add<Button>(root, Rect{0, 0, 60, 40});
             button->setImage("scan");
             button->enabled = false;
         },
         {"image button [15,10,30,20] \"scan\" disabled"}},
        {"a field without text shows its placeholder",
         [](View& root) {
             // With no text, the placeholder is drawn in grey rgba(199,199,205,1) at the field's
             // font size, 15pt.
             auto field = add<TextField>(root, Rect{20, 140, 300, 30});
             field->placeholder = "请输入手机号";
             field->fontSize = 15;
         },
         {"text field [20,140,300,30] \"请输入手机号\" 15pt rgba(199,199,205,1)"}},
        {"a secure field shows a bullet for each character",
         [](View& root) {
             // "abc密码" has five characters (three Latin, two Chinese) but nine bytes in UTF-8, so
             // the five bullets show that the count is by character. With no size set, the field
             // draws at 17pt in black.
             auto field = add<TextField>(root, Rect{20, 180, 300, 30});
             field->text = "abc密码";
             field->secureTextEntry = true;
         },
         {"text field [20,180,300,30] \"•••••\" 17pt rgba(0,0,0,1)"}},
        {"a switch",
         [](View& root) {
             // Only the on state is printed after the frame.
             auto sw = add<Switch>(root, Rect{300, 200, 51, 31});
             sw->setOn(true);
         },
         {"switch switch [300,200,51,31] on"}},
        {"an image view shows its image by name",
         [](View& root) { add<ImageView>(root, Rect{0, 0, 375, 200}, Image::named("banner.jpg")); },
         {"image image [0,0,375,200] \"banner.jpg\""}},
        {"a page control",
         [](View& root) {
             // currentPage counts from 0, so page 1 of 3 prints as 2/3.
             auto dots = add<PageControl>(root, Rect{0, 170, 375, 30});
             dots->numberOfPages = 3;
             dots->currentPage = 1;
         },
         {"dots page [0,170,375,30] 2/3"}},
        {"hidden views, views of alpha 0 and everything in them draw nothing",
         [](View& root) {
             // Every view here must drop out: a hidden label; a view of alpha 0 together with its
             // child; a label of zero width; and a label at x=400, past the right edge of the
             // 375-point-wide screen.
             add<Label>(root, Rect{0, 0, 100, 20}, "hidden")->hidden = true;
             auto faded = add<View>(root, Rect{0, 30, 200, 100});
             faded->backgroundColor = Color::red();
             faded->alpha = 0;
             add<Label>(*faded, Rect{0, 0, 100, 20}, "inside");
             add<Label>(root, Rect{0, 150, 0, 20}, "no width");
             add<Label>(root, Rect{400, 150, 100, 20}, "off the screen");
         },
         {}},
        {"a clipping view cuts its children at its edges",
         [](View& root) {
             // The box spans x 10 to 110. The first label starts at 10+50 = 60, so it is cut to
             // [60,10,50,50]. The second starts at 130, wholly past the edge, and draws nothing.
             auto box = add<View>(root, Rect{10, 10, 100, 50});
             box->layer.masksToBounds = true;
             add<Label>(*box, Rect{50, 0, 100, 50}, "半在外面");
             add<Label>(*box, Rect{120, 0, 100, 50}, "全在外面");
         },
         {"text label [60,10,100,50] \"半在外面\" 17pt rgba(0,0,0,1) clip=[60,10,50,50]"}},
        {"a view that does not clip lets its children show outside it",
         [](View& root) {
             // The box has no size and no background, so it draws no line itself, yet its child is
             // still placed at (10,10).
             auto box = add<View>(root, Rect{10, 10, 0, 0});
             add<Label>(*box, Rect{0, 0, 100, 20}, "外");
         },
         {"text label [10,10,100,20] \"外\" 17pt rgba(0,0,0,1)"}},
        {"alphas multiply on the way down",
         [](View& root) {
             // The parent draws nothing of its own, but its alpha carries down: 0.5 × 0.5 gives
             // the label opacity 0.25.
             auto half = add<View>(root, Rect{0, 0, 100, 100});
             half->alpha = 0.5;
             add<Label>(*half, Rect{0, 0, 100, 20}, "淡")->alpha = 0.5;
         },
         {"text label [0,0,100,20] \"淡\" 17pt rgba(0,0,0,1) opacity=0.25"}},
        {"a progress overlay: a dark panel with a spinner and its text in the middle",
         [](View& root) { ProgressOverlay::show(root, "Loading..."); },
         {"box overlay [132,279,111,110] fill=rgba(0,0,0,0.8) radius=8", "spinner overlay [169,299,37,37]",
          "text overlay [152,348,71,21] \"Loading...\" 16pt rgba(255,255,255,1) center lines=0 bold"}},
        {"a toast: the text alone in its panel",
         [](View& root) { ProgressOverlay::show(root, "已复制", ProgressOverlayMode::Text); },
         {"box toast [144,303,88,61] fill=rgba(0,0,0,0.8) radius=8",
          "text toast [164,323,48,21] \"已复制\" 16pt rgba(255,255,255,1) center lines=0 bold"}},
    };
    // Each case builds on a new screen. Registered image sizes are cleared after each one, so the
    // "scan" size does not reach later cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(drawnOf(c.build), ElementsAreArray(c.expected));
        Image::clearRegisteredSizes();
    }
}

// In the affine matrix, x' = a·x + c·y + e and y' = b·x + d·y + f.
TEST_F(DrawingTest, TransformsTurnTheViewAboutItsCentre) {
    auto screen = std::make_shared<ViewController>();
    show(screen);
    auto page = add<View>(*screen->view(), Rect{0, 0, 100, 50});
    page->backgroundColor = Color::white();
    // A quarter turn, π/2 radians, about the view's centre (50,25).
    page->transform = Transform::rotationBy(std::numbers::pi / 2);
    auto drawing = draw(window);
    // The page's box is the second shape; one other shape is drawn before it.
    ASSERT_EQ(drawing.shapes.size(), 2u);
    // Moving the centre to the origin, turning, and moving it back gives e = 50 − (a·50 + c·25) =
    // 50 + 25 = 75 and f = 25 − (b·50 + d·25) = −25.
    const auto& m = drawing.shapes[1].transform;
    // A quarter turn about (50, 25): the corner (0, 0) goes to (75, -25).
    EXPECT_NEAR(m.a * 0 + m.c * 0 + m.e, 75, 1e-9);
    EXPECT_NEAR(m.b * 0 + m.d * 0 + m.f, -25, 1e-9);
    // cos(π/2) = 0 and sin(π/2) = 1, so a = 0 and b = 1; checking e and f alone would miss a turn
    // the wrong way.
    EXPECT_NEAR(m.a, 0, 1e-9);
    EXPECT_NEAR(m.b, 1, 1e-9);
}

// A table of ten rows of 50 points, scrolled by 75: its rows as the model places them, cut at the
// table's edges, each with its separator; the selected row highlighted, the disclosure mark drawn.
class Rows : public ViewController, public TableViewDataSource {
public:
    // The frame covers y 100 to 300. With rows of 50 and an offset of 75, row r stands at y = 100
    // + 50r − 75. Row 1 is at 75, cut to its lower 25 points; row 5 is at 275, cut to its upper
    // 25.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 100, 375, 200});
    void viewDidLoad() override {
        table->rowHeight = 50;
        // The factory makes a plain cell when no cell is free for reuse.
        table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
        table->setDataSource(weakFrom(this));
        view()->addSubview(table);
    }
    // Ten rows of 50 give 500 points of content; the section index is ignored.
    int numberOfRowsInSection(TableView&, int) override { return 10; }
    // Every cell is dequeued and then filled, so a reused cell gets its own row's text.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row", p);
        cell->textLabel()->text = "第" + std::to_string(p.row) + "行";
        // The accessory is set on every row, not only row 2, so a reused cell does not keep the
        // mark from an earlier row.
        cell->accessoryType = p.row == 2 ? TableViewCellAccessoryType::DisclosureIndicator : TableViewCellAccessoryType::None;
        return cell;
    }
};

// Row 2 is at 125 with its disclosure mark, and the selected row 3 is at 175 in grey 217. Row 3's
// separator sits half a point above its bottom: 175 + 50 − 0.5 = 224.5.
TEST_F(DrawingTest, TablesDrawTheirVisibleRowsScrolledAsTheModelSays) {
    auto rows = std::make_shared<Rows>();
    show(rows);
    // The offset must be set before selecting and drawing, since each expected y below subtracts
    // 75.
    rows->table->setContentOffset({0, 75});
    rows->table->selectRowAtIndexPath(IndexPath{0, 3});
    const auto shown = drawn();
    EXPECT_THAT(shown, testing::Contains("text label [15,75,345,50] \"第1行\" 17pt rgba(0,0,0,1) clip=[15,100,345,25]"));
    EXPECT_THAT(shown, testing::Contains("box row [0,125,375,50] fill=rgba(255,255,255,1)"));
    EXPECT_THAT(shown, testing::Contains("text accessory [345,125,20,50] \"›\" 24pt rgba(199,199,204,1) center"));
    EXPECT_THAT(shown, testing::Contains("box row [0,175,375,50] fill=rgba(217,217,217,1)"));
    EXPECT_THAT(shown, testing::Contains("box separator [15,224.5,360,0.5] fill=rgba(200,199,204,1)"));
    // Row 5 shows its top 25 points; row 6 is not on show at all.
    EXPECT_THAT(shown, testing::Contains("text label [15,275,345,50] \"第5行\" 17pt rgba(0,0,0,1) clip=[15,275,345,25]"));
    // Row 6 would start at 100 + 300 − 75 = 325, below the frame's bottom at 300.
    for (const auto& line : shown) EXPECT_THAT(line, testing::Not(HasSubstr("第6行")));
}

// Both refresh controls are attached to the same ten-row table: 500 points of content in a
// 200-point frame.
TEST_F(DrawingTest, RefreshHeaderAndFooterShowWhatTheyAreDoing) {
    auto rows = std::make_shared<Rows>();
    show(rows);
    rows->table->setRefreshHeader(std::make_shared<RefreshHeader>([] {}));
    rows->table->setRefreshFooter(std::make_shared<RefreshFooter>([] {}));
    // While refreshing, the header's text is drawn at the table's top, y = 100.
    rows->table->refreshHeader()->beginRefreshing();
    // An offset of 300 is 500 − 200, the last scroll position without any inset.
    rows->table->setContentOffset({0, 300});  // the end of the rows: the footer would stand below the frame
    rows->table->refreshFooter()->endRefreshingWithNoMoreData();
    const auto shown = drawn();
    EXPECT_THAT(shown, testing::Contains("text refresh-header [132.5,100,160,44] \"正在刷新数据中...\" 14pt rgba(128,128,128,1)"));
    bool footer = false;
    // The footer's finished text must appear on no line at all.
    for (const auto& line : shown) footer = footer || line.find("\"已经全部加载完毕\"") != std::string::npos;
    EXPECT_FALSE(footer) << "the footer stands below the table's frame";

    rows->table->contentInset.bottom = 44;  // as the footer's room
    // 344 = 500 + 44 − 200, so the footer's content y of 500 lands at 100 + 500 − 344 = 256, and
    // its 44 points end exactly at the frame's bottom, 300.
    rows->table->setContentOffset({0, 344});
    EXPECT_THAT(drawn(), testing::Contains("text refresh-footer [0,256,375,44] \"已经全部加载完毕\" 14pt rgba(128,128,128,1) center"));
}

class Grid : public ViewController, public CollectionViewDataSource {
public:
    std::shared_ptr<CollectionView> grid = std::make_shared<CollectionView>(
        Rect{0, 64, 375, 300}, CollectionViewFlowLayout{.itemSize = {100, 100}, .minimumLineSpacing = 10,
                                                        .minimumInteritemSpacing = 10, .sectionInset = {10, 17.5, 10, 17.5}});
    void viewDidLoad() override {
        grid->registerCell("item", [] {
            auto cell = std::make_shared<CollectionViewCell>();
            // The label sits at y = 80 in the cell, so its line reads 80 points below the cell's
            // top.
            cell->contentView()->addSubview(std::make_shared<Label>(Rect{0, 80, 100, 20}));
            return cell;
        });
        grid->setDataSource(weakFrom(this));
        view()->addSubview(grid);
    }
    // Seven items leave one item alone on the third line.
    int numberOfItemsInSection(CollectionView&, int) override { return 7; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& g, IndexPath p) override {
        auto cell = g.dequeueReusableCellWithReuseIdentifier("item", p);
        cell->backgroundColor = Color::white();
        // This takes the content view's last subview as the label, which holds only while the
        // factory above adds nothing after it.
        std::static_pointer_cast<Label>(cell->contentView()->subviews().back())->text = "苗" + std::to_string(p.item());
        return cell;
    }
};

// The first line is at 64 + 10 = 74, so its labels are at 154; the second line is at 184, with
// labels at 264. The third line is at 294, and the frame's bottom at 364 cuts it to 70 points.
TEST_F(DrawingTest, GridsDrawTheirItemsInLines) {
    show(std::make_shared<Grid>());
    const auto shown = drawn();
    EXPECT_THAT(shown, testing::Contains("text label [17.5,154,100,20] \"苗0\" 17pt rgba(0,0,0,1)"));
    EXPECT_THAT(shown, testing::Contains("text label [127.5,154,100,20] \"苗1\" 17pt rgba(0,0,0,1)"));
    EXPECT_THAT(shown, testing::Contains("text label [17.5,264,100,20] \"苗3\" 17pt rgba(0,0,0,1)"));
    EXPECT_THAT(shown, testing::Contains("box item [17.5,294,100,100] fill=rgba(255,255,255,1) clip=[17.5,294,100,70]"));
}

// The navigation controller is the second tab. The bar item is set on its root controller, and the
// expected second tab shows that item's title, image and selected colour.
TEST_F(DrawingTest, NavigationAndTabBarsDrawOverTheScreen) {
    auto first = std::make_shared<ViewController>();
    first->title = "登录";
    auto nav = std::make_shared<NavigationController>(first);
    auto other = std::make_shared<ViewController>();
    other->title = "商城";
    auto tabs = std::make_shared<TabBarController>();
    // The tab bar splits 375 points into two tabs of 187.5. The image of 25 is centred in the
    // second tab: 187.5 + (187.5 − 25)/2 = 268.75.
    tabs->setViewControllers({other, nav});
    tabs->setSelectedIndex(1);
    first->tabBarItem.selectedTitleColor = Color::orange();
    first->tabBarItem.image = "home";
    show(tabs);
    auto detail = std::make_shared<ViewController>();
    detail->title = "详情";
    detail->navigationItem.rightBarButtonItem =
        std::make_shared<BarButtonItem>(BarButtonItem{.title = "工具", .style = BarButtonItem::Style::Done});
    // Pushing without animation and then settling leaves the detail screen on top, so its title is
    // the drawing's title and the back text uses the previous title, "登录".
    nav->pushViewController(detail, false);
    // The navigation bar ends at 64 (20 + 44), and the tab bar starts at 667 − 49 = 618.
    kit::sim::Driver::settle();

    const auto drawing = draw(window);
    EXPECT_EQ(drawing.title, "详情");
    EXPECT_THAT(lines(drawing), ElementsAre("box nav-bar [0,0,375,64] fill=rgba(248,248,248,1)",
                                            "box nav-bar [0,63.5,375,0.5] fill=rgba(178,178,178,1)",
                                            "text nav-title [72.926,20,229.148,44] \"详情\" 17pt rgba(0,0,0,1) center bold",
                                            "text back [8,20,64.926,44] \"‹ 登录\" 17pt rgba(0,122,255,1)",
                                            "text bar-right [315.3,20,51.7,44] \"工具\" 17pt rgba(0,122,255,1) right bold",
                                            "box tab-bar [0,618,375,49] fill=rgba(247,247,247,1)",
                                            "box tab-bar [0,618,375,0.5] fill=rgba(178,178,178,1)",
                                            "text tab [0,649,187.5,14] \"商城\" 10pt rgba(146,146,146,1) center",
                                            "image tab [268.75,622,25,25] \"home\"",
                                            "text tab [187.5,649,187.5,14] \"登录\" 10pt rgba(255,128,0,1) center selected"));
}

// The alert is 270 wide, centred at (375 − 270)/2 = 52.5. Its two actions split it into halves of
// 135, with the cancel action on the left and in bold.
TEST_F(DrawingTest, AlertsAndActionSheetsDrawOverADimmedScreen) {
    auto screen = std::make_shared<ViewController>();
    show(screen);
    auto alert = AlertController::alertControllerWithTitle("提示", "密码错误", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default));
    screen->presentViewController(alert, true);
    kit::sim::Driver::settle();
    EXPECT_THAT(drawn(), ElementsAre("box alert-dim [0,0,375,667] fill=rgba(0,0,0,0.4)",
                                     "box alert [52.5,270,270,128] fill=rgba(248,248,248,0.98) radius=13",
                                     "text alert-title [68.5,290,238,23] \"提示\" 17pt rgba(0,0,0,1) center lines=0 bold",
                                     "text alert-message [68.5,317,238,17] \"密码错误\" 13pt rgba(0,0,0,1) center lines=0",
                                     "box alert-line [52.5,354,270,0.5] fill=rgba(178,178,178,1)",
                                     "box alert-line [187.5,354,0.5,44] fill=rgba(178,178,178,1)",
                                     "text cancel-action [52.5,354,135,44] \"取消\" 17pt rgba(0,122,255,1) center bold",
                                     "text action [187.5,354,135,44] \"确定\" 17pt rgba(0,122,255,1) center"));
    // Answering the alert removes it before the sheet is presented, so the second drawing shows
    // only the sheet.
    alert->answer("取消");
    kit::sim::Driver::settle();

    // With an empty title and message, the sheet draws no title or message lines. The cancel
    // action gets its own panel at 667 − 10 − 57 = 600, and the other two share a panel 114 high
    // at 478.
    auto sheet = AlertController::alertControllerWithTitle("", "", AlertControllerStyle::ActionSheet);
    sheet->addAction(AlertAction::actionWithTitle("拍照", AlertActionStyle::Default));
    // The destructive action is drawn in red, rgba(255,59,48,1).
    sheet->addAction(AlertAction::actionWithTitle("删除", AlertActionStyle::Destructive));
    sheet->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    screen->presentViewController(sheet, true);
    kit::sim::Driver::settle();
    EXPECT_THAT(drawn(), ElementsAre("box alert-dim [0,0,375,667] fill=rgba(0,0,0,0.4)",
                                     "box action-sheet [10,478,355,114] fill=rgba(248,248,248,0.98) radius=13",
                                     "box action-sheet [10,600,355,57] fill=rgba(248,248,248,0.98) radius=13",
                                     "box alert-line [10,535,355,0.5] fill=rgba(178,178,178,1)",
                                     "text action [10,478,355,57] \"拍照\" 20pt rgba(0,122,255,1) center",
                                     "text action [10,535,355,57] \"删除\" 20pt rgba(255,59,48,1) center",
                                     "text cancel-action [10,600,355,57] \"取消\" 20pt rgba(0,122,255,1) center bold"));
}

// The drawing carries the field being edited, so the page can put its keyboard over it.
TEST_F(DrawingTest, TheFieldBeingEditedIsMarkedForThePageKeyboard) {
    auto screen = std::make_shared<ViewController>();
    show(screen);
    auto field = add<TextField>(*screen->view(), Rect{20, 100, 300, 30});
    field->text = "138";
    field->keyboardType = KeyboardType::NumberPad;
    auto secret = add<TextField>(*screen->view(), Rect{20, 140, 300, 30});
    // The text has five characters, one of them a control character; `length` below counts them
    // while the text itself stays out.
    secret->text = "pa\x1bss";
    secret->secureTextEntry = true;
    // With no first responder, `editing` is empty.
    EXPECT_FALSE(draw(window).editing);

    field->becomeFirstResponder();
    auto drawing = draw(window);
    ASSERT_TRUE(drawing.editing);
    EXPECT_EQ(drawing.editing->field, field);
    EXPECT_EQ(drawing.editing->frame, (Rect{20, 100, 300, 30}));
    EXPECT_EQ(drawing.editing->text, "138");
    EXPECT_THAT(lines(drawing), testing::Contains(HasSubstr("\"138\" 17pt rgba(0,0,0,1) editing")));

    // Moving the first responder to the secure field replaces the editing entry.
    secret->becomeFirstResponder();
    drawing = draw(window);
    ASSERT_TRUE(drawing.editing);
    EXPECT_TRUE(drawing.editing->secure);
    EXPECT_EQ(drawing.editing->text, "") << "a secure field's text never goes to the page";
    EXPECT_EQ(drawing.editing->length, 5u);
    const auto json = kit::web::toJson(drawing).dump();
    // Checking the whole JSON, not just `editing`, shows the secret is absent from every field
    // sent to the page.
    EXPECT_EQ(json.find("pa"), std::string::npos);

    // Under an alert the field keeps its text on show and takes no typing.
    auto alert = AlertController::alertControllerWithTitle("提示", "密码错误", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default));
    screen->presentViewController(alert, true);
    kit::sim::Driver::settle();
    drawing = draw(window);
    // A presented alert takes the typing, so `editing` is empty even though the field is still the
    // first responder.
    EXPECT_FALSE(drawing.editing);
    EXPECT_THAT(lines(drawing), testing::Contains("text field [20,140,300,30] \"•••••\" 17pt rgba(0,0,0,1)"));
}

// Texts from the service go to the page as data: the JSON holds them as strings, control
// characters and direction overrides as the terminal's visible escapes.
TEST_F(DrawingTest, ServiceTextsReachThePageAsPlainStrings) {
    // `given` is the label's text, and `shown` is what the reparsed JSON must hold in a shape's
    // "t" key.
    const struct {
        std::string given;
        std::string shown;
    } texts[] = {
        {"<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"\"><img src=x onerror=alert(1)>", "\"><img src=x onerror=alert(1)>"},
        {"红\x1b[2J富士\u202Eabc\x07", "红\\x1B[2J富士\\u202Eabc\\x07"},
        {std::string("bad \xff byte"), "bad \\xFF byte"},
    };
    auto screen = std::make_shared<ViewController>();
    show(screen);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.given);
        // One label at a time: it is removed at the end of each pass, so only the current text is
        // on screen.
        auto label = add<Label>(*screen->view(), Rect{0, 100, 375, 30}, t.given);
        const auto json = kit::web::toJson(draw(window));
        // Dumping and parsing again checks the text as it arrives, not as the JSON object holds it
        // in memory.
        const auto reread = nlohmann::json::parse(json.dump());  // what the page's JSON.parse reads
        bool found = false;
        for (const auto& shape : reread["shapes"]) found = found || shape.value("t", "") == t.shown;
        EXPECT_TRUE(found) << json.dump();
        label->removeFromSuperview();
    }
}

TEST_F(DrawingTest, ShippedImagesAreServedByNameOthersDrawAsNamedBoxes) {
    // The process id in the folder name keeps runs that happen together apart.
    const auto folder = std::filesystem::temp_directory_path() / ("mivo-web-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "images");
    std::ofstream(folder / "images" / "logo.png") << "png";
    // The resource root is read from the environment, so it must be set before imageSource is
    // called; it is unset at the end so later tests do not see it.
    setenv("MIVO_RESOURCES", folder.c_str(), 1);
    // A shipped name is served under /image/ with or without its extension; an image that is not
    // shipped gets an empty source.
    EXPECT_EQ(kit::web::imageSource("logo"), "/image/logo");
    EXPECT_EQ(kit::web::imageSource("logo.png"), "/image/logo.png");
    EXPECT_EQ(kit::web::imageSource("4.jpg"), "");
    // A parent path, a hidden name, a URL, a path into a subfolder and an empty name all give no
    // file.
    for (const char* name : {"../images/logo.png", ".hidden", "http://host/logo.png", "images/logo.png", ""}) {
        EXPECT_EQ(kit::web::imageFile(name), "") << name;
    }
    auto screen = std::make_shared<ViewController>();
    show(screen);
    add<ImageView>(*screen->view(), Rect{0, 0, 100, 100}, Image::named("logo"));
    const auto json = kit::web::toJson(draw(window));
    // The image view is the second shape, after the one drawn before it.
    EXPECT_EQ(json["shapes"][1]["src"], "/image/logo");
    unsetenv("MIVO_RESOURCES");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace webtest
