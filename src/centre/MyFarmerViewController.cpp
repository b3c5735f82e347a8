/*
 * Builds the team screen from one paged list per level under a category pager.
 * MyFarmerViewController fills the titles, then makes one MyFarmerTableViewController per title,
 * setting its index before the pager takes it. When its view loads, each list turns that index
 * into the level it asks for and installs a PagedList over its table. NVC follows the page the
 * pager last came to rest on.
 */
#include "centre/MyFarmerViewController.h"

#include "account/UserModel.h"
#include "service/NetworkTool.h"

namespace {
// infoArray returns a reference, so before the list is installed it points at this empty vector
// rather than at a temporary.
const std::vector<MyFarmerModel> kNoRows;
}  // namespace

// --- one level ---

const std::vector<MyFarmerModel>& MyFarmerTableViewController::infoArray() const { return pages ? pages->rows : kNoRows; }

void MyFarmerTableViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto weak = kit::ui::weakFrom(this);
    tableView = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    tableView->outletName = "tableView";
    tableView->rowHeight = kRowHeight;
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->registerCell("cell", [] { return std::make_shared<MyFarmerCell>(); });
    view()->addSubview(tableView);
    // The level is read once here and the loader keeps this copy. So index must be set before the
    // view loads, and changing it later does not change what is asked for.
    const std::string level = this->level();
    pages = PagedList<MyFarmerModel>::install(
        tableView, view(),
        [level](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            NetworkTool::getMyFriendWithOpenid(UserModel::storedOpenid(), page, level, std::move(done),
                                               std::move(failed));
        },
        &MyFarmerModel::fromJson, PagedList<MyFarmerModel>::EndRefreshing::OnSend);
}

void MyFarmerTableViewController::getdataheader() {
    if (pages) pages->load(false);
}

void MyFarmerTableViewController::getdatafooter() {
    if (pages) pages->load(true);
}

int MyFarmerTableViewController::numberOfRowsInSection(kit::ui::TableView&, int) {
    return static_cast<int>(infoArray().size());
}

std::shared_ptr<kit::ui::TableViewCell> MyFarmerTableViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                          kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<MyFarmerCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    // at() throws if the row is past the rows held, rather than reading outside them.
    cell->setModel(infoArray().at(static_cast<std::size_t>(path.row)));
    return cell;
}

void MyFarmerTableViewController::didSelectRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

// --- the pager ---

void MyFarmerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "我的农夫";
    view()->backgroundColor = kit::ui::Color::white();
    // This must run before loadSubViews, whose loop makes one list per entry in categories.
    simulateData();
    loadSubViews();
}

void MyFarmerViewController::simulateData() { categories = {"一级", "二级", "三级"}; }

void MyFarmerViewController::loadSubViews() {
    pager = std::make_shared<CategoryPager>(view()->bounds());
    pager->outletName = "pager";
    view()->addSubview(pager);
    smallScrollView = pager->smallScrollView;
    bigScrollView = pager->bigScrollView;
    pager->onRest = [weak = kit::ui::weakFrom(this)](int page) {
        if (auto self = weak.lock()) self->NVC = self->list(page);
    };
    std::vector<std::shared_ptr<kit::ui::ViewController>> lists;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto list = std::make_shared<MyFarmerTableViewController>();
        list->title = categories[i];
        list->index = static_cast<int>(i);
        lists.push_back(list);
    }
    pager->setPages(*this, lists);
}

std::shared_ptr<MyFarmerTableViewController> MyFarmerViewController::list(int index) const {
    // Returns null when the pager is not made yet or the page is not a team list.
    return pager ? std::dynamic_pointer_cast<MyFarmerTableViewController>(pager->page(index)) : nullptr;
}
