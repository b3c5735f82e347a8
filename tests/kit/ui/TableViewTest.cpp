/*
 * Checks TableView cell creation and reuse, row deletion, swipe-to-delete, selection and header
 * layout, using a data source that is also the delegate. The fixture fills section 0 with rows
 * a0..a29 and section 1 with b0 and b1. It registers a cell factory that counts the cells it
 * makes, then sets the data source and delegate. Tests edit the rows vectors before telling the
 * table, because deleteRowsAtIndexPaths checks its result against the row counts the data source
 * reports.
 */
#include "UiFixture.h"

#include "kit/ui/TableView.h"

#include <stdexcept>

namespace uitest {
namespace {

using namespace kit::ui;

// Counts constructions through the shared counter and reuses through prepareForReuse, so a test
// can tell freshly made cells from pooled ones.
struct CountingCell : TableViewCell {
    explicit CountingCell(int& made) { ++made; }
    void prepareForReuse() override { ++reused; }
    int reused = 0;
};

// Two sections of rows named by their text; it records the delegate calls.
struct Rows : TableViewDataSource, TableViewDelegate {
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(rows[s].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("cell", p);
        cell->textLabel()->text = rows[p.section][p.row];
        return cell;
    }
    // Only rows in section 0 are editable, which is why swipeToDelete refuses rows in section 1.
    bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.section == 0; }
    // Logs the style as 1 for Delete. It removes the row from the data before telling the table,
    // the order the table's count check needs.
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle style, IndexPath p) override {
        calls.push_back("commit " + std::to_string(style == TableViewCellEditingStyle::Delete) + " " +
                        rows[p.section][p.row]);
        rows[p.section].erase(rows[p.section].begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
    }
    // Returning the path unchanged lets the selection go ahead.
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("will " + rows[p.section][p.row]);
        return p;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override { calls.push_back("did " + rows[p.section][p.row]); }
    void didDeselectRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("undid " + rows[p.section][p.row]);
    }

    // One vector per section, indexed by IndexPath::section, matching the 2 sections reported
    // above.
    std::vector<std::string> rows[2];
    std::vector<std::string> calls;
};

// 30 + 2 rows, 44 high, in a table 440 high: ten rows on show.
class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Rows a0..a29 here, plus b0 and b1 below, give 32 rows in all.
        for (int i = 0; i < 30; ++i) data->rows[0].push_back(std::string("a").append(std::to_string(i)));
        data->rows[1] = {"b0", "b1"};
        // The factory captures this, so every cell the table creates raises the fixture's made
        // counter.
        table->registerCell("cell", [this] { return std::make_shared<CountingCell>(made); });
        // After these two calls the table already holds its first ten cells, as the first test
        // checks without any further call.
        table->setDataSource(data);
        table->setDelegate(data);
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> out;
        for (auto& cell : table->visibleCells()) out.push_back(cell->textLabel()->text);
        return out;
    }

    std::shared_ptr<Rows> data = std::make_shared<Rows>();
    // rows and calls alias the data source's own members, so tests change what the table will be
    // told directly.
    std::vector<std::string>* rows = data->rows;
    std::vector<std::string>& calls = data->calls;
    int made = 0;
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 375, 440});
};

TEST_F(TableViewTest, OnlyRowsInTheFrameHaveCellsAndScrolledAwayCellsAreReused) {
    // 440 / 44 = 10 rows fit in the frame, so ten cells are made; the content height is 32 * 44 =
    // 1408.
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(made, 10);
    EXPECT_EQ(table->contentSize.height, 32 * 44);
    auto first = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 0}));

    // Scrolling down one whole frame shows rows 10..19. The ten cells that left the screen went
    // back to the pool, so no new cell is made and each one was prepared for reuse once.
    table->drag({0, 440});
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"a10", "a11", "a12", "a13", "a14", "a15", "a16", "a17", "a18", "a19"}));
    EXPECT_EQ(made, 10);  // all taken from the pool
    EXPECT_EQ(first->reused, 1);
    // Row 0 is off screen and has no cell, while the cell that showed it now shows some row at or
    // past 10.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(table->indexPathForCell(*first)->row >= 10, true);

    table->reloadData();  // every cell goes back and is asked for again
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(made, 10);
    // The reload gives every cell back to the pool, so the first cell is prepared for reuse a
    // second time.
    EXPECT_EQ(first->reused, 2);
}

TEST_F(TableViewTest, DeletionIsCheckedAgainstTheDataSource) {
    // Row 3's cell is held here. After row 2 is deleted the cell is expected at row 2, so deletion
    // shifts the existing cells up instead of building new ones.
    auto third = table->cellForRowAtIndexPath({0, 3});
    rows[0].erase(rows[0].begin() + 2);
    table->deleteRowsAtIndexPaths({{0, 2}});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), third);  // the rows below move up with their cells
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);

    // Each bad call throws std::logic_error instead of changing the table.
    EXPECT_THROW(table->deleteRowsAtIndexPaths({{0, 0}}), std::logic_error);  // data not removed
    rows[1].clear();
    EXPECT_THROW(table->deleteRowsAtIndexPaths({{1, 5}}), std::logic_error);  // no such row
}

TEST_F(TableViewTest, SwipeDeletesOnlyEditableRows) {
    // Swiping row 1 returns the delete button's title and commits through the data source, and the
    // next row, a2, moves into its place.
    EXPECT_EQ(table->swipeToDelete({0, 1}), "删除");
    EXPECT_EQ(calls, (std::vector<std::string>{"commit 1 a1"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text, "a2");
    // Section 1 is not editable and row 99 does not exist; both calls give nullopt and log no
    // commit.
    EXPECT_EQ(table->swipeToDelete({1, 0}), std::nullopt);
    EXPECT_EQ(table->swipeToDelete({0, 99}), std::nullopt);
}

TEST_F(TableViewTest, PersonSelectingRowsScrollsToThemAndMovesTheSelection) {
    EXPECT_TRUE(table->userSelectRow({0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    // Row b1 lies at y 31 * 44 = 1364, below the 440 frame, so the table scrolls before selecting
    // it. Moving the selection also deselects a1, which is logged between the will and did calls
    // for b1.
    EXPECT_TRUE(table->userSelectRow({1, 1}));  // off screen: dragged into view first
    EXPECT_NE(table->cellForRowAtIndexPath({1, 1}), nullptr);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"will a1", "did a1", "will b1", "undid a1", "did b1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 1}));
    // Section 2 does not exist, so nothing is selected and nothing is logged.
    EXPECT_FALSE(table->userSelectRow({2, 0}));

    // The selection made from code is set, but reloadData then clears any selection.
    table->selectRowAtIndexPath(IndexPath{0, 0});  // from code: no delegate calls
    EXPECT_EQ(calls.size(), 5u);
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, HeadersTakeTheirHeightsAndStandAboveTheRows) {
    // Section 0 has a header height of 0 and section 1 one of 30; rows are 44 high in section 0
    // and 120 high in section 1.
    struct Headers : TableViewDelegate {
        std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
            auto v = std::make_shared<View>();
            v->tag = 100 + s;
            return v;
        }
        double heightForHeaderInSection(TableView&, int s) override { return s == 1 ? 30 : 0; }
        double heightForRowAtIndexPath(TableView&, IndexPath p) override { return p.section == 1 ? 120 : 44; }
    };
    auto headers = std::make_shared<Headers>();
    table->setDelegate(headers);
    table->setTableHeaderView(std::make_shared<View>(Rect{0, 0, 10, 64}));
    // Rows start below the 64-high table header. Row (1,0) starts at 64, plus 30 rows of 44, plus
    // the 30-high section header.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 64, 375, 44}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 64 + 30 * 44 + 30, 375, 120}));
    // The table header is widened to the table's width of 375, even though its own frame was 10
    // wide.
    EXPECT_EQ(table->tableHeaderView()->width(), 375);
    // A header height of 0 gives section 0 no header view, even though the delegate would make
    // one.
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    EXPECT_EQ(table->headerViewForSection(1)->tag, 101);
}

}  // namespace
}  // namespace uitest
