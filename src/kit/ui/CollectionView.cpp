/*
 * Lays out a vertical flow grid and keeps cells only for the items that meet the bounds. Item
 * counts come from the data source and are kept until reloadData(). Frames come from the delegate,
 * or from the layout when there is none, and are kept until the width, the layout, the delegate or
 * the counts change. layoutSubviews() finds the sections and items that meet the bounds by binary
 * search, places their headers and footers, and refills the shown cells from the reuse pool. That
 * pool is shared: cells are keyed by identifier, section views by kind plus "/" plus identifier.
 */
#include "kit/ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

namespace kit::ui {

// The content view is added once here, and each layout sizes it to the cell's bounds.
CollectionViewCell::CollectionViewCell() : contentView_(std::make_shared<View>()) {
    addSubview(contentView_);
    setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout flow) : ScrollView(frame), layout(flow) {
    setNeedsLayout();
}

// Setting a data source reloads at once: any shown cells are recycled and the new source is asked
// for its counts.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

// The delegate supplies item, header and footer sizes, so the kept frames are dropped and another
// layout is requested.
void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    geometryValid_ = false;
    changed();
}

void CollectionView::registerCell(const std::string& identifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    pool_.registerFactory(identifier,
                          [factory = std::move(factory)]() -> std::shared_ptr<ReusableView> { return factory(); });
}

// The pool key joins kind and identifier with "/", the same key
// dequeueReusableSupplementaryViewOfKind builds, so a header and a footer may use the same
// identifier.
void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                               std::function<std::shared_ptr<CollectionReusableView>()> factory) {
    pool_.registerFactory(kind + "/" + identifier,
                          [factory = std::move(factory)]() -> std::shared_ptr<ReusableView> { return factory(); });
}

std::shared_ptr<ReusableView> CollectionView::dequeue(const std::string& key, IndexPath) {
    // An unregistered key throws std::logic_error before the pool is asked; the index path is not
    // used.
    if (!pool_.isRegistered(key)) throw std::logic_error("nothing registered for the reuse identifier '" + key + "'");
    return pool_.dequeue(key);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, IndexPath path) {
    // The cast relies on the factory registered under this identifier having made a
    // CollectionViewCell.
    return std::static_pointer_cast<CollectionViewCell>(dequeue(identifier, path));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, IndexPath path) {
    return std::static_pointer_cast<CollectionReusableView>(dequeue(kind + "/" + identifier, path));
}

// changes_ lets layoutSubviews() notice a reload or a new delegate that happens while it runs, for
// instance from a data-source callback, and keep the layout pending.
void CollectionView::changed() {
    ++changes_;
    setNeedsLayout();
}

// A negative item count is taken as 0. With no data source there are no sections. The counts are
// kept until the next query.
void CollectionView::queryCounts() {
    items_.counts.clear();
    if (auto ds = dataSource()) {
        const int sections = ds->numberOfSectionsInCollectionView(*this);
        for (int s = 0; s < sections; ++s) items_.counts.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
    }
    countsValid_ = true;
}

bool CollectionView::contains(IndexPath path) {
    if (!countsValid_) queryCounts();
    return items_.contains(path);
}

void CollectionView::reloadData() {
    // Every shown cell and section view goes back to the pool before the counts are asked again,
    // so the next layout dequeues afresh for the new data.
    for (auto path : items_.paths()) items_.recycle(path, pool_);
    for (auto& [key, view] : supplementary_) pool_.enqueue(view);
    supplementary_.clear();
    queryCounts();
    geometryValid_ = false;
    changed();
}

int CollectionView::numberOfSections() {
    if (!countsValid_) queryCounts();
    return static_cast<int>(items_.counts.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    // An out-of-range section, negative included, gives 0 instead of indexing past the counts.
    return section >= 0 && section < numberOfSections() ? items_.counts[section] : 0;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    // The view is laid out first, so the answer matches the current bounds and data.
    layoutIfNeeded();
    return items_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    return items_.paths();
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath path) {
    layoutIfNeeded();
    return items_.cell(path);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    layoutIfNeeded();
    return items_.pathOf(cell);
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath path) {
    // Stale frames force a layout, so the result reflects the current width and layout. An item
    // that does not exist gives an empty Rect.
    if (!geometryCurrent()) setNeedsLayout();  // the width or the layout changed since
    layoutIfNeeded();
    if (!contains(path) || path.section >= static_cast<int>(geometry_.size())) return {};
    return geometry_[path.section].items.at(static_cast<std::size_t>(path.row));
}

bool CollectionView::revealItem(IndexPath path) {
    if (!contains(path)) return false;
    const Rect item = frameForItemAtIndexPath(path);
    // When the item misses the bounds, drag() is given the current x and the item's top. For
    // example, an item at y 600 in a grid scrolled to 0 gives (0, 600). The layout then places its
    // cell.
    if (!Rect(contentOffset(), size()).intersects(item)) drag({contentOffset().x, item.minY()});
    layoutIfNeeded();
    return true;
}

bool CollectionView::userSelectItem(IndexPath path) {
    // The grid is held so that it outlives a delegate that drops it during the call.
    auto keep = shared_from_this();
    if (!revealItem(path)) return false;
    if (auto d = delegate()) d->didSelectItemAtIndexPath(*this, path);
    return true;
}

// A header or footer of zero height, or one outside the bounds, gives its view back to the pool.
// Otherwise the data source is asked once while the view stays shown, with item 0 in the index
// path. A null answer leaves that element without a view.
void CollectionView::placeSupplementary(const std::string& kind, int section, const Rect& frame, const Rect& visible) {
    const auto key = std::make_pair(kind, section);
    auto it = supplementary_.find(key);
    if (frame.isEmpty() || !visible.intersects(frame)) {
        if (it != supplementary_.end()) {
            pool_.enqueue(it->second);
            supplementary_.erase(it);
        }
        return;
    }
    if (it == supplementary_.end()) {
        auto ds = dataSource();
        auto view = ds ? ds->viewForSupplementaryElementOfKind(*this, kind, {section, 0}) : nullptr;
        if (!view) return;
        addSubview(view);
        it = supplementary_.emplace(key, view).first;
    }
    it->second->setFrame(frame);
    it->second->layoutIfNeeded();
}

bool CollectionView::geometryCurrent() const {
    // The frames are also stale when the section count differs from the counts, so new counts are
    // never read against old frames.
    return geometryValid_ && measuredWidth_ == width() && measuredLayout_ == layout &&
           geometry_.size() == items_.counts.size();
}

// Sections stack down from y 0: header, top inset, lines of items, bottom inset, footer. Items run
// left to right from the left inset and wrap when the next would pass the right inset. For
// example, width 320, insets 10, items 50 wide and spacing 10 put items at x 10, 70, 130, 190 and
// 250; the sixth (x 310, end 360 > 310) starts a new line. The first item always opens a line,
// even if it is too wide.
void CollectionView::updateGeometry() {
    if (geometryCurrent()) return;
    auto d = delegate();
    const double w = width();
    double y = 0;
    geometry_.assign(items_.counts.size(), {});
    for (int s = 0; s < static_cast<int>(items_.counts.size()); ++s) {
        auto& g = geometry_[s];
        const double headerHeight =
            (d ? d->referenceSizeForHeaderInSection(*this, layout, s) : layout.headerReferenceSize).height;
        g.header = {0, y, w, headerHeight};
        y += headerHeight + layout.sectionInset.top;
        double x = layout.sectionInset.left;
        g.items.reserve(static_cast<std::size_t>(items_.counts[s]));
        for (int i = 0; i < items_.counts[s]; ++i) {
            const Size item = d ? d->sizeForItemAtIndexPath(*this, layout, {s, i}) : layout.itemSize;
            bool newLine = i == 0;
            if (i > 0 && x + item.width > w - layout.sectionInset.right) {
                // The next line starts below this line's tallest item plus the line spacing.
                y += g.lines.back().height + layout.minimumLineSpacing;
                x = layout.sectionInset.left;
                newLine = true;
            }
            if (newLine) g.lines.push_back({g.items.size(), y, 0});
            g.items.push_back({x, y, item.width, item.height});
            x += item.width + layout.minimumInteritemSpacing;
            g.lines.back().height = std::max(g.lines.back().height, item.height);
        }
        // A section with no items adds only its insets.
        y += (g.lines.empty() ? 0 : g.lines.back().height) + layout.sectionInset.bottom;
        const double footerHeight =
            (d ? d->referenceSizeForFooterInSection(*this, layout, s) : layout.footerReferenceSize).height;
        g.footer = {0, y, w, footerHeight};
        y += footerHeight;
    }
    measuredWidth_ = w;
    measuredLayout_ = layout;
    geometryValid_ = true;
}

std::pair<int, int> CollectionView::sectionsNear(const Rect& visible) const {
    // The binary search holds because sections stack in increasing y. first is the first section
    // whose footer ends at or below the top of the bounds; last then runs past each section whose
    // header starts at or above the bottom.
    const auto first = std::partition_point(geometry_.begin(), geometry_.end(), [&](const SectionGeometry& g) {
        return g.footer.maxY() < visible.minY();
    });
    auto last = first;
    while (last != geometry_.end() && last->header.minY() <= visible.maxY()) ++last;
    return {static_cast<int>(first - geometry_.begin()), static_cast<int>(last - geometry_.begin())};
}

std::vector<IndexPath> CollectionView::itemsOnShow(const Rect& visible) const {
    std::vector<IndexPath> out;
    const auto [first, last] = sectionsNear(visible);
    for (int s = first; s < last; ++s) {
        const auto& g = geometry_[s];
        // Lines go down the section: the first that ends at or below the top of the bounds.
        auto line = std::partition_point(g.lines.begin(), g.lines.end(),
                                         [&](const Line& l) { return l.top + l.height < visible.minY(); });
        // Lines below the bottom of the bounds end the loop. Each item of a line is still tested,
        // because items in one line differ in height and may lie beside the bounds.
        for (; line != g.lines.end() && line->top <= visible.maxY(); ++line) {
            // A line's items run up to the next line's first item, or to the end of the section
            // for the last line.
            const std::size_t end = line + 1 == g.lines.end() ? g.items.size() : (line + 1)->first;
            for (std::size_t i = line->first; i < end; ++i) {
                if (visible.intersects(g.items[i])) out.push_back({s, static_cast<int>(i)});
            }
        }
    }
    return out;
}

void CollectionView::layoutSubviews() {
    if (!countsValid_) queryCounts();
    // The bounds and the change count are taken before any callback, so that a callback that
    // scrolls, resizes or reloads leaves the layout pending.
    const Rect before = bounds();
    const unsigned changes = changes_;
    auto ds = dataSource();
    updateGeometry();
    // The content is as tall as the point where the last section's footer ends.
    contentSize = {width(), geometry_.empty() ? 0 : geometry_.back().footer.maxY()};

    const Rect visible{contentOffset(), size()};
    if (ds) {
        // The sections near the bounds, and those whose header or footer is still out.
        const auto [first, last] = sectionsNear(visible);
        std::vector<int> sections;
        // Sections that still hold a header or footer view but have left the range are visited
        // too, so placeSupplementary() gives their views back to the pool.
        for (const auto& [key, view] : supplementary_) {
            if (key.second < first || key.second >= last) sections.push_back(key.second);
        }
        for (int s = first; s < last; ++s) sections.push_back(s);
        std::sort(sections.begin(), sections.end());
        sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
        for (int s : sections) {
            // This skips sections that no longer have frames.
            if (s >= static_cast<int>(geometry_.size())) continue;
            placeSupplementary(elementKindSectionHeader, s, geometry_[s].header, visible);
            placeSupplementary(elementKindSectionFooter, s, geometry_[s].footer, visible);
        }
    }
    // Without a data source, the list of items to show is empty.
    items_.refill(*this, pool_, ds ? itemsOnShow(visible) : std::vector<IndexPath>{},
                  [&](IndexPath p) { return ds->cellForItemAtIndexPath(*this, p); });
    for (auto& [path, cell] : items_.shown) {
        // Frames come from the kept geometry, indexed by section and item.
        cell->setFrame(geometry_[path.section].items[static_cast<std::size_t>(path.row)]);
        cell->layoutIfNeeded();
    }
    // The cells and section views added and removed above are this layout's own work.
    if (changes == changes_ && before == bounds() && geometryCurrent()) clearNeedsLayout();
}

}  // namespace kit::ui
