// Paging of the four lists: the pull-down header loads page 1 in place of the rows, the footer the
// page after the last one loaded, and neither coming back to the list nor a failed page loses or
// repeats a page.
#include "farm/FrientFruitTreeViewController.h"
#include "farm/ListsFixture.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"

#include <functional>

namespace orchard_test {
namespace {

using Ids = std::vector<std::string>;
using Screen = std::shared_ptr<kit::ui::ViewController>;

// One entry per list screen: how to build it, how to read its loaded row ids in order, and how to
// reach its table view. This lets each test body run unchanged over all four screens.
struct List {
    const char* status;  // the list route's `status`
    // Each of the four entries builds its screen through opened<S>. It reads ids through the model
    // field that list uses: fid, orderid or ordersn.
    std::function<Screen()> make;
    std::function<Ids(const Screen&)> rows;
    std::function<kit::ui::TableView&(const Screen&)> table;
};

// A list screen opened as the user tab opens it.
template <class S>
Screen opened() {
    auto screen = std::make_shared<S>();
    // The requires-expression is true only for screen types with an openid member. Types without
    // one compile with the assignment dropped and are returned as built.
    if constexpr (requires { screen->openid; }) screen->openid = "o-me";
    return screen;
}

template <class S>
std::shared_ptr<S> as(const Screen& screen) {
    // static_pointer_cast does no runtime check. Each kLists entry only casts a screen built by
    // its own make, so the type always matches.
    return std::static_pointer_cast<S>(screen);
}

// The order matters: kLists[0] must stay the "gs" list, because EmptyPagesAddNothingAndCount reads
// a MyFruitTreeViewController through kLists[0].rows.
const List kLists[] = {
    {"gs", opened<MyFruitTreeViewController>,
     [](const Screen& s) { return idsOf(as<MyFruitTreeViewController>(s)->pages->rows, &MyTreeModel::fid); },
     [](const Screen& s) -> kit::ui::TableView& { return *as<MyFruitTreeViewController>(s)->myTV; }},
    {"othergs", opened<FrientFruitTreeViewController>,
     [](const Screen& s) { return idsOf(as<FrientFruitTreeViewController>(s)->pages->rows, &OtherFruitFoodModel::orderid); },
     [](const Screen& s) -> kit::ui::TableView& { return *as<FrientFruitTreeViewController>(s)->tv; }},
    {"gshi", opened<MyFruitFoodViewController>,
     [](const Screen& s) {
         // This list keeps its pages and table on the nested view myFruitView1 rather than on the
         // controller itself.
         return idsOf(as<MyFruitFoodViewController>(s)->myFruitView1->pages->rows, &FruitFoodModel::orderid);
     },
     [](const Screen& s) -> kit::ui::TableView& { return *as<MyFruitFoodViewController>(s)->myFruitView1->tv; }},
    {"rg", opened<UsertillageOrderViewController>,
     [](const Screen& s) { return idsOf(as<UsertillageOrderViewController>(s)->pages->rows, &UsertillageorderModel::ordersn); },
     [](const Screen& s) -> kit::ui::TableView& { return *as<UsertillageOrderViewController>(s)->myTV; }},
};

// The ids of the rows of `pages`, in order.
Ids rowsOf(const std::string& status, std::initializer_list<int> pages) {
    // This mirrors ListsFixture::page, with two rows per page and ids "status-page-index". For
    // example, rowsOf("gs", {1, 2}) gives gs-1-0, gs-1-1, gs-2-0, gs-2-1.
    Ids ids;
    for (int page : pages) {
        for (int i = 0; i < 2; ++i) ids.push_back(status + "-" + std::to_string(page) + "-" + std::to_string(i));
    }
    return ids;
}

class ListPagingTest : public ListsFixture {
protected:
    // Checks that both refresh controls have stopped and no overlay text is on screen, so each
    // load has ended its waiting state.
    void expectIdle(const List& list, const Screen& screen) {
        EXPECT_FALSE(list.table(screen).refreshHeader()->isRefreshing());
        EXPECT_FALSE(list.table(screen).refreshFooter()->isRefreshing());
        EXPECT_EQ(screenText().find("overlay"), std::string::npos);
    }
};

TEST_F(ListPagingTest, PullMoreMoreComeBackMore) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.status);
        // Clearing per list makes requestsTo(kListRoute).at(0) and pagesAsked() start from this
        // list's first request.
        service.clear();
        const auto screen = list.make();
        showList(screen);
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1}));
        EXPECT_EQ(service.requestsTo(kListRoute).at(0).field("status"), list.status);
        EXPECT_EQ(service.requestsTo(kListRoute).at(0).field("openid"), "o-me");

        // Two footer loads append pages 2 and 3 after page 1.
        command("more");
        command("more");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1, 2, 3}));

        // Pushing another screen and coming back must neither reload page 1 nor reset the page
        // count, so the next footer load asks for page 4.
        nav->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
        settle();
        command("back");
        command("more");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1, 2, 3, 4}));

        // The header load replaces all rows with page 1 and restarts the count, so the following
        // footer load asks for page 2.
        command("pull");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1}));
        command("more");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1, 2}));
        // Pages 1 to 4 come from the first pass, then 1 and 2 after the pull; returning to the
        // list added no request.
        EXPECT_EQ(pagesAsked(), (Ids{"1", "2", "3", "4", "1", "2"}));
        expectIdle(list, screen);
    }
}

TEST_F(ListPagingTest, FailedPageIsAskedForAgain) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.status);
        service.clear();
        const auto screen = list.make();
        showList(screen);
        // The fixture's handler answers 500 to the request whose page field equals failingPage.
        failingPage = 2;
        command("more");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1}));
        expectIdle(list, screen);

        failingPage = 0;
        command("more");
        EXPECT_EQ(list.rows(screen), rowsOf(list.status, {1, 2}));
        EXPECT_EQ(pagesAsked(), (Ids{"1", "2", "2"}));
    }
}

TEST_F(ListPagingTest, EmptyPagesAddNothingAndCount) {
    // This handler replaces the fixture's: page 1 keeps its two rows, and every later page comes
    // back with an empty list.
    service.on(kListRoute).handle([](const support::RecordedRequest& request) {
        Json body = page("gs", request.field("page"));
        if (request.field("page") != "1") body["result"]["list"] = Json::array();
        return support::Answer{.body = body.dump()};
    });
    // Built directly, without the openid that opened<> would set.
    const auto screen = std::make_shared<MyFruitTreeViewController>();
    showList(screen);
    command("more");
    command("more");
    EXPECT_EQ(kLists[0].rows(screen), rowsOf("gs", {1}));
    // Empty pages still advance the count, so the second footer load asks for page 3, not page 2
    // again.
    EXPECT_EQ(pagesAsked(), (Ids{"1", "2", "3"}));
}

}  // namespace
}  // namespace orchard_test
