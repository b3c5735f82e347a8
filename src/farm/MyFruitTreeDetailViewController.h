#pragma once
// The tree page: one adopted tree, given as a tree record, where the orchard game is played. On
// one's own tree the "工具" bar button opens the care tools (water, fertilise, kill pests, and the
// harvest once the tree is ripe); on another farm owner's tree "偷取" steals from it. The grid's
// header shows the guard dog and its food bowl; the information panel shows the tree's figures and
// the countdown to the next care. The walk and the countdown run only while the page is shown.
#include "farm/MyFruitTreeDetailReusableView.h"
#include "farm/MyTreeDetailModel.h"
#include "farm/TreeInformationView.h"

#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

// The care tool bar: water (tag 1), fertilise (tag 2), kill pests (tag 3) and harvest (tag 4).
class TreeToolView : public kit::ui::View {
public:
    explicit TreeToolView(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::Button> waterBtn;
    std::shared_ptr<kit::ui::Button> fertilizationBtn;
    std::shared_ptr<kit::ui::Button> wormBtn;
    std::shared_ptr<kit::ui::Button> pickBtn;
};

class MyFruitTreeDetailViewController : public kit::ui::ViewController,
                                        public kit::ui::CollectionViewDataSource,
                                        public kit::ui::CollectionViewDelegate {
public:
    // Inputs, set before the push.
    std::shared_ptr<const MyTreeDetailModel> model;  // required
    std::string come;  // "planttopay" from the plant-now page, which the page then takes off the stack

    std::shared_ptr<kit::ui::CollectionView> myCV;
    std::shared_ptr<TreeToolView> tool;  // created on first use
    bool isshow = true;                  // the tool bar is hidden on the next "工具"
    std::shared_ptr<kit::ui::Button> infoBtn;
    std::shared_ptr<TreeInformationView> informationView;
    bool infoShow = false;               // the panel is hidden
    kit::Json seednum;                   // the care count of the last care answer "2"

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void clickBtn();   // "工具"
    void infoClick();  // "收起": shows or hides the panel
    void toolbtn(kit::ui::Button& sender);
    void thiefBtn();   // "偷取"
    void lostbtn();

    // --- the grid ---
    int numberOfItemsInSection(kit::ui::CollectionView&, int section) override;
    std::shared_ptr<kit::ui::CollectionViewCell> cellForItemAtIndexPath(kit::ui::CollectionView&, kit::ui::IndexPath) override;
    std::shared_ptr<kit::ui::CollectionReusableView> viewForSupplementaryElementOfKind(kit::ui::CollectionView&,
                                                                                      const std::string& kind,
                                                                                      kit::ui::IndexPath) override;
    void scrollViewWillBeginDragging(kit::ui::ScrollView&) override;

private:
    const std::shared_ptr<TreeToolView>& toolView();
    void buildGrid();
    void care(int tag);
    void harvest();
    // A new view for the care or harvest picture of one tap, in place of the last one.
    std::shared_ptr<kit::ui::ImageView> careView();
    static void playCare(const std::shared_ptr<kit::ui::ImageView>& picture, const char* file, double duration,
                         std::function<void()> then = {});
    void showAlert(const std::string& message, bool leaveAfter);
    // Back to the screen under this page.
    void leave();

    std::shared_ptr<kit::ui::ImageView> careIV_;  // the picture of the last care or harvest tap
    std::weak_ptr<MyFruitTreeDetailReusableView> header_;
};
