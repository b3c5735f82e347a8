#pragma once
// The fruit mall tab (水果商城): the root screen of tab 1; its title comes from the tab frame. It
// shows the service's designer page 35 (a banner above a two-column grid of goods tiles) and keeps
// a copy of the page in the local store, which it shows at once when its view loads and again
// whenever the network is gone. When its view loads it becomes the network-reachability monitor's
// one handler and restarts monitoring, which starts the first pull-down. A tile opens the goods
// detail.
#include "common/BaseViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ProgressOverlay.h"
#include "mall/ScrollTextView.h"
#include "store/CommodityModel.h"
#include "store/DesignerPage.h"

#include <memory>
#include <string>
#include <vector>

// The page behind the grid's header. (The answer's goods block itself is not kept: the tiles are
// all the screen reads of it.)
struct FruitMallModel {
    std::vector<std::string> imgurl;  // banner image addresses
    std::string notice;               // the copy's last FruitMallText row; never shown
    std::string imageTitle;           // nothing sets it
};

// The grid's header: the banner, 300 points high, turning every 2 seconds. A tap on it does
// nothing. `titleImage` and `textView` are never made; `noicetext` is kept but not shown.
class FruitMallHeadReusableView : public kit::ui::CollectionReusableView {
public:
    std::shared_ptr<kit::ui::View> bigView;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<kit::ui::ImageView> titleImage;
    std::shared_ptr<ScrollTextView> textView;
    std::string noicetext;

    // Makes the header's views on first use and shows `images` (the text is not used).
    void getUIWithImagesArray(const std::vector<std::string>& images, const std::string& noiceText);
};

// Five shortcut buttons with no behaviour of their own; nothing in the application shows them.
class FruitListView : public kit::ui::View {
public:
    explicit FruitListView(const kit::ui::Rect& frame = {});

    std::shared_ptr<kit::ui::Button> healthBtn;
    std::shared_ptr<kit::ui::Button> tillageBtn;
    std::shared_ptr<kit::ui::Button> treeBtn;
    std::shared_ptr<kit::ui::Button> homeBtn;
    std::shared_ptr<kit::ui::Button> petBtn;
};

class FruitMallViewController : public BaseViewController,
                                public kit::ui::CollectionViewDataSource,
                                public kit::ui::CollectionViewDelegate {
public:
    std::shared_ptr<kit::ui::CollectionView> coll;
    std::vector<CommodityModel> dataArray;  // the tiles, in page order
    FruitMallModel mallmodel;
    std::shared_ptr<kit::ui::ProgressOverlay> hud;

    void viewDidLoad() override;

    // Loads page 35 from the service behind the "Loading..." overlay.
    void getTillageDataInfo();
    // Takes page 35's answer: read whole, then shown; the local copy is replaced with what is shown
    // in one transaction, as a later task of the run loop, so the grid does not wait for the disk.
    // An answer that is not a whole page (blocks 0 and 2 objects with a `data` array) changes
    // nothing.
    void pageArrived(const kit::Json& answer);
    // Fills the page from the local copy.
    void gettoSQL();
    // Network states: no network reloads from the local copy, a network from the service; each
    // through a new pull-down header that starts at once.
    void NotReachable() override;
    void WiFiforPhone() override;

    int numberOfItemsInSection(kit::ui::CollectionView&, int) override { return static_cast<int>(dataArray.size()); }
    std::shared_ptr<kit::ui::CollectionViewCell> cellForItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;
    std::shared_ptr<kit::ui::CollectionReusableView> viewForSupplementaryElementOfKind(kit::ui::CollectionView&,
                                                                                      const std::string& kind,
                                                                                      kit::ui::IndexPath) override;
    kit::ui::Size referenceSizeForHeaderInSection(kit::ui::CollectionView&, const kit::ui::CollectionViewFlowLayout&,
                                                  int) override;
    // Pushes the goods detail of the tile's `goodid` (never its `cid`).
    void didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;

private:
    PageCopy copy_;

    // Puts a pull-down header with this load on the grid and starts it.
    void startRefreshing(void (FruitMallViewController::*load)());
    void endRefreshing();
};
