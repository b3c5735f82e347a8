#pragma once
// A table: sections of rows, each row a cell from the data source. Only the rows inside the
// table's frame at its content offset have cells; a row that scrolls away gives its cell back to
// the pool, and the data source gets it again (prepareForReuse called) for another row. Cells are
// asked for when the table lays out (on the screen's next render, or when visibleCells(),
// cellForRowAtIndexPath() or a person's gesture needs them).
//
// Heights are asked of the delegate when the data (an update), the width, the delegate or a default
// height changes, and kept otherwise; the rows on show are found by search, so scrolling costs
// the same in a long table as in a short one.
//
// Row counts are read at reloadData() (and at the first layout) and kept: an update
// (deleteRowsAtIndexPaths) is checked against them, and a data source whose new count does not
// match the rows deleted throws std::logic_error, as the platform stops the application there.
#include "kit/ui/ReusableView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewCell.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kit::ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) = 0;
    // Swipe-to-delete is offered only on rows for which this answers true.
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Defaults: the table's rowHeight, sectionHeaderHeight and sectionFooterHeight.
    virtual double heightForRowAtIndexPath(TableView&, IndexPath);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual double heightForHeaderInSection(TableView&, int section);
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual double heightForFooterInSection(TableView&, int section);
    // The row to select instead (nullopt: select nothing).
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath path) { return path; }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) { return "删除"; }
};

class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }
    double rowHeight = 44;
    double sectionHeaderHeight = 0;  // 10 in the grouped style
    double sectionFooterHeight = 0;  // 10 in the grouped style
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    bool allowsSelection = true;

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // The delegate also receives the scroll view's calls.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    // Shown above the first section and below the last one, as wide as the table, at their own
    // height.
    void setTableHeaderView(std::shared_ptr<View> view);
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
    const std::shared_ptr<View>& tableFooterView() const { return footerView_; }

    // --- cells ---
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    // A cell waiting for reuse, else a new registered one, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, but the identifier must be registered (throws std::logic_error otherwise).
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath path);

    // --- updates ---
    void reloadData();
    void reloadSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // The data source must already have removed the rows.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation = TableViewRowAnimation::Automatic);

    // --- selection (from code: no delegate calls) ---
    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated = false,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(IndexPath path, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // --- what is shown ---
    int numberOfSections();
    int numberOfRowsInSection(int section);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The cell of a row on show, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath path);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // The section's header view (when it has one on show).
    std::shared_ptr<View> headerViewForSection(int section);
    Rect rectForRowAtIndexPath(IndexPath path);
    void scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated);

    // --- a person's finger ---
    // Drags the table so that the row is on show, unless it already is; false when there is no
    // such row.
    bool revealRow(IndexPath path);
    // A tap on a row (revealed first): will-select, the old row deselected, did-select. False when
    // there is no such row or selection is off.
    bool userSelectRow(IndexPath path);
    // A swipe on a row and a tap on its delete button: commitEditingStyle(Delete). Returns the
    // button's title, or nullopt when the row offers no deletion.
    std::optional<std::string> swipeToDelete(IndexPath path);

    void layoutSubviews() override;

private:
    // Where a section's header, rows and footer stand, in content coordinates. Heights are asked of
    // the delegate when the data, the width or the delegate changes (or the default heights), and
    // kept otherwise; the tops follow from them.
    struct SectionGeometry {
        double headerTop = 0;
        double headerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerTop = 0;
        double footerHeight = 0;
        double bottom() const { return footerTop + footerHeight; }
    };
    bool contains(IndexPath path);
    void queryCounts();
    void dropSupplementary(int section);
    // A change that calls for another layout.
    void changed();
    // Every height must be asked again.
    void invalidateGeometry();
    // Whether the kept geometry holds for the table as it is now.
    bool geometryCurrent() const;
    // Brings the kept geometry up to date, asking the delegate only for what changed; returns
    // whether anything moved.
    bool updateGeometry();
    // Gives the sections' header and footer views their frames (asking the delegate for them once).
    void placeSupplementary();
    // The rows that meet the table's bounds, in order.
    std::vector<IndexPath> rowsOnShow() const;
    Rect rowRect(IndexPath path) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::shared_ptr<View> headerView_;
    std::shared_ptr<View> footerView_;
    ReusePool pool_;
    ListCells<TableViewCell> rows_;
    bool countsValid_ = false;
    std::vector<SectionGeometry> geometry_;
    // What the kept geometry was measured with, and what must be measured again.
    bool geometryValid_ = false;
    std::set<int> staleSections_;
    std::set<IndexPath> staleRows_;
    double measuredWidth_ = 0;
    double measuredTop_ = 0;
    double measuredRowHeight_ = 0;
    double measuredHeaderHeight_ = 0;
    double measuredFooterHeight_ = 0;
    // Counts the changes that call for another layout (updates, new delegate, ...).
    unsigned changes_ = 0;
    std::map<int, std::shared_ptr<View>> sectionHeaders_;
    std::map<int, std::shared_ptr<View>> sectionFooters_;
    std::optional<IndexPath> selected_;
};

}  // namespace kit::ui
