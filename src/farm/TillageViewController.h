#pragma once
// The tillage tab (认耕园): the root screen of tab 0; its title comes from the tab frame. It shows
// the service's designer page 34 (banner, title image, a grid of seedlings and, from the ninth
// goods on, guard dogs) and keeps a copy of it in the local store, from which it fills itself when
// there is no network. When its view loads it becomes the network-reachability monitor's one
// handler and restarts monitoring, which first fills it. A tile, or its button, opens the goods
// detail.
#include "common/BaseViewController.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ProgressOverlay.h"
#include "store/CommodityModel.h"
#include "store/DesignerPage.h"

#include <memory>
#include <string>
#include <vector>

// The page behind the grid's header. (The answer's blocks themselves are not kept: the tiles and
// these addresses are all the screen reads of them.)
struct TillageMallModel {
    std::vector<std::string> imgurl;  // banner image addresses
    std::string notice;               // nothing sets it
    std::string imageTitle;           // the title image's address
};

// The grid's header: the banner (turning every 3 seconds) and the title image under it.
class HeaderCollectionReusableView : public kit::ui::CollectionReusableView {
public:
    std::shared_ptr<kit::ui::View> bigView;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<kit::ui::ImageView> titleImage;
    std::string noicetext;  // kept, not shown

    void getUIWithImagesArray(const std::vector<std::string>& images, const std::string& titleAddress);
};

class TillageViewController : public BaseViewController,
                              public kit::ui::CollectionViewDataSource,
                              public kit::ui::CollectionViewDelegate {
public:
    std::shared_ptr<kit::ui::CollectionView> coll;
    std::vector<CommodityModel> dataArray;  // the tiles, in page order
    TillageMallModel mallmodel;
    std::shared_ptr<kit::ui::ProgressOverlay> hud;

    void viewDidLoad() override;

    // Loads page 34 from the service and replaces the local copy with it.
    void getTillageDataInfo();
    // Takes page 34's answer: read whole, then shown; the local copy is replaced with what is
    // shown in one transaction, as the next task of the run loop, so the grid does not wait for
    // the disk. An answer that is not a whole page (see store/DesignerPage.h) changes nothing.
    void pageArrived(const kit::Json& answer);
    // Fills the page from the local copy.
    void gettoSQL();
    // Network states: no network reloads from the local copy, a network from the service.
    void NotReachable() override;
    void WiFiforPhone() override;

    int numberOfItemsInSection(kit::ui::CollectionView&, int) override { return static_cast<int>(dataArray.size()); }
    std::shared_ptr<kit::ui::CollectionViewCell> cellForItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;
    std::shared_ptr<kit::ui::CollectionReusableView> viewForSupplementaryElementOfKind(kit::ui::CollectionView&,
                                                                                      const std::string& kind,
                                                                                      kit::ui::IndexPath) override;
    void didSelectItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;

private:
    // The local copy, replaced with the page shown by a later task of the run loop.
    PageCopy copy_;
    bool hasTitle_ = false;  // whether the page shown had a title entry (an empty block stores none)

    // Puts a pull-down header with this load on the grid and starts it.
    void startRefreshing(void (TillageViewController::*load)());
    // Pushes the goods detail of the tile at `row`.
    void openDetail(int row);
};
