#pragma once
// The logistics page (no title of its own): the goods row of a shipped order and two fixed record
// rows. My orders opens it after the logistics request, whose answer it does not show.
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// "logisticsCell": the goods row.
class LogisticsCell : public kit::ui::TableViewCell {
public:
    LogisticsCell();
    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> nameLabel, priceLabel, numLabel;
};

// "logisticsrecordCell": the heading of the record.
class LogisticsrecordCell : public kit::ui::TableViewCell {
public:
    LogisticsrecordCell();
};

// "logisticsrecordDetailCell": the record's line.
class LogisticsrecordDetailCell : public kit::ui::TableViewCell {
public:
    LogisticsrecordDetailCell();
    std::shared_ptr<kit::ui::Label> testLabel;  // the line as laid out; the page does not set it
};

// The table's header.
class LogisticsHeadView : public kit::ui::View {
public:
    explicit LogisticsHeadView(const kit::ui::Rect& frame);
};

class LogisticsViewController : public kit::ui::ViewController,
                                public kit::ui::TableViewDataSource,
                                public kit::ui::TableViewDelegate {
public:
    // --- inputs: the order's first goods ---
    std::string image;  // image address
    std::string name;   // title
    std::string price;  // price text
    std::string num;    // quantity text

    std::shared_ptr<kit::ui::TableView> myTV;

    void viewDidLoad() override { gettabelview(); }
    void gettabelview();

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override { return section == 0 ? 1 : 2; }
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath path) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    std::optional<kit::ui::IndexPath> willSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override {
        return std::nullopt;  // rows react to no tap
    }
};
