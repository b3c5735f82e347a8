// Lists keep their rows' and items' frames between layouts: these cases check that the kept frames
// follow every change of the data or the width, that the delegate is asked only for what changed,
// that the cells on show are the right ones anywhere in a long list, and that a list's own cell
// changes do not lay it out a second time.
#include "UiFixture.h"

#include "kit/ui/CollectionView.h"
#include "kit/ui/TableView.h"

#include <functional>
#include <map>
#include <utility>

namespace uitest {
namespace {

using namespace kit::ui;

// Formats a path as "section.row" for failure messages.
std::string name(IndexPath p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

// Sections of rows of the heights given, each section under a 20-high header; a row's cell shows
// its height. It counts the delegate's calls.
struct MeasuredRows : TableViewDataSource, TableViewDelegate {
    // One inner vector per section, one height per row, so the sizes of the vectors give the
    // section and row counts.
    std::vector<std::vector<double>> heights;
    int rowHeightCalls = 0;
    int headerHeightCalls = 0;
    int cellCalls = 0;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(heights.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(heights[s].size()); }
    // The label shows the row's height, so a check can tell which row a reused cell is showing.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        ++cellCalls;
        auto cell = t.dequeueReusableCellWithIdentifier("cell", p);
        cell->textLabel()->text = std::to_string(heights[p.section][p.row]);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath p) override {
        ++rowHeightCalls;
        return heights[p.section][p.row];
    }
    double heightForHeaderInSection(TableView&, int) override {
        ++headerHeightCalls;
        return 20;
    }
};

// Counts layout passes, so a test can tell whether a scroll laid the table out once or more.
class CountedTable : public TableView {
public:
    using TableView::TableView;
    int layouts = 0;
    void layoutSubviews() override {
        ++layouts;
        TableView::layoutSubviews();
    }
};

class TableLayoutTest : public UiTest {
protected:
    // A fresh table of 100 points' height (each case of a table test starts with one).
    void SetUp() override {
        UiTest::SetUp();
        rows = std::make_shared<MeasuredRows>();
        table = std::make_shared<CountedTable>(Rect{0, 0, 375, 100});
        // This lays out as: header 0..20, rows at 20, 50 and 90, section 1's header at 140..160,
        // its row at 160..220; content height 220.
        rows->heights = {{30, 40, 50}, {60}};
        table->registerCell("cell", [] { return std::make_shared<TableViewCell>(); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        // This first layout asks for each of the 4 row heights and 2 header heights once.
        table->layoutIfNeeded();
    }
    // Every visible cell stands on its row's rectangle and shows its row.
    void expectCellsOnTheirRows() {
        for (auto path : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(path);
            // A cell's frame must equal its row's rectangle.
            EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(path)) << name(path);
            EXPECT_EQ(cell->textLabel()->text, std::to_string(rows->heights[path.section][path.row])) << name(path);
        }
    }

    std::shared_ptr<MeasuredRows> rows;
    std::shared_ptr<CountedTable> table;
};

TEST_F(TableLayoutTest, FramesFollowEveryChangeOfTheDataOrTheWidth) {
    struct Case {
        const char* change;
        std::function<void(MeasuredRows&, TableView&)> apply;
        std::vector<std::pair<IndexPath, Rect>> rects;
        double contentHeight;
    };
    const std::vector<Case> cases = {
        {"nothing", [](MeasuredRows&, TableView&) {},
         {{{0, 0}, {0, 20, 375, 30}}, {{0, 2}, {0, 90, 375, 50}}, {{1, 0}, {0, 160, 375, 60}}}, 220},
        {"a row deleted",
         [](MeasuredRows& rows, TableView& table) {
             // Heights become {30, 50}: row 1 moves up to 50..100, the next header is 100..120 and
             // its row 120..180.
             rows.heights[0].erase(rows.heights[0].begin() + 1);
             table.deleteRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::Fade);
         },
         {{{0, 1}, {0, 50, 375, 50}}, {{1, 0}, {0, 120, 375, 60}}}, 180},
        {"a row inserted, then the data reloaded",
         [](MeasuredRows& rows, TableView& table) {
             // A 15 at the front pushes the old rows to 35, 65 and 105; the header follows at
             // 155..175 and its row ends at 235.
             rows.heights[0].insert(rows.heights[0].begin(), 15);
             table.reloadData();
         },
         {{{0, 1}, {0, 35, 375, 30}}, {{0, 3}, {0, 105, 375, 50}}, {{1, 0}, {0, 175, 375, 60}}}, 235},
        {"a row reloaded at a new height",
         [](MeasuredRows& rows, TableView& table) {
             // Row 0 shrinks to 10, row 1 moves up to 30, row 2 ends at 120, and section 1's row
             // starts at 140.
             rows.heights[0][0] = 10;
             table.reloadRowsAtIndexPaths({{0, 0}});
         },
         {{{0, 0}, {0, 20, 375, 10}}, {{0, 1}, {0, 30, 375, 40}}, {{1, 0}, {0, 140, 375, 60}}}, 200},
        {"a section reloaded with more rows",
         [](MeasuredRows& rows, TableView& table) {
             // Section 1's rows stand at 160 and 165 and end the content at 171.
             rows.heights[1] = {5, 6};
             table.reloadSections({1});
         },
         {{{1, 0}, {0, 160, 375, 5}}, {{1, 1}, {0, 165, 375, 6}}}, 171},
        {"a narrower table", [](MeasuredRows&, TableView& table) { table.setWidth(320); },
         {{{0, 0}, {0, 20, 320, 30}}, {{1, 0}, {0, 160, 320, 60}}}, 220},
        {"a table header view",
         [](MeasuredRows&, TableView& table) { table.setTableHeaderView(std::make_shared<View>(Rect{0, 0, 10, 50})); },
         {{{0, 0}, {0, 70, 375, 30}}, {{1, 0}, {0, 210, 375, 60}}}, 270},
        {"no delegate, a new default height",
         [](MeasuredRows&, TableView& table) {
             // Without a delegate, rows take `rowHeight` and headers take no height: rows at 0,
             // 25, 50, then section 1's row at 75, total 100.
             table.setDelegate(std::weak_ptr<TableViewDelegate>());
             table.rowHeight = 25;
         },
         {{{0, 1}, {0, 25, 375, 25}}, {{1, 0}, {0, 75, 375, 25}}}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case restarts from a fresh table, since the previous case changed the data.
        SetUp();
        c.apply(*rows, *table);
        for (const auto& [path, rect] : c.rects) EXPECT_EQ(table->rectForRowAtIndexPath(path), rect) << name(path);
        EXPECT_EQ(table->contentSize.height, c.contentHeight);
        expectCellsOnTheirRows();
    }
}

TEST_F(TableLayoutTest, TheDelegateIsAskedOnlyForTheHeightsThatMayHaveChanged) {
    EXPECT_EQ(rows->rowHeightCalls, 4);
    EXPECT_EQ(rows->headerHeightCalls, 2);
    for (double y : {50.0, 0.0, 120.0}) {  // scrolling, reading and rendering ask nothing again
        table->drag({0, y});
        table->layoutIfNeeded();
    }
    table->visibleCells();
    table->rectForRowAtIndexPath({1, 0});
    table->selectRowAtIndexPath(IndexPath{0, 1});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->rowHeightCalls, 4);
    EXPECT_EQ(rows->headerHeightCalls, 2);

    // Reloading one row asks only for that row's height.
    table->reloadRowsAtIndexPaths({{0, 2}});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->rowHeightCalls, 5);
    EXPECT_EQ(rows->headerHeightCalls, 2);

    // Reloading a section asks again for its one row and its header.
    table->reloadSections({1});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->rowHeightCalls, 6);
    EXPECT_EQ(rows->headerHeightCalls, 3);

    // A new width asks for everything again: 4 more rows and 2 more headers.
    table->setWidth(320);
    table->layoutIfNeeded();
    EXPECT_EQ(rows->rowHeightCalls, 10);
    EXPECT_EQ(rows->headerHeightCalls, 5);
}

TEST_F(TableLayoutTest, AScrollLaysTheTableOutOnceAndAsksOnlyForTheRowsThatCameIn) {
    // 100 rows of 40 under a 20 header: row r spans 20 + 40r to 60 + 40r, and the table shows 100
    // points.
    rows->heights = {std::vector<double>(100, 40)};
    table->reloadData();
    table->layoutIfNeeded();
    const int layouts = table->layouts;
    const int cells = rows->cellCalls;
    table->drag({0, 400});  // rows 9..11 (at 20 + 40 r) come in, 0 and 1 leave
    table->layoutIfNeeded();
    // The second call finds nothing to lay out.
    table->layoutIfNeeded();
    EXPECT_EQ(table->layouts, layouts + 1);
    EXPECT_EQ(rows->cellCalls, cells + 3);
    // The view now spans 420..520: row 12 (500..540) comes in, and row 9 (380..420) only touches
    // the top edge, so it leaves.
    table->drag({0, 420});  // half a row on: row 12 comes in
    table->layoutIfNeeded();
    table->layoutIfNeeded();
    EXPECT_EQ(table->layouts, layouts + 2);
    EXPECT_EQ(rows->cellCalls, cells + 4);

    // A change made while the table lays out still gets its own layout.
    struct Reloading : MeasuredRows {
        bool once = true;
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
            // Reloads only on the first cell request: exchange returns true once and leaves the
            // flag false.
            if (std::exchange(once, false)) {
                heights[0].resize(2);
                t.reloadData();
            }
            return MeasuredRows::cellForRowAtIndexPath(t, p);
        }
    };
    auto reloading = std::make_shared<Reloading>();
    reloading->heights = {std::vector<double>(100, 40)};
    table->setDataSource(reloading);
    table->setDelegate(reloading);
    table->drag({0, 0});
    table->layoutIfNeeded();
    table->layoutIfNeeded();
    // The reload made during the first layout got a layout of its own, so only the two rows of the
    // new data show.
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
    // A 20-high header and two rows of 40.
    EXPECT_EQ(table->contentSize.height, 20 + 80);
}

TEST_F(TableLayoutTest, TheRowsOnShowInTheMiddleOfTenThousand) {
    // Heights 20, 30, ... 60 in turn; 2 sections of 5,000 rows.
    rows->heights.assign(2, {});
    for (int s = 0; s < 2; ++s) {
        // r % 5 cycles the heights through 20, 30, 40, 50 and 60.
        for (int r = 0; r < 5000; ++r) rows->heights[s].push_back(20 + 10 * (r % 5));
    }
    table->reloadData();
    table->setHeight(600);
    // What a walk over every row finds.
    auto expected = [&] {
        // The visible area is the content offset with the table's size.
        const Rect visible{table->contentOffset(), table->size()};
        std::vector<IndexPath> out;
        double y = 0;
        for (int s = 0; s < 2; ++s) {
            // Each section starts with its 20-high header.
            y += 20;
            for (int r = 0; r < 5000; ++r) {
                // Intersection, not touching, so a row whose edge just meets the frame's edge does
                // not count.
                if (visible.intersects({0, y, 375, rows->heights[s][r]})) out.push_back({s, r});
                y += rows->heights[s][r];
            }
        }
        return out;
    };
    table->scrollToRowAtIndexPath({0, 2500}, TableViewScrollPosition::Top, false);
    // Scrolling to a row's Top puts that row first on show.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 2500}));
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected());
    table->scrollToRowAtIndexPath({0, 4998}, TableViewScrollPosition::Top, false);  // across the sections
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected());
    EXPECT_EQ(table->indexPathsForVisibleRows().back().section, 1);
    table->drag({0, table->contentOffset().y + 0.5});  // a row's bottom edge on the top of the frame
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected());
    table->scrollToRowAtIndexPath({1, 4999}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{1, 4999}));
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected());
    expectCellsOnTheirRows();
    EXPECT_EQ(table->subviews().size(), expected().size());  // the cells of rows gone are given back
}

// Sections of items under 40-high headers; it counts the delegate's size calls.
struct SizedItems : CollectionViewDataSource, CollectionViewDelegate {
    std::vector<int> counts;
    int sizeCalls = 0;
    int headersAsked = 0;

    int numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<int>(counts.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return counts[s]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, IndexPath p) override {
        auto cell = c.dequeueReusableCellWithReuseIdentifier("cell", p);
        // The tag encodes section and item, so a check can tell which item a reused cell shows.
        cell->tag = p.section * 100000 + p.row;
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& c,
                                                                              const std::string& kind,
                                                                              IndexPath p) override {
        ++headersAsked;
        auto header = c.dequeueReusableSupplementaryViewOfKind(kind, "header", p);
        // Headers get negative tags, section s giving -s - 1, so a negative tag marks a header and
        // -tag - 1 gives its section back.
        header->tag = -p.section - 1;
        return header;
    }
    Size sizeForItemAtIndexPath(CollectionView&, const CollectionViewFlowLayout& layout, IndexPath) override {
        ++sizeCalls;
        // Every item takes the layout's item size; the count shows how often sizes are asked.
        return layout.itemSize;
    }
};

class CountedGrid : public CollectionView {
public:
    using CollectionView::CollectionView;
    int layouts = 0;
    void layoutSubviews() override {
        ++layouts;
        CollectionView::layoutSubviews();
    }
};

class GridLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Three items and two gaps take 320 points; a fourth would need 430, so lines hold three,
        // at x 0, 110 and 220.
        CollectionViewFlowLayout layout;  // three items a line in 375 points
        layout.itemSize = {100, 100};
        layout.minimumLineSpacing = 10;
        layout.minimumInteritemSpacing = 10;
        layout.headerReferenceSize = {0, 40};
        grid = std::make_shared<CountedGrid>(Rect{0, 0, 375, 600}, layout);
        grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
        grid->registerSupplementaryView(CollectionView::elementKindSectionHeader, "header",
                                        [] { return std::make_shared<CollectionReusableView>(); });
        // Five items: lines at y 40 and 150 under the header.
        items->counts = {5};
        grid->setDataSource(items);
        grid->setDelegate(items);
        grid->layoutIfNeeded();
    }
    // The header views on show, by section.
    std::map<int, Rect> headersOnShow() {
        grid->layoutIfNeeded();
        std::map<int, Rect> out;
        for (auto& v : grid->subviews()) {
            // Only headers carry negative tags.
            if (v->tag < 0) out[-v->tag - 1] = v->frame();
        }
        return out;
    }

    std::shared_ptr<SizedItems> items = std::make_shared<SizedItems>();
    std::shared_ptr<CountedGrid> grid;
};

TEST_F(GridLayoutTest, FramesFollowReloadsWidthAndLayoutAndNothingElseAsksAgain) {
    // Item 3 starts the second line: 40 + 100 + 10 = 150.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 3}), (Rect{0, 150, 100, 100}));
    // The first layout asked once for each of the five items.
    EXPECT_EQ(items->sizeCalls, 5);
    grid->drag({0, 100});
    grid->layoutIfNeeded();
    grid->visibleCells();
    EXPECT_EQ(items->sizeCalls, 5);

    items->counts = {7};  // two items added
    grid->reloadData();
    // Item 6 starts the third line at 40 + 2 * 110 = 260, and the content ends at 360.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 6}), (Rect{0, 260, 100, 100}));
    EXPECT_EQ(grid->contentSize.height, 360);
    // The reload asks again for all seven: 5 + 7 = 12.
    EXPECT_EQ(items->sizeCalls, 12);

    // Two items and a gap take 210 points, three would need 320, so the seven items fall into four
    // lines and item 2 starts the second one.
    grid->setWidth(250);  // two a line
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), (Rect{0, 150, 100, 100}));
    EXPECT_EQ(grid->contentSize.height, 40 + 4 * 100 + 3 * 10);
    // The new width asks again for all seven items.
    EXPECT_EQ(items->sizeCalls, 19);

    grid->layout.minimumLineSpacing = 0;  // a changed layout counts even without a reload
    // With no line gap the second line starts at 40 + 100 = 140.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), (Rect{0, 140, 100, 100}));
    for (auto& cell : grid->visibleCells()) {
        EXPECT_EQ(cell->frame(), grid->frameForItemAtIndexPath(*grid->indexPathForCell(*cell)));
    }
}

TEST_F(GridLayoutTest, TheItemsAndHeadersOnShowInTheMiddleOfTenThousand) {
    items->counts = {5000, 5000};
    grid->reloadData();
    grid->layoutIfNeeded();
    // Each section: its header (40), then 1,667 lines of 100 with 10 between.
    const double section = 40 + 1667 * 100 + 1666 * 10;
    auto expected = [&] {
        const Rect visible{grid->contentOffset(), grid->size()};
        std::vector<IndexPath> out;
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < 5000; ++i) {
                // The same frame the flow layout gives: column i % 3, line i / 3, under the
                // section's header.
                const Rect frame{(i % 3) * 110.0, s * section + 40 + (i / 3) * 110.0, 100, 100};
                if (visible.intersects(frame)) out.push_back({s, i});
            }
        }
        return out;
    };
    EXPECT_EQ(grid->contentSize.height, 2 * section);
    grid->drag({0, 2500 / 3 * 110.0 + 40 + 55});  // lines 833 (its lower half) to 838
    EXPECT_EQ(grid->indexPathsForVisibleItems().front(), (IndexPath{0, 2499}));
    EXPECT_EQ(grid->indexPathsForVisibleItems(), expected());
    // In the middle of a section no header is on show.
    EXPECT_TRUE(headersOnShow().empty());

    // The view spans section - 300 to section + 300, so section 1's header, at section..section +
    // 40, comes into view.
    grid->drag({0, section - 300});  // the end of section 0 and the top of section 1
    EXPECT_EQ(grid->indexPathsForVisibleItems(), expected());
    EXPECT_EQ(headersOnShow(), (std::map<int, Rect>{{1, {0, section, 375, 40}}}));
    grid->drag({0, 0});
    EXPECT_EQ(headersOnShow(), (std::map<int, Rect>{{0, {0, 0, 375, 40}}}));
    EXPECT_EQ(grid->indexPathsForVisibleItems(), expected());
    for (auto& cell : grid->visibleCells()) {
        const auto path = *grid->indexPathForCell(*cell);
        EXPECT_EQ(cell->tag, path.section * 100000 + path.row);
        EXPECT_EQ(cell->frame(), grid->frameForItemAtIndexPath(path));
    }
    // Each item's size was asked once: 5 in SetUp and 10,000 for the reload; scrolling asked none.
    EXPECT_EQ(items->sizeCalls, 5 + 10000);
}

TEST_F(GridLayoutTest, AScrollLaysTheGridOutOnce) {
    // 300 items make 100 lines, so an offset of 1000 leaves the 40-high header out of view.
    items->counts = {300};
    grid->reloadData();
    grid->layoutIfNeeded();
    const int layouts = grid->layouts;
    const int asked = items->headersAsked;
    grid->drag({0, 1000});  // the header leaves, cells come and go
    grid->layoutIfNeeded();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->layouts, layouts + 1);
    grid->drag({0, 0});  // the header comes back
    grid->layoutIfNeeded();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->layouts, layouts + 2);
    // The header left and came back, so its view was asked for once more.
    EXPECT_EQ(items->headersAsked, asked + 1);
}

}  // namespace
}  // namespace uitest
