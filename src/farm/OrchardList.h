#pragma once
// What the orchard list screens share besides paging (PagedList.h): their table, their rows'
// action buttons and the opening of a tree on the tree page.
#include "service/NetworkTool.h"

#include "kit/ui/Button.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>

namespace orchard_list {

// A plain table filling `host`, every row `rowHeight` high, with `owner` as its data source and
// delegate and `Cell`s registered under "cell".
template <class Cell, class Owner>
std::shared_ptr<kit::ui::TableView> addTable(kit::ui::View& host, const char* outletName, double rowHeight,
                                             const std::weak_ptr<Owner>& owner) {
    auto table = std::make_shared<kit::ui::TableView>(host.bounds(), kit::ui::TableViewStyle::Plain);
    table->outletName = outletName;
    table->rowHeight = rowHeight;
    table->setDataSource(owner);
    table->setDelegate(owner);
    table->registerCell("cell", [] { return std::make_shared<Cell>(); });
    host.addSubview(table);
    return table;
}

// Gives a row's button its row as tag and `action` of `owner` (held weakly) as its only
// touch-up-inside action, however often the cell has been reused.
template <class Owner>
void connectRowButton(kit::ui::Button& button, int row, const std::weak_ptr<Owner>& owner,
                      void (Owner::*action)(kit::ui::Button&)) {
    button.tag = row;
    button.removeTargets(kit::ui::ControlEvent::TouchUpInside);
    button.addTarget([owner, action](kit::ui::Control& sender) {
        if (auto self = owner.lock()) ((*self).*action)(static_cast<kit::ui::Button&>(sender));
    });
}

// Sends the request of one tree answer.
using TreeFetch = std::function<void(NetworkTool::Callback, NetworkTool::Failure)>;
enum class GuardDog { Show, Hide };

// Fetches a tree under "Loading..." and pushes a new tree page with it on the screen's stack; a
// refused tree shows the service's message instead, a failed request "网络异常". With
// GuardDog::Hide (a friend's tree) the page shows no guard dog, though the dog's fields stay.
// Returns the overlay shown.
std::shared_ptr<kit::ui::ProgressOverlay> openTree(kit::ui::ViewController& screen, const TreeFetch& fetch,
                                                   GuardDog dog = GuardDog::Show);

}  // namespace orchard_list
