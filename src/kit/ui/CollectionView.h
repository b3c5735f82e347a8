#pragma once
// A grid with a vertical flow layout: each section has an optional header (a reusable
// supplementary view of the header's height), then its items left to right in lines, inside the
// section insets, with the given spacing. Like a table it gives cells only to the items inside its
// frame and reuses the cells of items that scroll away. Item frames are kept until reloadData(), a
// new width, a changed layout or a new delegate; the items on show are found by search.
#include "kit/ui/ReusableView.h"
#include "kit/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit::ui {

class CollectionView;

class CollectionReusableView : public ReusableView {
public:
    using ReusableView::ReusableView;
};

class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
};

struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset{};
    Size headerReferenceSize{};  // only the height counts
    Size footerReferenceSize{};
    bool operator==(const CollectionViewFlowLayout&) const = default;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath) = 0;
    // Asked for the header (kind elementKindSectionHeader) or footer of a section of non-zero height.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                      const std::string& /*kind*/,
                                                                                      IndexPath) {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
    // Defaults: the layout's itemSize, headerReferenceSize and footerReferenceSize.
    virtual Size sizeForItemAtIndexPath(CollectionView&, const CollectionViewFlowLayout& layout, IndexPath) {
        return layout.itemSize;
    }
    virtual Size referenceSizeForHeaderInSection(CollectionView&, const CollectionViewFlowLayout& layout, int) {
        return layout.headerReferenceSize;
    }
    virtual Size referenceSizeForFooterInSection(CollectionView&, const CollectionViewFlowLayout& layout, int) {
        return layout.footerReferenceSize;
    }
};

class CollectionView : public ScrollView {
public:
    static inline const std::string elementKindSectionHeader = "UICollectionElementKindSectionHeader";
    static inline const std::string elementKindSectionFooter = "UICollectionElementKindSectionFooter";

    CollectionView(const Rect& frame, CollectionViewFlowLayout layout);

    CollectionViewFlowLayout layout;  // call reloadData() after changing it
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    // The delegate also receives the scroll view's calls.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    void registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                   std::function<std::shared_ptr<CollectionReusableView>()> factory);
    // The identifier must be registered (throws std::logic_error otherwise).
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               IndexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                   const std::string& identifier,
                                                                                   IndexPath);

    void reloadData();
    int numberOfSections();
    int numberOfItemsInSection(int section);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath path);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    Rect frameForItemAtIndexPath(IndexPath path);

    // Drags the grid so that the item is on show, unless it already is; false when there is none.
    bool revealItem(IndexPath path);
    // A person's tap on an item (revealed first); false when there is none.
    bool userSelectItem(IndexPath path);

    void layoutSubviews() override;

private:
    // Where a section's header, items and footer stand, in content coordinates, asked of the
    // delegate when the data, the width, the layout or the delegate changes and kept otherwise.
    struct Line {
        std::size_t first = 0;  // its first item
        double top = 0;
        double height = 0;
    };
    struct SectionGeometry {
        Rect header;
        std::vector<Rect> items;
        std::vector<Line> lines;
        Rect footer;
    };
    bool contains(IndexPath path);
    void queryCounts();
    std::shared_ptr<ReusableView> dequeue(const std::string& key, IndexPath path);
    void placeSupplementary(const std::string& kind, int section, const Rect& frame, const Rect& visible);
    // A change that calls for another layout.
    void changed();
    bool geometryCurrent() const;
    void updateGeometry();
    // The sections that may meet `visible`: [first, last).
    std::pair<int, int> sectionsNear(const Rect& visible) const;
    // The items that meet `visible`, in order.
    std::vector<IndexPath> itemsOnShow(const Rect& visible) const;

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    ReusePool pool_;
    ListCells<CollectionViewCell> items_;
    bool countsValid_ = false;
    std::vector<SectionGeometry> geometry_;
    // What the kept geometry was measured with.
    bool geometryValid_ = false;
    double measuredWidth_ = 0;
    CollectionViewFlowLayout measuredLayout_;
    // Counts the changes that call for another layout (reloads, new delegate).
    unsigned changes_ = 0;
    std::map<std::pair<std::string, int>, std::shared_ptr<CollectionReusableView>> supplementary_;
};

}  // namespace kit::ui
