#pragma once
// My adoption orders (认耕订单): the user's seedling orders, page by page. Nothing opens from a row;
// the header and footer stop spinning as soon as their request is sent, while the overlay stays
// until the answer.
#include "farm/OrchardListCells.h"
#include "common/PagedList.h"
#include "farm/UsertillageorderModel.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>

class UsertillageOrderViewController : public kit::ui::ViewController,
                                       public kit::ui::TableViewDataSource,
                                       public kit::ui::TableViewDelegate {
public:
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<PagedList<UsertillageorderModel>> pages;  // the rows (pages->rows) and the page counter

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;  // no pages before they are installed
    }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
};
