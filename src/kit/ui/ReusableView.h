#pragma once
// Views that tables and grids hand out again: cells and section headers, kept in a pool by their
// reuse identifier while they are off screen.
#include "kit/ui/View.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::ui {

class ReusableView : public View {
public:
    using View::View;
    std::string reuseIdentifier;
    // Called when the view is taken from the pool to be filled again.
    virtual void prepareForReuse() {}
};

class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<ReusableView>()>;

    void registerFactory(const std::string& identifier, Factory factory);
    bool isRegistered(const std::string& identifier) const { return factories_.contains(identifier); }
    // A view waiting under `identifier` (after its prepareForReuse), else a new one from the
    // registered factory (given the identifier), else null.
    std::shared_ptr<ReusableView> dequeue(const std::string& identifier);
    // Takes `view` out of its superview and keeps it for reuse (a view without an identifier is
    // dropped).
    void enqueue(const std::shared_ptr<ReusableView>& view);

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<ReusableView>>> waiting_;
};

// What a list (table or grid) keeps of its rows: the row count of each section, as last read from
// its data source, and the cells of the rows on show, by index path.
template <class Cell>
class ListCells {
public:
    std::vector<int> counts;
    std::map<IndexPath, std::shared_ptr<Cell>> shown;

    bool contains(IndexPath path) const {
        return path.section >= 0 && path.section < static_cast<int>(counts.size()) && path.row >= 0 &&
               path.row < counts[path.section];
    }
    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> out;
        for (const auto& [path, cell] : shown) out.push_back(cell);
        return out;
    }
    std::vector<IndexPath> paths() const {
        std::vector<IndexPath> out;
        for (const auto& [path, cell] : shown) out.push_back(path);
        return out;
    }
    std::shared_ptr<Cell> cell(IndexPath path) const {
        auto it = shown.find(path);
        return it == shown.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> pathOf(const Cell& cell) const {
        for (const auto& [path, c] : shown) {
            if (c.get() == &cell) return path;
        }
        return std::nullopt;
    }
    // Gives the cell of `path` (if it has one) back to `pool`.
    void recycle(IndexPath path, ReusePool& pool) {
        if (auto node = shown.extract(path)) pool.enqueue(node.mapped());
    }
    // Gives the cells of the rows not in `onShow` (sorted) back to `pool`, then gets a cell from
    // `make(path)` for each row of `onShow` that has none, in order, and adds it to `list`.
    void refill(View& list, ReusePool& pool, const std::vector<IndexPath>& onShow,
                const std::function<std::shared_ptr<Cell>(IndexPath)>& make) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (std::binary_search(onShow.begin(), onShow.end(), it->first)) {
                ++it;
                continue;
            }
            auto cell = std::move(it->second);
            it = shown.erase(it);
            pool.enqueue(cell);
        }
        for (const auto& path : onShow) {
            if (shown.contains(path)) continue;
            auto cell = make(path);
            if (!cell) throw std::logic_error("the data source gave no cell for a row");
            list.addSubview(cell);
            shown[path] = cell;
        }
    }
};

}  // namespace kit::ui
