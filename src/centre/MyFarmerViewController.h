#pragma once
// 我的农夫: the owner's three-level referral team. The shared pager (common/CategoryPager.h) holds
// the titles 一级, 二级 and 三级 over one list per level (MyFarmerTableViewController, child
// screens); a level's list loads when its page first comes to rest (the first at once).
#include "centre/MyFarmerCell.h"

#include "common/CategoryPager.h"
#include "common/PagedList.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// One level's members, page by page: the pull-down header reloads page 1, the footer appends the
// next page (PagedList; both stop refreshing as soon as the request is sent, the overlay
// "Loading..." stays until the answer or the failure). Selecting a row only deselects it.
class MyFarmerTableViewController : public kit::ui::ViewController,
                                    public kit::ui::TableViewDataSource,
                                    public kit::ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 86;

    int index = 0;  // the list's tab: 0, 1, 2 ask for level "1", "2", "3"
    std::shared_ptr<kit::ui::TableView> tableView;
    std::shared_ptr<PagedList<MyFarmerModel>> pages;

    // The rows shown, and the last page loaded.
    const std::vector<MyFarmerModel>& infoArray() const;
    int flag() const { return pages ? pages->flag : 0; }
    std::string level() const { return std::to_string(index + 1); }

    void viewDidLoad() override;
    void getdataheader();
    void getdatafooter();

    int numberOfRowsInSection(kit::ui::TableView&, int) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
};

class MyFarmerViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener; the lists read the stored user's
    std::vector<std::string> categories;
    std::shared_ptr<CategoryPager> pager;
    std::shared_ptr<kit::ui::ScrollView> smallScrollView;  // the pager's title strip
    std::shared_ptr<kit::ui::ScrollView> bigScrollView;    // the pager's page area
    // The list of the page on which the area last came to rest (none before the first rest).
    std::weak_ptr<MyFarmerTableViewController> NVC;

    void viewDidLoad() override;
    void simulateData();
    void loadSubViews();
    // The list of level index + 1.
    std::shared_ptr<MyFarmerTableViewController> list(int index) const;
};
