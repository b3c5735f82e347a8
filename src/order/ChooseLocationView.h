#pragma once
// The area picker of the address forms (所在地区): province, city, district, one level at a time.
//
// The places come from "address.plist" among the application's resources (root "address": the
// provinces; a province {"name", "sub": its cities}; a city {"name", "sub": its district names}),
// read once per picker; a missing or unreadable file gives an empty province level. Each level is
// a table on a page of a horizontally paged area, with a tab above it. Choosing a province opens
// its cities (or, for a province with one city, that city's districts at once); choosing a city
// opens its districts; choosing a district (the final choice) builds `address` from the tab titles,
// each followed by one blank ("P C D ", or "P D " for a single-city province), keeps the three
// names of the choice in `addressNames`, and half a second later hides the picker and calls
// `chooseFinish`. A tab tap scrolls back to its level; levels and selections stay. Choosing
// again the row that is already chosen keeps the levels below it and moves on to the next one;
// there are never more than three levels.
//
// The picker keeps its levels, selections, `address` and `addressNames` while it lives: opening it
// again shows the last choice. Make it with initWithFrame (it is the delegate and data source of
// its own tables).
#include "order/AddressItem.h"
#include "order/AddressView.h"

#include "kit/foundation/PropertyList.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One row of a level. A place entry (a province or a city) carries the place's "sub" list from
// the file, unchanged; a district entry has none.
struct AddressEntry {
    std::shared_ptr<AddressItem> addressItem;
    kit::PropertyList sub;
};

// The three names of a final choice. For a province with one city, `city` is that city's name.
struct AddressNames {
    std::string province;
    std::string city;
    std::string area;
    bool operator==(const AddressNames&) const = default;
};

class ChooseLocationView : public kit::ui::View,
                           public kit::ui::TableViewDataSource,
                           public kit::ui::TableViewDelegate {
public:
    // The data file's name among the resources.
    static constexpr const char* kDataFile = "address.plist";
    // Most levels: province, city, district.
    static constexpr std::size_t kMaxLevels = 3;

    // A picker with its title bar, tab bar, underline and province page (the base initialiser,
    // then setUp).
    static std::shared_ptr<ChooseLocationView> initWithFrame(const kit::ui::Rect& frame);

    class Token {
        friend class ChooseLocationView;
        Token() = default;
    };
    // Only through initWithFrame.
    ChooseLocationView(Token, const kit::ui::Rect& frame) : View(frame) {}

    // The area text of the last final choice (each name followed by one blank); nullopt until then.
    std::optional<std::string> address;
    // The names of the last final choice, set together with `address`.
    std::optional<AddressNames> addressNames;
    // Set by the form; called half a second after a final choice, once the picker has hidden.
    std::function<void()> chooseFinish;

    std::weak_ptr<AddressView> topTabbar;
    std::weak_ptr<kit::ui::ScrollView> contentView;
    std::weak_ptr<kit::ui::View> underLine;

    // The provinces (read from the file on first use), the entries of level 1 and the districts
    // of level 2.
    const std::vector<AddressEntry>& dataSouce();
    std::vector<AddressEntry> dataSouce1;
    std::vector<AddressEntry> dataSouce2;
    // One table and one tab per level shown, in level order.
    std::vector<std::shared_ptr<kit::ui::TableView>> tableViews;
    std::vector<std::shared_ptr<kit::ui::Button>> topTabbarItems;

    // The level a table shows (its place in tableViews), or -1.
    int levelOf(const kit::ui::TableView& table) const;
    // Place entries from an array of {"name", "sub"} dictionaries.
    static std::vector<AddressEntry> addressDictToDataSouce(const kit::PropertyList& places);
    // District entries from an array of names.
    static std::vector<AddressEntry> districtsOf(const kit::PropertyList& names);

    // --- table callbacks ---
    int numberOfRowsInSection(kit::ui::TableView& table, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                  kit::ui::IndexPath path) override;
    std::optional<kit::ui::IndexPath> willSelectRowAtIndexPath(kit::ui::TableView& table,
                                                               kit::ui::IndexPath path) override;
    void didSelectRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) override;
    void didDeselectRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) override;

    // The tab action: back (or on) to the tab's level.
    void topBarItemClick(kit::ui::Button& tab);

private:
    void setUp();
    void addTopBarItem();
    void addTableView();
    void removeLastItem();
    void scrollToNextItem(const std::string& name, int level);
    void setUpAddress(const std::string& name, int level);
    void changeUnderLineFrame(const kit::ui::View& tab);
    std::shared_ptr<kit::ui::View> separateLine(const kit::ui::View& asking) const;
    // Scrolls to a level's page and puts the underline under its tab, over `duration` seconds.
    void showLevel(std::size_t level, double duration);
    // Gives a tab a title and lays the tab bar out again.
    void retitleTab(std::size_t level, const std::string& title);
    // The entry shown in a row of a level (null when there is none).
    const AddressEntry* entryAt(int level, int row);
    // The chosen row of a level's table, if any.
    std::optional<int> chosenRow(std::size_t level) const;
    std::optional<std::vector<AddressEntry>> provinces_;
    bool level1Districts_ = false;  // level 1 lists the districts of a single-city province
    std::string singleCity_;        // and this is that province's one city
};
