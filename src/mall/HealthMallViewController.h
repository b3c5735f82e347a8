#pragma once
// The health mall: the service's designer page 39 as a banner (turning every 3 seconds), a notice
// line that scrolls from right to left under it, and a two-column grid of goods tiles. It keeps no
// copy: without a network it says so and loads nothing. When its view loads it becomes the
// network-reachability monitor's one handler and restarts monitoring; each state with a network
// starts a pull-down that loads the page. A tile opens the health goods detail. No screen opens it:
// the link mivo://healthmall does (app/ScreenLinks.h).
#include "common/BaseViewController.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "mall/ScrollTextView.h"
#include "store/CommodityModel.h"

#include <memory>
#include <string>
#include <vector>

// The page: banner addresses, the notice, the goods block's entries as the answer gave them.
struct HealthMallModel {
    std::vector<std::string> imgurl;
    std::string notice;
    kit::Json commodity;
};

// The grid's header, 230 points high: the banner (a tap does nothing) and the notice line under it.
class HealthMallReusableView : public kit::ui::CollectionReusableView {
public:
    std::shared_ptr<kit::ui::View> bigView;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<ScrollTextView> textView;
    std::string noicetext;  // the notice to show

    // Makes the header's views on first use, then shows `images` and `noicetext`.
    void getUIWithImagesArray(const std::vector<std::string>& images);
};

class HealthMallViewController : public BaseViewController,
                                 public kit::ui::CollectionViewDataSource,
                                 public kit::ui::CollectionViewDelegate {
public:
    std::shared_ptr<kit::ui::CollectionView> coll;
    std::vector<CommodityModel> dataArray;  // the tiles, in page order
    HealthMallModel mallmodel;

    void viewDidLoad() override;

    // A network: a new pull-down header that loads the page, started at once.
    void WiFiforPhone() override;
    // Loads page 39 (the header stops at once; no overlay).
    void getTillageDataInfo();
    // Takes page 39's answer: the banner of block 0, the notice of block 1's `params`, the goods of
    // block 4. An answer without blocks 0 and 4 (objects with a `data` array) changes nothing.
    void pageArrived(const kit::Json& answer);

    int numberOfItemsInSection(kit::ui::CollectionView&, int) override { return static_cast<int>(dataArray.size()); }
    std::shared_ptr<kit::ui::CollectionViewCell> cellForItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;
    std::shared_ptr<kit::ui::CollectionReusableView> viewForSupplementaryElementOfKind(kit::ui::CollectionView&,
                                                                                      const std::string& kind,
                                                                                      kit::ui::IndexPath) override;
    kit::ui::Size referenceSizeForHeaderInSection(kit::ui::CollectionView&, const kit::ui::CollectionViewFlowLayout&,
                                                  int) override;
    // Pushes the health goods detail of the tile's `goodid` (never its `cid`).
    void didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;
};
