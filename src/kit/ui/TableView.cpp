/*
 * Lays out a table's rows from data-source counts and delegate heights. Counts are read lazily
 * into rows_, and heights are cached per section in geometry_. They are remeasured only where
 * marked stale or when an input they were measured with changes. Layout turns the geometry into
 * the content size, picks the rows crossing the bounds and refills their cells from the reuse
 * pool. Each mutating call bumps a change counter, so a layout that caused new changes stays
 * pending.
 */
#include "kit/ui/TableView.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kit::ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, IndexPath) { return table.rowHeight; }
double TableViewDelegate::heightForHeaderInSection(TableView& table, int) { return table.sectionHeaderHeight; }
double TableViewDelegate::heightForFooterInSection(TableView& table, int) { return table.sectionFooterHeight; }

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    // Grouped tables default to 10-point section headers and footers.
    if (style == TableViewStyle::Grouped) sectionHeaderHeight = sectionFooterHeight = 10;
    backgroundColor = Color::white();
    setNeedsLayout();
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Setting a data source reloads at once: shown cells are recycled and the counts are read
    // again.
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The delegate is kept twice: by the base class as the scroll delegate, and here for heights
    // and section views. New heights mean every section is remeasured.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    invalidateGeometry();
    changed();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    changed();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    changed();
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory) {
    // The factory is wrapped to return the pool's base type; dequeue casts back statically, so
    // each registered factory must make TableViewCells.
    pool_.registerFactory(identifier,
                          [factory = std::move(factory)]() -> std::shared_ptr<ReusableView> { return factory(); });
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return std::static_pointer_cast<TableViewCell>(pool_.dequeue(identifier));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath) {
    // This form throws for an unregistered identifier, whereas the plain form returns null when
    // nothing waits and no factory exists.
    if (!pool_.isRegistered(identifier)) {
        throw std::logic_error("no cell registered for the reuse identifier '" + identifier + "'");
    }
    return dequeueReusableCellWithIdentifier(identifier);
}

void TableView::changed() {
    // Layout compares this counter across its own pass to notice changes made during it.
    ++changes_;
    setNeedsLayout();
}

void TableView::invalidateGeometry() {
    geometryValid_ = false;
    staleSections_.clear();
    staleRows_.clear();
}

void TableView::queryCounts() {
    rows_.counts.clear();
    if (auto ds = dataSource()) {
        const int sections = ds->numberOfSectionsInTableView(*this);
        for (int s = 0; s < sections; ++s) rows_.counts.push_back(std::max(0, ds->numberOfRowsInSection(*this, s)));
    }
    countsValid_ = true;
}

bool TableView::contains(IndexPath path) {
    if (!countsValid_) queryCounts();
    return rows_.contains(path);
}

void TableView::dropSupplementary(int section) {
    for (auto* views : {&sectionHeaders_, &sectionFooters_}) {
        if (auto node = views->extract(section); node && node.mapped()) node.mapped()->removeFromSuperview();
    }
}

void TableView::reloadData() {
    // paths() returns a copy, so recycling, which erases from the shown map, cannot disturb the
    // loop.
    for (auto path : rows_.paths()) rows_.recycle(path, pool_);
    while (!sectionHeaders_.empty()) dropSupplementary(sectionHeaders_.begin()->first);
    while (!sectionFooters_.empty()) dropSupplementary(sectionFooters_.begin()->first);
    // Selection is dropped, since old paths may no longer name the same rows.
    selected_.reset();
    queryCounts();
    invalidateGeometry();
    changed();
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation) {
    for (int s : sections) {
        // Each listed section's cells go back to the pool and its header and footer views are
        // dropped. The next layout then remeasures the section and asks the delegate for those
        // views again.
        for (auto path : rows_.paths()) {
            if (path.section == s) rows_.recycle(path, pool_);
        }
        dropSupplementary(s);
        staleSections_.insert(s);
    }
    queryCounts();
    changed();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    for (auto path : paths) {
        rows_.recycle(path, pool_);
        // Counts are left untouched; only these rows' cells and heights are redone at the next
        // layout.
        staleRows_.insert(path);
    }
    changed();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    // With no counts read yet there is nothing to check the update against, so the new counts are
    // taken as they are and everything is remeasured.
    if (!countsValid_) {
        queryCounts();
        invalidateGeometry();
        changed();
        return;
    }
    std::set<IndexPath> deleted;
    for (auto path : paths) {
        // Each path must name a row that existed before the update; a bad one throws before
        // anything has changed.
        if (!contains(path)) {
            throw std::logic_error("attempt to delete row " + std::to_string(path.row) + " from section " +
                                   std::to_string(path.section) + ", which does not exist before the update");
        }
        deleted.insert(path);
    }
    auto ds = dataSource();
    std::vector<int> after;
    if (ds) {
        const int sections = ds->numberOfSectionsInTableView(*this);
        for (int s = 0; s < sections; ++s) after.push_back(std::max(0, ds->numberOfRowsInSection(*this, s)));
    }
    // The data source must already reflect the deletion: a section that had 5 rows with 2 deleted
    // must now report 3, and the number of sections must not change.
    if (after.size() != rows_.counts.size()) throw std::logic_error("invalid update: the number of sections changed");
    for (std::size_t s = 0; s < rows_.counts.size(); ++s) {
        const auto removed = std::count_if(deleted.begin(), deleted.end(),
                                           [&](IndexPath p) { return p.section == static_cast<int>(s); });
        if (after[s] != rows_.counts[s] - removed) {
            throw std::logic_error("invalid update: section " + std::to_string(s) + " has " + std::to_string(after[s]) +
                                   " rows after the update; it had " + std::to_string(rows_.counts[s]) + " and " +
                                   std::to_string(removed) + " were deleted");
        }
    }
    rows_.counts = std::move(after);
    for (auto path : deleted) staleSections_.insert(path.section);

    // The rows below a deleted one move up; their cells move with them.
    auto moved = [&](IndexPath p) {
        // Example: deleting rows 1 and 3 of a section moves row 4 to 2 and row 2 to 1.
        const auto above = std::count_if(deleted.begin(), deleted.end(),
                                         [&](IndexPath d) { return d.section == p.section && d.row < p.row; });
        return IndexPath{p.section, p.row - static_cast<int>(above)};
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [path, cell] : rows_.shown) {
        if (deleted.contains(path)) {
            pool_.enqueue(cell);
        } else {
            kept[moved(path)] = cell;
        }
    }
    rows_.shown = std::move(kept);
    // A deleted selection is cleared; otherwise the selection follows its row upward.
    if (selected_) selected_ = deleted.contains(*selected_) ? std::nullopt : std::optional(moved(*selected_));
    changed();
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position) {
    selected_ = path;
    // Only shown cells are updated here; layout gives other cells their selected state when it
    // places them.
    for (auto& [p, cell] : rows_.shown) cell->setSelected(p == path, animated);
    if (path && position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
    if (selected_ != path) return;
    selected_.reset();
    if (auto cell = rows_.cell(path)) cell->setSelected(false, animated);
}

int TableView::numberOfSections() {
    if (!countsValid_) queryCounts();
    return static_cast<int>(rows_.counts.size());
}

int TableView::numberOfRowsInSection(int section) {
    return section >= 0 && section < numberOfSections() ? rows_.counts[section] : 0;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    return rows_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    return rows_.paths();
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath path) {
    layoutIfNeeded();
    return rows_.cell(path);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    layoutIfNeeded();
    return rows_.pathOf(cell);
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = sectionHeaders_.find(section);
    return it == sectionHeaders_.end() ? nullptr : it->second;
}

Rect TableView::rectForRowAtIndexPath(IndexPath path) {
    // Layout is requested explicitly because layoutIfNeeded does nothing when none is pending,
    // even if the geometry is out of date.
    if (!geometryCurrent()) setNeedsLayout();  // a default height or the header changed since
    layoutIfNeeded();
    // A path outside the counts or the measured rows gives an empty rect.
    if (!contains(path) || path.section >= static_cast<int>(geometry_.size()) ||
        path.row >= static_cast<int>(geometry_[path.section].rowTops.size())) {
        return {};
    }
    return rowRect(path);
}

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated) {
    const Rect row = rectForRowAtIndexPath(path);
    const Point offset = contentOffset();
    double y = offset.y;
    // Example: with a view 400 high and a row spanning 1000 to 1044, Top aims at 1000, Middle at
    // 822 and Bottom at 644. None moves only when the row is not wholly inside the view, and then
    // by the least amount.
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.minY();
            break;
        case TableViewScrollPosition::Middle:
            y = row.midY() - height() / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - height();
            break;
        case TableViewScrollPosition::None:
            if (row.minY() < offset.y)
                y = row.minY();
            else if (row.maxY() > offset.y + height())
                y = row.maxY() - height();
            break;
    }
    // Clamping stops rows near either end at the content edge.
    setContentOffset(clamped({offset.x, y}), animated);
}

bool TableView::revealRow(IndexPath path) {
    if (!contains(path)) return false;
    const Rect row = rectForRowAtIndexPath(path);
    // A row wholly out of view is brought to the top by a simulated drag, so delegates hear the
    // drag callbacks and a drag to the end can start the footer.
    if (!Rect(contentOffset(), size()).intersects(row)) drag({contentOffset().x, row.minY()});
    layoutIfNeeded();
    return true;
}

bool TableView::userSelectRow(IndexPath path) {
    if (!allowsSelection || !contains(path)) return false;
    auto keep = shared_from_this();
    revealRow(path);
    auto d = delegate();
    // The delegate may redirect the selection or return none to cancel it; a cancelled or
    // out-of-range target still counts as handled.
    const std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(*this, path) : path;
    if (!target || !contains(*target)) return true;
    // Only a different previous row is deselected, so tapping the selected row again reports
    // didSelect without didDeselect.
    if (selected_ && *selected_ != *target) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old);
        if (d) d->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(*target);
    if (d) d->didSelectRowAtIndexPath(*this, *target);
    return true;
}

std::optional<std::string> TableView::swipeToDelete(IndexPath path) {
    auto ds = dataSource();
    // Rows the data source will not let be edited give no title and are not scrolled to.
    if (!ds || !contains(path) || !ds->canEditRowAtIndexPath(*this, path)) return std::nullopt;
    auto keep = shared_from_this();
    revealRow(path);
    auto d = delegate();
    // Without a delegate, the button title is a fixed default.
    std::string title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : "删除";
    // The deletion is committed right away, as if the confirmation button had been tapped.
    ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
    return title;
}

Rect TableView::rowRect(IndexPath path) const {
    const auto& g = geometry_[path.section];
    // Callers must pass a path already known to lie inside geometry_.
    return {0, g.rowTops[path.row], measuredWidth_, g.rowHeights[path.row]};
}

bool TableView::geometryCurrent() const {
    // The geometry is current when nothing is marked stale and every input it was measured with is
    // unchanged: the section count, the width, the table header height and the three default
    // heights.
    return geometryValid_ && staleSections_.empty() && staleRows_.empty() && geometry_.size() == rows_.counts.size() &&
           measuredWidth_ == width() && measuredTop_ == (headerView_ ? headerView_->height() : 0) &&
           measuredRowHeight_ == rowHeight && measuredHeaderHeight_ == sectionHeaderHeight &&
           measuredFooterHeight_ == sectionFooterHeight;
}

bool TableView::updateGeometry() {
    if (geometryCurrent()) return false;
    auto d = delegate();
    const auto sections = rows_.counts.size();
    // A change in section count, width or a default height remeasures every section; a changed
    // table header height alone only shifts the tops.
    const bool all = !geometryValid_ || geometry_.size() != sections || measuredWidth_ != width() ||
                     measuredRowHeight_ != rowHeight || measuredHeaderHeight_ != sectionHeaderHeight ||
                     measuredFooterHeight_ != sectionFooterHeight;
    if (all) geometry_.assign(sections, {});
    std::vector<bool> measured(sections, false);
    for (std::size_t i = 0; i < sections; ++i) {
        const int s = static_cast<int>(i);
        auto& g = geometry_[i];
        const auto count = static_cast<std::size_t>(rows_.counts[i]);
        // Unmarked sections keep their cached heights unless their row count changed.
        if (!all && !staleSections_.contains(s) && g.rowHeights.size() == count) continue;
        measured[i] = true;
        g.headerHeight = d ? d->heightForHeaderInSection(*this, s) : sectionHeaderHeight;
        g.rowHeights.resize(count);
        for (std::size_t r = 0; r < count; ++r) {
            g.rowHeights[r] = d ? d->heightForRowAtIndexPath(*this, {s, static_cast<int>(r)}) : rowHeight;
        }
        g.footerHeight = d ? d->heightForFooterInSection(*this, s) : sectionFooterHeight;
    }
    // Single stale rows are remeasured unless they are gone or were already measured with their
    // whole section.
    for (auto path : staleRows_) {
        if (!rows_.contains(path) || measured[path.section]) continue;
        geometry_[path.section].rowHeights[path.row] = d ? d->heightForRowAtIndexPath(*this, path) : rowHeight;
    }

    // Tops are restacked on every update: a table header of 50, a section header of 10 and two
    // 44-point rows give row tops of 60 and 104 and a footer top of 148.
    double y = headerView_ ? headerView_->height() : 0;
    measuredTop_ = y;
    for (auto& g : geometry_) {
        g.headerTop = y;
        y += g.headerHeight;
        g.rowTops.resize(g.rowHeights.size());
        for (std::size_t r = 0; r < g.rowHeights.size(); ++r) {
            g.rowTops[r] = y;
            y += g.rowHeights[r];
        }
        g.footerTop = y;
        y += g.footerHeight;
    }
    measuredWidth_ = width();
    measuredRowHeight_ = rowHeight;
    measuredHeaderHeight_ = sectionHeaderHeight;
    measuredFooterHeight_ = sectionFooterHeight;
    staleSections_.clear();
    staleRows_.clear();
    geometryValid_ = true;
    return true;
}

std::vector<IndexPath> TableView::rowsOnShow() const {
    const Rect visible{contentOffset(), size()};
    std::vector<IndexPath> out;
    // The first section that ends at or below the top of the bounds, then its first such row.
    const auto first = std::partition_point(geometry_.begin(), geometry_.end(),
                                            [&](const SectionGeometry& g) { return g.bottom() < visible.minY(); });
    // partition_point works because the sections are stacked, so their bottoms only grow; the scan
    // ends at the first section whose header starts below the bounds.
    for (auto it = first; it != geometry_.end() && it->headerTop <= visible.maxY(); ++it) {
        const int s = static_cast<int>(it - geometry_.begin());
        const auto& g = *it;
        std::size_t lo = 0;
        std::size_t hi = g.rowTops.size();
        // Binary search for the first row whose bottom reaches the top of the bounds; row bottoms
        // grow within a section.
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (g.rowTops[mid] + g.rowHeights[mid] < visible.minY()) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        for (std::size_t r = lo; r < g.rowTops.size() && g.rowTops[r] <= visible.maxY(); ++r) {
            const IndexPath path{s, static_cast<int>(r)};
            if (visible.intersects(rowRect(path))) out.push_back(path);
        }
    }
    return out;
}

void TableView::placeSupplementary() {
    auto d = delegate();
    const double w = measuredWidth_;
    auto place = [&](std::map<int, std::shared_ptr<View>>& views, int s, double top, double h, bool header) {
        if (h <= 0) return;
        // The delegate is asked once per section, and its answer, even null, is cached until the
        // section is dropped.
        if (!views.contains(s)) {
            views[s] = !d       ? nullptr
                       : header ? d->viewForHeaderInSection(*this, s)
                                : d->viewForFooterInSection(*this, s);
        }
        if (auto& v = views[s]) {
            v->setFrame({0, top, w, h});
            if (v->superview() != this) addSubview(v);
        }
    };
    for (int s = 0; s < static_cast<int>(geometry_.size()); ++s) {
        place(sectionHeaders_, s, geometry_[s].headerTop, geometry_[s].headerHeight, true);
        place(sectionFooters_, s, geometry_[s].footerTop, geometry_[s].footerHeight, false);
    }
}

void TableView::layoutSubviews() {
    if (!countsValid_) queryCounts();
    const Rect before = bounds();
    const unsigned changes = changes_;
    auto ds = dataSource();
    const double w = width();
    if (headerView_) headerView_->setFrame({0, 0, w, headerView_->height()});
    const bool moved = updateGeometry();
    // Content height runs to the last section's bottom, or to the table header's bottom when there
    // are no sections, and then adds the table footer.
    double y = geometry_.empty() ? measuredTop_ : geometry_.back().bottom();
    if (footerView_) {
        footerView_->setFrame({0, y, w, footerView_->height()});
        y += footerView_->height();
    }
    contentSize = {w, y};

    // With no data source every cell is recycled; otherwise cells outside the visible rows return
    // to the pool and missing rows come from the data source.
    rows_.refill(*this, pool_, ds ? rowsOnShow() : std::vector<IndexPath>{},
                 [&](IndexPath p) { return ds->cellForRowAtIndexPath(*this, p); });
    for (auto& [path, cell] : rows_.shown) {
        cell->setFrame(rowRect(path));
        // Selection is reapplied to every shown cell, since a reused cell may carry another row's
        // state.
        cell->setSelected(selected_ == path);
        cell->layoutIfNeeded();
    }
    // Section views are repositioned only when the geometry was redone, since their frames come
    // from it.
    if (moved) placeSupplementary();
    // The cells and section views added and removed above are this layout's own work.
    if (changes == changes_ && before == bounds() && geometryCurrent()) clearNeedsLayout();
}

}  // namespace kit::ui
