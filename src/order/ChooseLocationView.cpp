/*
 * setUp builds a title bar, a tab bar with its first tab "请选择", an orange underline and a paged
 * scroll area holding the province table. willSelectRowAtIndexPath holds the level logic: it fills
 * dataSouce1 or dataSouce2, trims deeper tabs and tables, adds a tab and table and scrolls on, or
 * for a final row calls setUpAddress. The select and deselect callbacks copy the table's selection
 * into each AddressItem so its cell draws it. levelOf and entryAt map a table and row back to the
 * entry shown there.
 */
#include "order/ChooseLocationView.h"

#include "order/AddressTableViewCell.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <algorithm>

using namespace kit::ui;

namespace {

constexpr const char* kCellIdentifier = "AddressTableViewCell";
constexpr double kBarHeight = 40;
constexpr double kMoveOn = 0.25;      // to the next level
constexpr double kTabTap = 0.5;       // back to a tab's level
constexpr double kFinishDelay = 0.5;  // from the final choice to the hide and the call back

// Each level's page is one screen wide, so a page's offset is its level times this width.
double screenWidth() { return mainScreenBounds().size.width; }

}  // namespace

std::shared_ptr<ChooseLocationView> ChooseLocationView::initWithFrame(const Rect& frame) {
    // setUp runs only once the shared pointer exists; the tab actions and table hooks it makes
    // refer to the picker through weakFrom(this).
    auto view = std::make_shared<ChooseLocationView>(Token{}, frame);
    view->setUp();
    return view;
}

std::shared_ptr<View> ChooseLocationView::separateLine(const View& asking) const {
    auto line = std::make_shared<View>(Rect{0, 0, asking.width(), 1});
    line->backgroundColor = Color::rgb255(222, 222, 222);
    return line;
}

void ChooseLocationView::setUp() {
    const double w = width();

    auto titleBar = std::make_shared<View>(Rect{0, 0, w, kBarHeight});
    titleBar->backgroundColor = Color::white();
    addSubview(titleBar);
    auto title = std::make_shared<Label>(Rect{}, "所在地区");
    title->sizeToFit();
    title->setCenter({w / 2, kBarHeight / 2});
    titleBar->addSubview(title);
    auto titleLine = separateLine(*titleBar);
    // The 1-point line sits on the bar's bottom edge: top 40 - 1 = 39.
    titleLine->setTop(titleBar->height() - titleLine->height());
    titleBar->addSubview(titleLine);

    auto tabs = std::make_shared<AddressView>(Rect{0, kBarHeight, w, kBarHeight});
    tabs->outletName = "topTabbar";
    addSubview(tabs);
    topTabbar = tabs;
    // The first tab is added before layoutIfNeeded, so AddressView places it 20 points from the
    // left.
    addTopBarItem();
    auto tabsLine = separateLine(*tabs);
    tabsLine->setTop(tabs->height() - tabsLine->height());
    tabs->addSubview(tabsLine);
    tabs->layoutIfNeeded();
    tabs->backgroundColor = Color::white();

    auto line = std::make_shared<View>();
    line->outletName = "underLine";
    tabs->addSubview(line);
    underLine = line;
    line->setHeight(2);
    // The underline starts under the only tab, with its left and width; its top is 2 points above
    // the tab bar's line, 39 - 2 = 37.
    changeUnderLineFrame(*topTabbarItems.back());
    line->setTop(tabsLine->top() - 2);
    line->backgroundColor = Color::orange();

    // The pages start under the tab bar (at 80) and are 70 points shorter than the picker: 350 -
    // 70 = 280. The content is one page wide until scrollToNextItem widens it.
    auto pages = std::make_shared<ScrollView>(Rect{0, tabs->bottom(), w, height() - 70});
    pages->outletName = "contentView";
    pages->contentSize = {screenWidth(), 0};
    pages->pagingEnabled = true;
    addSubview(pages);
    contentView = pages;
    addTableView();
}

void ChooseLocationView::addTopBarItem() {
    auto tabs = topTabbar.lock();
    if (!tabs) return;
    auto tab = std::make_shared<Button>();
    tab->setTitle("请选择");
    tab->setTitleColor(Color::black());
    tab->sizeToFit();
    tab->setCenterY(tabs->height() / 2);
    topTabbarItems.push_back(tab);
    tabs->addSubview(tab);
    tab->addTarget([weak = std::weak_ptr<Button>(tab), self = weakFrom(this)](Control&) {
        auto picker = self.lock();
        auto button = weak.lock();
        if (picker && button) picker->topBarItemClick(*button);
    });
}

void ChooseLocationView::addTableView() {
    auto pages = contentView.lock();
    if (!pages) return;
    const double w = screenWidth();
    auto table = std::make_shared<TableView>(
        Rect{static_cast<double>(tableViews.size()) * w, 0, w, pages->height()});
    pages->addSubview(table);
    tableViews.push_back(table);
    table->separatorStyle = TableViewCellSeparatorStyle::None;
    table->setDelegate(weakFrom(this));
    table->setDataSource(weakFrom(this));
    table->contentInset.bottom = 44;
    table->registerCell(kCellIdentifier, [] { return std::make_shared<AddressTableViewCell>(); });
}

void ChooseLocationView::removeLastItem() {
    // The province level is never removed; tables and tabs are dropped in pairs, so both vectors
    // keep the same length.
    if (tableViews.size() <= 1) return;
    tableViews.back()->removeFromSuperview();
    tableViews.pop_back();
    topTabbarItems.back()->removeFromSuperview();
    topTabbarItems.pop_back();
}

const std::vector<AddressEntry>& ChooseLocationView::dataSouce() {
    // The file is read on the first call only and cached; later calls return the same vector,
    // unchanged.
    if (!provinces_) {
        const auto root = kit::PropertyList::readFile(kit::AppPaths::resources() / kDataFile);
        provinces_ = addressDictToDataSouce(root.member("address"));
    }
    return *provinces_;
}

std::vector<AddressEntry> ChooseLocationView::addressDictToDataSouce(const kit::PropertyList& places) {
    std::vector<AddressEntry> entries;
    for (const auto& place : places.elements()) {
        auto name = place.member("name").string();
        if (!name) continue;  // a place without a name cannot be shown or chosen
        // The "sub" list is kept as read and turned into entries only when this place is chosen.
        entries.push_back({AddressItem::initWithName(std::move(*name), false), place.member("sub")});
    }
    return entries;
}

std::vector<AddressEntry> ChooseLocationView::districtsOf(const kit::PropertyList& names) {
    std::vector<AddressEntry> entries;
    for (const auto& district : names.elements()) {
        // Elements that are not strings are skipped.
        if (auto name = district.string()) entries.push_back({AddressItem::initWithName(std::move(*name), false), {}});
    }
    return entries;
}

int ChooseLocationView::levelOf(const TableView& table) const {
    // Tables are matched by identity; a table not in tableViews gives -1, which the callbacks
    // treat as no rows and no entry.
    for (std::size_t i = 0; i < tableViews.size(); ++i) {
        if (tableViews[i].get() == &table) return static_cast<int>(i);
    }
    return -1;
}

const AddressEntry* ChooseLocationView::entryAt(int level, int row) {
    // Level 0 reads the cached provinces, levels 1 and 2 their vectors; any other level, or a row
    // out of range, gives null.
    const std::vector<AddressEntry>* entries = level == 0   ? &dataSouce()
                                               : level == 1 ? &dataSouce1
                                               : level == 2 ? &dataSouce2
                                                            : nullptr;
    if (!entries || row < 0 || row >= static_cast<int>(entries->size())) return nullptr;
    return &(*entries)[static_cast<std::size_t>(row)];
}

std::optional<int> ChooseLocationView::chosenRow(std::size_t level) const {
    if (level >= tableViews.size()) return std::nullopt;
    const auto path = tableViews[level]->indexPathForSelectedRow();
    // A level not shown, or a table with no selected row, gives nullopt; setUpAddress turns that
    // into row -1 and so no name.
    return path ? std::optional(path->row) : std::nullopt;
}

int ChooseLocationView::numberOfRowsInSection(TableView& table, int /*section*/) {
    switch (levelOf(table)) {
    case 0: return static_cast<int>(dataSouce().size());
    case 1: return static_cast<int>(dataSouce1.size());
    case 2: return static_cast<int>(dataSouce2.size());
    default: return 0;
    }
}

std::shared_ptr<TableViewCell> ChooseLocationView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = std::dynamic_pointer_cast<AddressTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kCellIdentifier, path));
    // With no selection style, a row shows its choice only through the cell's colour and check
    // mark.
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    const AddressEntry* entry = entryAt(levelOf(table), path.row);
    cell->setItem(entry ? entry->addressItem : nullptr);
    return cell;
}

std::optional<IndexPath> ChooseLocationView::willSelectRowAtIndexPath(TableView& table, IndexPath path) {
    const int level = levelOf(table);
    const AddressEntry* entry = entryAt(level, path.row);
    // A row with no entry is let through and changes no level.
    if (!entry) return path;
    const std::string name = entry->addressItem->name;
    // Read before the table moves its selection, so `again` is true only when the tapped row is
    // already the level's chosen one.
    const bool again = chosenRow(static_cast<std::size_t>(level)) == path.row;

    if (level == 0) {
        // The province already chosen: its levels stay as they are.
        if (again && tableViews.size() > 1) {
            showLevel(1, kMoveOn);
            return path;
        }
        auto cities = addressDictToDataSouce(entry->sub);
        // A province whose "sub" holds one city C gets C's districts as level 1 and singleCity_ C,
        // and never a third level.
        level1Districts_ = cities.size() == 1;
        singleCity_ = level1Districts_ ? cities.front().addressItem->name : std::string();
        dataSouce1 = level1Districts_ ? districtsOf(cities.front().sub) : std::move(cities);
        while (tableViews.size() > 1) removeLastItem();
        addTopBarItem();
        addTableView();
        // Tab 0 takes the province's name and the pages scroll to page 1.
        scrollToNextItem(name, 0);
    } else if (level == 1 && level1Districts_) {
        // For a single-city province level 1 lists districts, so a row there is the final choice.
        setUpAddress(name, 1);
    } else if (level == 1) {
        if (again && tableViews.size() > 2) {
            showLevel(2, kMoveOn);
            return path;
        }
        while (tableViews.size() > 2) removeLastItem();
        dataSouce2 = districtsOf(entry->sub);
        addTopBarItem();
        addTableView();
        scrollToNextItem(name, 1);
    } else if (level == 2) {
        setUpAddress(name, 2);
    }
    return path;
}

void ChooseLocationView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    const AddressEntry* entry = entryAt(levelOf(table), path.row);
    if (!entry) return;
    // The entry is marked chosen and its cell, if on screen, redrawn; didDeselectRowAtIndexPath
    // undoes both.
    entry->addressItem->isSelected = true;
    if (auto cell = std::dynamic_pointer_cast<AddressTableViewCell>(table.cellForRowAtIndexPath(path)))
        cell->setItem(entry->addressItem);
}

void ChooseLocationView::didDeselectRowAtIndexPath(TableView& table, IndexPath path) {
    const AddressEntry* entry = entryAt(levelOf(table), path.row);
    if (!entry) return;
    entry->addressItem->isSelected = false;
    if (auto cell = std::dynamic_pointer_cast<AddressTableViewCell>(table.cellForRowAtIndexPath(path)))
        cell->setItem(entry->addressItem);
}

void ChooseLocationView::retitleTab(std::size_t level, const std::string& title) {
    // A level without a tab is ignored.
    if (level >= topTabbarItems.size()) return;
    auto& tab = topTabbarItems[level];
    tab->setTitle(title);
    // Sizing the tab to its new title and laying out again shifts every later tab by the change in
    // width.
    tab->sizeToFit();
    if (auto tabs = topTabbar.lock()) {
        tabs->setNeedsLayout();
        tabs->layoutIfNeeded();
    }
}

void ChooseLocationView::scrollToNextItem(const std::string& name, int level) {
    retitleTab(static_cast<std::size_t>(level), name);
    View::animate(kMoveOn, [&] {
        if (auto pages = contentView.lock()) {
            // Three tables on a 375-point screen give a content width of 1125, and for level 1 the
            // offset goes to 750, the page after it.
            pages->contentSize.width = static_cast<double>(tableViews.size()) * screenWidth();
            pages->setContentOffset({static_cast<double>(level + 1) * screenWidth(), 0});
        }
        // The underline moves to the newest tab, which still reads "请选择".
        changeUnderLineFrame(*topTabbarItems.back());
    });
}

void ChooseLocationView::showLevel(std::size_t level, double duration) {
    if (level >= topTabbarItems.size()) return;
    View::animate(duration, [&] {
        // Level 1 on a 375-point screen scrolls to offset 375.
        if (auto pages = contentView.lock()) pages->setContentOffset({static_cast<double>(level) * screenWidth(), 0});
        changeUnderLineFrame(*topTabbarItems[level]);
    });
}

void ChooseLocationView::topBarItemClick(Button& tab) {
    const auto it = std::find_if(topTabbarItems.begin(), topTabbarItems.end(),
                                 [&](const auto& item) { return item.get() == &tab; });
    // A tab not in topTabbarItems does nothing.
    if (it != topTabbarItems.end()) showLevel(static_cast<std::size_t>(it - topTabbarItems.begin()), kTabTap);
}

void ChooseLocationView::changeUnderLineFrame(const View& tab) {
    auto line = underLine.lock();
    if (!line) return;
    line->setLeft(tab.left());
    line->setWidth(tab.width());
}

void ChooseLocationView::setUpAddress(const std::string& name, int level) {
    retitleTab(static_cast<std::size_t>(level), name);
    // The underline stays under the retitled final tab.
    changeUnderLineFrame(*topTabbarItems[static_cast<std::size_t>(level)]);

    std::string text;
    // Every tab title is followed by one blank: "P C D ", or "P D " for a single-city province.
    for (const auto& tab : topTabbarItems) text += tab->currentTitle() + " ";
    address = text;

    AddressNames names;
    // The province comes from level 0's selected row, which is the one picked earlier; with no
    // selection it stays empty.
    if (auto province = entryAt(0, chosenRow(0).value_or(-1))) names.province = province->addressItem->name;
    if (level1Districts_) {
        // Level 1 lists districts here, so the city is the one kept when the province was chosen.
        names.city = singleCity_;
    } else if (auto city = entryAt(1, chosenRow(1).value_or(-1))) {
        names.city = city->addressItem->name;
    }
    names.area = name;
    addressNames = names;

    // The delayed step holds the picker weakly, so a picker gone by then does nothing. Each final
    // choice posts its own step, so two choices within half a second call chooseFinish twice.
    kit::RunLoop::main().postAfter(kFinishDelay, [self = weakFrom(this)] {
        auto picker = self.lock();
        if (!picker) return;
        picker->hidden = true;
        if (auto finish = picker->chooseFinish) finish();
    });
}
