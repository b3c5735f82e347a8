/*
 * Builds the logistics table: a fixed header, one goods row in section 0 filled from the page's
 * four input strings, and section 1 with a heading row and one record row whose texts are fixed.
 * The controller serves as both data source and delegate. gettabelview registers the three cell
 * identifiers that cellForRowAtIndexPath dequeues, so it must run before the table asks for rows.
 */
#include "order/LogisticsViewController.h"

#include "common/Outlets.h"
#include "kit/ui/Window.h"

using kit::ui::IndexPath;
using kit::ui::Label;
using kit::ui::TableView;

namespace {

// A named label goes through addOutlet, which attaches it, so only an unnamed label is added here.
// Every label gets 14-point type, and the text defaults to empty.
std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* name, const kit::ui::Rect& frame, std::string text = {}) {
    auto label = name ? addOutlet<Label>(parent, name, frame) : std::make_shared<Label>(frame);
    if (!name) parent.addSubview(label);
    label->text = std::move(text);
    label->fontSize = 14;
    return label;
}

}  // namespace

LogisticsCell::LogisticsCell() {
    // Rows show no highlight when tapped.
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    imageIV = addOutlet<kit::ui::ImageView>(*contentView(), "imageIV", {15, 12, 100, 100});
    nameLabel = addLabel(*contentView(), "nameLabel", {125, 15, 235, 22});
    priceLabel = addLabel(*contentView(), "priceLabel", {125, 50, 150, 22});
    priceLabel->textColor = kit::ui::Color::orange();
    numLabel = addLabel(*contentView(), "numLabel", {125, 85, 150, 22});
}

LogisticsrecordCell::LogisticsrecordCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    addLabel(*contentView(), nullptr, {15, 10, 345, 22}, "物流跟踪");
}

LogisticsrecordDetailCell::LogisticsrecordDetailCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    // The line is fixed at construction and nothing later replaces it.
    testLabel = addLabel(*contentView(), "testLabel", {15, 11, 345, 22}, "商家已发货，请耐心等待");
    testLabel->textColor = kit::ui::Color::gray();
}

LogisticsHeadView::LogisticsHeadView(const kit::ui::Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    auto state = std::make_shared<Label>(kit::ui::Rect{15, 10, 345, 22}, "物流状态：已发货");
    state->fontSize = 15;
    addSubview(state);
    auto company = std::make_shared<Label>(kit::ui::Rect{15, 36, 345, 20}, "承运来源：以快递单为准");
    company->fontSize = 13;
    company->textColor = kit::ui::Color::gray();
    addSubview(company);
}

void LogisticsViewController::gettabelview() {
    view()->backgroundColor = kit::ui::Color::white();
    // The grouped table takes the view's bounds as they are at load time.
    myTV = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    view()->addSubview(myTV);
    // The header spans the main screen's width and is 64 points high, holding the two fixed lines
    // at y 10 and y 36.
    myTV->setTableHeaderView(std::make_shared<LogisticsHeadView>(kit::ui::Rect{0, 0, kit::ui::mainScreenBounds().size.width, 64}));
    myTV->registerCell("logisticsCell", [] { return std::make_shared<LogisticsCell>(); });
    myTV->registerCell("logisticsrecordCell", [] { return std::make_shared<LogisticsrecordCell>(); });
    myTV->registerCell("logisticsrecordDetailCell", [] { return std::make_shared<LogisticsrecordDetailCell>(); });
}

double LogisticsViewController::heightForRowAtIndexPath(TableView&, IndexPath path) {
    if (path.section == 0) return 123;
    return path.row == 0 ? 42 : 44;
}

std::shared_ptr<kit::ui::TableViewCell> LogisticsViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    if (path.section == 0) {
        // The cast holds because "logisticsCell" is registered with a LogisticsCell factory.
        auto cell = std::static_pointer_cast<LogisticsCell>(table.dequeueReusableCellWithIdentifier("logisticsCell", path));
        cell->imageIV->setImageWithURL(image, "placeholder");
        cell->nameLabel->text = name;
        cell->priceLabel->text = price;
        cell->numLabel->text = num;
        return cell;
    }
    // The record rows carry only the text they were built with, so nothing is set on them here.
    return table.dequeueReusableCellWithIdentifier(path.row == 0 ? "logisticsrecordCell" : "logisticsrecordDetailCell", path);
}
