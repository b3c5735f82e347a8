#pragma once
// What the wallet's three record lists share: a plain table filling the screen with one cell type
// under "cell", fixed row heights, and page-by-page loading (common/PagedList.h) with the overlay,
// the pull-down header and, where the list has pages, the load-more footer. The first load starts
// when the view loads; rows cannot be opened.
#include "common/PagedList.h"
#include "service/NetworkTool.h"

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

template <class Row, class Cell>
class WalletRecordList : public kit::ui::ViewController,
                         public kit::ui::TableViewDataSource,
                         public kit::ui::TableViewDelegate {
public:
    using Pages = PagedList<Row>;

    std::string openid;  // set by the opener
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<Pages> pages;  // the rows (pages->rows), the page counter (pages->flag), the overlay

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;
    }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                  kit::ui::IndexPath path) override {
        auto cell = std::static_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier("cell", path));
        cell->setModel(pages->rows.at(path.row));
        return cell;
    }

protected:
    // Builds the table and starts the first load.
    void getTableView(double rowHeight, typename Pages::Fetch fetch, typename Pages::Options options) {
        view()->backgroundColor = kit::ui::Color::white();
        myTV = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
        myTV->outletName = "myTV";
        myTV->rowHeight = rowHeight;
        const auto self = std::static_pointer_cast<WalletRecordList>(shared_from_this());
        myTV->setDataSource(std::weak_ptr<kit::ui::TableViewDataSource>(self));
        myTV->setDelegate(std::weak_ptr<kit::ui::TableViewDelegate>(self));
        myTV->registerCell("cell", [] { return std::make_shared<Cell>(); });
        view()->addSubview(myTV);
        pages = Pages::install(myTV, view(), std::move(fetch), &Row::fromJson, std::move(options));
    }
};
