#pragma once
// My trees (我的果树): the user's tree orders, page by page, one row per order with one button
// whose meaning follows the tree's state. Planting, care and harvest fetch the tree and open the
// tree page; a tree that has finished bearing or withered is deleted, and its row goes once the
// service has accepted the deletion.
#include "farm/OrchardListCells.h"
#include "farm/OrchardListModels.h"
#include "common/PagedList.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class MyFruitTreeViewController : public kit::ui::ViewController,
                                  public kit::ui::TableViewDataSource,
                                  public kit::ui::TableViewDelegate {
public:
    std::string openid;  // input: the user's openid, sent with the row actions

    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<PagedList<MyTreeModel>> pages;  // the rows (pages->rows) and the page counter

    void viewDidLoad() override;
    // The action of every row's button; the button's tag is its row.
    void clickBtn(kit::ui::Button& sender);

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;  // no pages before they are installed
    }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    void deleteTree(const kit::Json& fid, const std::string& dd);
    void openTree(const kit::Json& fid);
};
