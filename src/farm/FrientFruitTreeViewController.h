#pragma once
// Friends' trees (他人果树): other farm owners' trees, page by page, each row with a live countdown
// to its ripening; a row's button fetches that tree and opens it on the tree page, where its fruit
// may be stolen.
#include "farm/OrchardListCells.h"
#include "farm/OrchardListModels.h"
#include "common/PagedList.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class FrientFruitTreeViewController : public kit::ui::ViewController,
                                      public kit::ui::TableViewDataSource,
                                      public kit::ui::TableViewDelegate {
public:
    std::string openid;  // input: the user's openid, sent with every request of the screen

    std::shared_ptr<kit::ui::TableView> tv;
    std::shared_ptr<PagedList<OtherFruitFoodModel>> pages;  // the rows (pages->rows) and the page counter

    void viewDidLoad() override;
    // The action of every row's button; the button's tag is its row.
    void picktouBtn(kit::ui::Button& sender);

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;  // no pages before they are installed
    }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
};
