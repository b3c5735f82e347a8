#include "kit/ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

namespace kit::ui {

CollectionViewCell::CollectionViewCell() : contentView_(std::make_shared<View>()) {
    addSubview(contentView_);
    setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout flow) : ScrollView(frame), layout(flow) {
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    setNeedsLayout();
}

void CollectionView::registerCell(const std::string& identifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    pool_.registerFactory(identifier,
                          [factory = std::move(factory)]() -> std::shared_ptr<ReusableView> { return factory(); });
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                               std::function<std::shared_ptr<CollectionReusableView>()> factory) {
    pool_.registerFactory(kind + "/" + identifier,
                          [factory = std::move(factory)]() -> std::shared_ptr<ReusableView> { return factory(); });
}

std::shared_ptr<ReusableView> CollectionView::dequeue(const std::string& key, IndexPath) {
    if (!pool_.isRegistered(key)) throw std::logic_error("nothing registered for the reuse identifier '" + key + "'");
    return pool_.dequeue(key);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, IndexPath path) {
    return std::static_pointer_cast<CollectionViewCell>(dequeue(identifier, path));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, IndexPath path) {
    return std::static_pointer_cast<CollectionReusableView>(dequeue(kind + "/" + identifier, path));
}

void CollectionView::queryCounts() {
    counts_.clear();
    if (auto ds = dataSource()) {
        const int sections = ds->numberOfSectionsInCollectionView(*this);
        for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
    }
    countsValid_ = true;
}

bool CollectionView::contains(IndexPath path) {
    if (!countsValid_) queryCounts();
    return path.section >= 0 && path.section < static_cast<int>(counts_.size()) && path.row >= 0 &&
           path.row < counts_[path.section];
}

void CollectionView::reloadData() {
    for (auto& [path, cell] : cells_) pool_.enqueue(cell);
    cells_.clear();
    for (auto& [key, view] : supplementary_) pool_.enqueue(view);
    supplementary_.clear();
    queryCounts();
    setNeedsLayout();
}

int CollectionView::numberOfSections() {
    if (!countsValid_) queryCounts();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    return section >= 0 && section < numberOfSections() ? counts_[section] : 0;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [path, cell] : cells_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [path, cell] : cells_) out.push_back(path);
    return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath path) {
    layoutIfNeeded();
    auto it = cells_.find(path);
    return it == cells_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    layoutIfNeeded();
    for (auto& [path, c] : cells_) {
        if (c.get() == &cell) return path;
    }
    return std::nullopt;
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath path) {
    layoutIfNeeded();
    if (!contains(path) || path.section >= static_cast<int>(geometry_.size())) return {};
    return geometry_[path.section].items.at(path.row);
}

bool CollectionView::revealItem(IndexPath path) {
    if (!contains(path)) return false;
    const Rect item = frameForItemAtIndexPath(path);
    if (!Rect(contentOffset(), size()).intersects(item)) drag({contentOffset().x, item.minY()});
    layoutIfNeeded();
    return true;
}

bool CollectionView::userSelectItem(IndexPath path) {
    auto keep = shared_from_this();
    if (!revealItem(path)) return false;
    if (auto d = delegate()) d->didSelectItemAtIndexPath(*this, path);
    return true;
}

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

void CollectionView::layoutSubviews() {
    if (!countsValid_) queryCounts();
    auto ds = dataSource();
    auto d = delegate();
    const double w = width();
    double y = 0;
    geometry_.assign(counts_.size(), {});
    for (int s = 0; s < static_cast<int>(counts_.size()); ++s) {
        auto& g = geometry_[s];
        const double headerHeight =
            (d ? d->referenceSizeForHeaderInSection(*this, layout, s) : layout.headerReferenceSize).height;
        g.header = {0, y, w, headerHeight};
        y += headerHeight + layout.sectionInset.top;
        double x = layout.sectionInset.left;
        double lineHeight = 0;
        for (int i = 0; i < counts_[s]; ++i) {
            const Size item = d ? d->sizeForItemAtIndexPath(*this, layout, {s, i}) : layout.itemSize;
            if (i > 0 && x + item.width > w - layout.sectionInset.right) {
                y += lineHeight + layout.minimumLineSpacing;
                x = layout.sectionInset.left;
                lineHeight = 0;
            }
            g.items.push_back({x, y, item.width, item.height});
            x += item.width + layout.minimumInteritemSpacing;
            lineHeight = std::max(lineHeight, item.height);
        }
        y += lineHeight + layout.sectionInset.bottom;
        const double footerHeight =
            (d ? d->referenceSizeForFooterInSection(*this, layout, s) : layout.footerReferenceSize).height;
        g.footer = {0, y, w, footerHeight};
        y += footerHeight;
    }
    contentSize = {w, y};

    const Rect visible{contentOffset(), size()};
    auto shown = [&](IndexPath p) { return contains(p) && visible.intersects(geometry_[p.section].items[p.row]); };
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (shown(it->first)) {
            ++it;
        } else {
            pool_.enqueue(it->second);
            it = cells_.erase(it);
        }
    }
    for (int s = 0; s < static_cast<int>(counts_.size()) && ds; ++s) {
        placeSupplementary(elementKindSectionHeader, s, geometry_[s].header, visible);
        for (int i = 0; i < counts_[s]; ++i) {
            const IndexPath path{s, i};
            if (!shown(path) || cells_.contains(path)) continue;
            auto cell = ds->cellForItemAtIndexPath(*this, path);
            if (!cell) throw std::logic_error("the data source gave no cell for an item");
            addSubview(cell);
            cells_[path] = cell;
        }
        placeSupplementary(elementKindSectionFooter, s, geometry_[s].footer, visible);
    }
    for (auto& [path, cell] : cells_) {
        cell->setFrame(geometry_[path.section].items[path.row]);
        cell->layoutIfNeeded();
    }
}

}  // namespace kit::ui
