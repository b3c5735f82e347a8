// My orders: the four tabs in the shared pager, their paging, the rows and their buttons.
#include "order/LogisticsViewController.h"
#include "order/MyOrderDetailViewController.h"
#include "order/MyOrderViewController.h"
#include "order/RefundViewController.h"

#include "OrdersFixture.h"

#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"

#include <gmock/gmock.h>

#include <functional>

using testing::HasSubstr;
using testing::Not;

namespace orders_test {
namespace {

using kit::textOf;

class MyOrdersTest : public OrdersFixture {
protected:
    // My orders pushed over the root; the first tab's first page has arrived.
    std::shared_ptr<MyOrderViewController> openOrders() {
        // `screenText()` runs the harness until the first tab's request has been answered.
        orders = push(std::make_shared<MyOrderViewController>());
        screenText();
        return orders;
    }
    std::shared_ptr<MyOrderTableViewController> tab(int index) { return orders->tab(index); }
    std::vector<std::string> rowIds(int index) {
        std::vector<std::string> ids;
        for (const auto& row : tab(index)->pages->rows) ids.push_back(textOf(row.orderid));
        return ids;
    }
    // The pages and statuses the list route was asked for, as "status:page" ("-" for no status).
    std::vector<std::string> listAsks() {
        std::vector<std::string> asks;
        // A request without a status is written "-", so the first tab's first page reads "-:1" and
        // the third tab's reads "2:1".
        for (const auto& r : service.requestsTo(kList)) asks.push_back((r.has("status") ? r.field("status") : "-") + ":" + r.field("page"));
        return asks;
    }
    // The one request of `route`, checked to carry the user's openid.
    support::RecordedRequest only(const support::Route& route) {
        const auto sent = service.requestsTo(route);
        EXPECT_EQ(sent.size(), 1u);
        // Returns an empty request when none was sent, so callers read empty fields instead of
        // indexing past the end.
        if (sent.empty()) return {};
        EXPECT_EQ(sent[0].field("openid"), "o-me");
        return sent[0];
    }

    std::shared_ptr<MyOrderViewController> orders;
};

TEST_F(MyOrdersTest, TabsAskTheirStatusAndReloadPageOneWheneverShown) {
    // The all tab and the 待收货 tab (status "2") get answers; the other tabs have no page set.
    setPage("", 1, Json::array({orderRow("11", "1"), orderRow("12", "2")}));
    setPage("2", 1, Json::array({orderRow("12", "2")}));
    openOrders();
    EXPECT_EQ(orders->title, "购物订单");
    std::vector<std::string> titles;
    for (const auto& label : orders->pager->labels) titles.push_back(label->text);
    EXPECT_EQ(titles, (std::vector<std::string>{"全部", "待发货", "待收货", "已完成"}));
    EXPECT_EQ(orders->childViewControllers().size(), 4u);
    // Opening loads only the first tab; the other three have not been shown yet.
    EXPECT_EQ(listAsks(), (std::vector<std::string>{"-:1"}));
    EXPECT_EQ(service.requestsTo(kList)[0].field("openid"), "o-me");
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"11", "12"}));

    // A row: the number and status text as sent, the first goods with "￥" and "☓", the amount.
    const std::string shown = screenText();
    EXPECT_THAT(shown, HasSubstr("label ordersnLabel \"SN11\"\n      label statusstrLabel \"状态1\""));
    EXPECT_THAT(shown, HasSubstr("label titleLabel \"货11\""));
    EXPECT_THAT(shown, HasSubstr("label priceLabel \"￥11.50\""));
    EXPECT_THAT(shown, HasSubstr("label totalLabel \"☓2\""));
    EXPECT_THAT(shown, HasSubstr("label sumpriceLabel \"￥911.00\""));
    EXPECT_THAT(shown, Not(HasSubstr("second goods")));

    for (const char* title : {"待发货", "待收货", "已完成"}) tap(title);
    // Tabs 待发货, 待收货 and 已完成 ask for statuses 1, 2 and 3.
    EXPECT_EQ(listAsks(), (std::vector<std::string>{"-:1", "1:1", "2:1", "3:1"}));
    EXPECT_EQ(orders->NVC.lock(), tab(3));
    tap("待收货");
    EXPECT_EQ(listAsks().size(), 4u);  // a tab placed before is shown again without a load
    EXPECT_EQ(rowIds(2), (std::vector<std::string>{"12"}));

    // Coming back from a page over the orders: every placed tab reloads its page 1.
    command("more");
    EXPECT_EQ(tab(2)->pages->flag, 2);
    // Clears the record so `listAsks()` holds only the reloads from coming back.
    service.clear();
    nav->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
    settle();
    command("back");
    // Unordered, because the four reloads may be sent in any order.
    EXPECT_THAT(listAsks(), testing::UnorderedElementsAre("-:1", "1:1", "2:1", "3:1"));
    EXPECT_EQ(tab(2)->pages->flag, 1);
    EXPECT_FALSE(tab(2)->tableView->refreshHeader()->isRefreshing());
    EXPECT_THAT(screenText(), Not(HasSubstr("overlay")));
}

TEST_F(MyOrdersTest, MoreLoadsTheNextPageAndPastTheLastStillCounts) {
    setPage("", 1, Json::array({orderRow("1", "1"), orderRow("2", "1")}));
    setPage("", 2, Json::array({orderRow("3", "1")}));
    openOrders();
    // `flag` counts pages asked for: three "more" commands after page 1 give 4, even though pages
    // 3 and 4 bring no rows.
    command("more");
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"1", "2", "3"}));
    command("more");
    command("more");
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(tab(0)->pages->flag, 4);
    command("pull");
    // A pull asks for page 1 again and replaces the rows instead of appending to them.
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(tab(0)->pages->flag, 1);
    EXPECT_EQ(listAsks(), (std::vector<std::string>{"-:1", "-:2", "-:3", "-:4", "-:1"}));

    // A failed page ends its overlay and is asked for again.
    service.on(kList).replyStatus(500);
    command("more");
    EXPECT_THAT(screenText(), Not(HasSubstr("overlay")));
    EXPECT_FALSE(alert());
    // The failed page leaves `flag` at 1, so the next "more" asks for page 2 again.
    EXPECT_EQ(tab(0)->pages->flag, 1);
}

// Answers that come out of order, on the list helper with a fetch the test answers by hand.
class LateAnswers : public OrdersFixture {
protected:
    // One fetch not yet answered: its page and both callbacks, held until the test calls one of
    // them.
    struct Asked {
        int page;
        NetworkTool::Callback done;
        NetworkTool::Failure failed;
    };
    LateAnswers() {
        host = std::make_shared<kit::ui::ViewController>();
        push(host);
        table = std::make_shared<kit::ui::TableView>(host->view()->bounds());
        host->view()->addSubview(table);
        // The fetch only records the request; nothing is answered until `answer` or `failed` is
        // called by hand.
        list = PagedList<MyorderModel>::install(
            table, host->view(),
            [this](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
                asked.push_back({page, std::move(done), std::move(failed)});
            },
            &MyorderModel::fromJson, PagedList<MyorderModel>::EndRefreshing::OnSend);
        // `settle()` sends the first page-1 request; answering it gives the starting rows a and b,
        // and clearing `asked` makes each test's first request index 0.
        settle();
        answer(0, {"a", "b"});
        asked.clear();
    }
    void answer(std::size_t i, std::initializer_list<const char*> ids) {
        Json rows = Json::array();
        for (const char* id : ids) rows.push_back(orderRow(id, "1"));
        // `.at` throws on an index never asked for; every row gets status "1".
        asked.at(i).done(listAnswer(rows));
        settle();
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& row : list->rows) out.push_back(textOf(row.orderid));
        return out;
    }
    int overlaysShowing() {
        int n = 0;
        for (const auto& view : host->view()->subviews())
            if (auto overlay = std::dynamic_pointer_cast<kit::ui::ProgressOverlay>(view); overlay && overlay->isShowing()) ++n;
        return n;
    }

    std::shared_ptr<kit::ui::ViewController> host;
    std::shared_ptr<kit::ui::TableView> table;
    std::shared_ptr<PagedList<MyorderModel>> list;
    std::vector<Asked> asked;
};

TEST_F(LateAnswers, ALoadMoreBeforeItsPageOneIsDroppedAndAskedForAgain) {
    list->load(false);
    list->load(true);
    ASSERT_EQ(asked.size(), 2u);
    // `flag` is still 1 while the second page 1 has not come back, so the load-more asks for 2.
    EXPECT_EQ(asked[1].page, 2);  // the page after the page 1 on its way
    answer(1, {"c"});             // before its page 1
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(overlaysShowing(), 1);  // the page 1's alone
    // The dropped answer also ends the footer's spinning, although its rows are not taken.
    EXPECT_FALSE(table->refreshFooter()->isRefreshing());
    answer(0, {"A", "B"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list->flag, 1);
    EXPECT_EQ(overlaysShowing(), 0);
    list->load(true);
    // After the dropped answer, `flag` stayed 1, so page 2 is asked for again.
    EXPECT_EQ(asked.back().page, 2);  // the dropped page again
}

TEST_F(LateAnswers, ALoadMoreOlderThanTheLastPullIsDropped) {
    list->load(true);   // page 2 of the old rows
    list->load(false);  // a pull
    answer(1, {"A", "B"});
    // The page-2 answer was asked for before the pull, so it arrives after the pull's rows and is
    // dropped.
    answer(0, {"c"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list->flag, 1);
    EXPECT_EQ(overlaysShowing(), 0);
}

TEST_F(LateAnswers, ALoadMoreAfterItsPageOneIsTaken) {
    list->load(false);
    list->load(true);
    answer(0, {"A", "B"});
    // Arriving after its page 1, the page-2 rows are appended and `flag` becomes 2.
    answer(1, {"C"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list->flag, 2);
}

TEST_F(LateAnswers, AnOlderPageOneAfterANewerIsDropped) {
    list->load(false);
    list->load(false);
    answer(1, {"new"});
    // Of two pulls, only the newer one's rows are kept, even though the older answer arrives last.
    answer(0, {"old"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"new"}));
    list->load(true);
    EXPECT_EQ(asked.back().page, 2);
    answer(2, {"next"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"new", "next"}));
}

TEST_F(LateAnswers, AFailedPullLeavesTheRowsAndLoadMoreGoesOnFromThem) {
    list->load(true);  // page 2
    answer(0, {"c"});
    list->load(false);
    // Fails the pull; the rows a, b and c and `flag` 2 stay, so the next load-more asks for page
    // 3.
    asked.back().failed();
    settle();
    list->load(true);
    EXPECT_EQ(asked.back().page, 3);
    answer(2, {"d"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(overlaysShowing(), 0);
}

// --- the rows' actions ---

class RowActions : public MyOrdersTest {};

TEST_F(RowActions, ARowOpensItsDetailWithTheListsRecord) {
    setPage("", 1, Json::array({orderRow("21", "2"), orderRow("22", "1")}));
    Json detail = detailAnswer("22");
    // An array where text is expected; the detail reads the name as null and shows it empty.
    detail["result"]["address"]["realname"] = Json::array();  // not a text: read as empty
    service.on(kDetail).reply(detail);
    openOrders();
    command("row 1");
    EXPECT_EQ(only(kDetail).field("id"), "22");
    auto page = std::dynamic_pointer_cast<MyOrderDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // Root, orders and detail: opening the detail keeps the pages below it.
    EXPECT_EQ(nav->viewControllers().size(), 3u);  // the stack is not cut
    EXPECT_EQ(textOf(page->model.orderid), "22");
    EXPECT_TRUE(page->model.realname.is_null());
    ASSERT_TRUE(page->MyorderModel);
    EXPECT_EQ(textOf(page->MyorderModel->statusstr), "状态1");
    EXPECT_TRUE(page->come.empty());
    // The empty name leaves only the label's prefix and the phone number.
    EXPECT_THAT(screenText(), HasSubstr("label nameLabel \"收件人: (13800138000)\""));
}

TEST_F(RowActions, DeleteRemovesExactlyThatOrdersRowOnConfirmation) {
    setPage("", 1, Json::array({orderRow("31", "3"), orderRow("32", "-1"), orderRow("33", "3")}));
    service.on(kDelete).reply({{"status", 1}});
    openOrders();
    // `@1` is the second row, order 32 (status "-1"); `dd` is sent as "0".
    tap("checkemsBtn@1");
    const auto sent = only(kDelete);
    EXPECT_EQ(sent.field("orderid"), "32");
    EXPECT_EQ(sent.field("dd"), "0");
    EXPECT_EQ(alertMessage(), "删除成功");
    answerAlert("确定");
    // Only order 32 is removed, and only once the alert is confirmed.
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"31", "33"}));
    EXPECT_THAT(screenText(), Not(HasSubstr("SN32")));
}

TEST_F(RowActions, DeleteFindsItsRowAfterAReloadInBetween) {
    setPage("", 1, Json::array({orderRow("31", "3"), orderRow("32", "3"), orderRow("33", "3")}));
    service.on(kDelete).reply({{"status", "1"}});
    openOrders();
    tap("checkemsBtn@1");
    ASSERT_EQ(alertMessage(), "删除成功");
    // The list reloads under the alert, in another order.
    setPage("", 1, Json::array({orderRow("33", "3"), orderRow("34", "3"), orderRow("32", "3")}));
    tab(0)->pages->load(false);
    settle();
    answerAlert("确定");
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"33", "34"}));

    // A row already gone: nothing changes.
    tap("checkemsBtn@0");
    setPage("", 1, Json::array({orderRow("34", "3")}));
    tab(0)->pages->load(false);
    settle();
    answerAlert("确定");
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"34"}));
}

TEST_F(RowActions, ARefusedDeleteChangesNothingAndTheButtonWorksAgain) {
    setPage("", 1, Json::array({orderRow("31", "3")}));
    service.on(kDelete).reply({{"status", 0}, {"result", "不能删除"}});
    openOrders();
    tap("checkemsBtn@0");
    // A refusal (status 0) shows no alert, and the button stays usable, as the second request
    // shows.
    EXPECT_FALSE(alert());
    EXPECT_EQ(rowIds(0), (std::vector<std::string>{"31"}));
    tap("checkemsBtn@0");
    EXPECT_EQ(service.requestsTo(kDelete).size(), 2u);
}

TEST_F(RowActions, ReceiptAsksFirstAndLeavesMyOrdersOnSuccess) {
    setPage("", 1, Json::array({orderRow("41", "2", "300", {{"canrefund", 1}})}));
    service.on(kReceipt).reply({{"status", 0}});
    openOrders();
    EXPECT_THAT(screenText(), HasSubstr("button iscommentBtn \"确认收货\""));
    tap("iscommentBtn@0");
    EXPECT_EQ(alertMessage(), "是否确认收货");
    // Cancelling the question sends neither the receipt nor a refund request.
    answerAlert("取消");
    EXPECT_TRUE(service.requestsTo(kReceipt).empty());
    EXPECT_TRUE(service.requestsTo(kRefund).empty());

    tap("iscommentBtn@0");
    answerAlert("确定");
    EXPECT_EQ(only(kReceipt).field("orderid"), "41");
    EXPECT_EQ(nav->topViewController(), orders);  // status 0: nothing

    service.on(kReceipt).reply({{"status", 1}});
    tap("iscommentBtn@0");
    answerAlert("确定");
    // Status 1 pops every page above the root.
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<kit::ui::ViewController>>{root}));
}

TEST_F(RowActions, LogisticsOpensWithTheRowsGoodsOnAnyAnswer) {
    setPage("", 1, Json::array({orderRow("51", "2")}));
    // Answered with an empty JSON array: the page still opens, taking its goods from the list's
    // row rather than from the answer.
    service.on(kLogistics).replyRaw("[]", "application/json");
    openOrders();
    tap("查看物流");
    EXPECT_EQ(only(kLogistics).field("id"), "51");
    auto page = std::dynamic_pointer_cast<LogisticsViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->image, "t51.jpg");
    EXPECT_EQ(page->name, "货51");
    EXPECT_EQ(page->price, "51.50");
    EXPECT_EQ(page->num, "2");
}

TEST_F(RowActions, CommentOnlySendsItsRequest) {
    setPage("", 1, Json::array({orderRow("61", "3")}));
    service.on(kComment).reply({{"status", 1}, {"result", "ok"}});
    openOrders();
    // On this status "3" row the button with outlet `refundBtn` carries "评价"; the second tap uses
    // `iscommentBtn`, which sends the same route.
    tap("refundBtn@0");  // the third button: "评价"
    tap("iscommentBtn@0");
    const auto sent = service.requestsTo(kComment);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("orderid"), "61");
    // Neither request shows an alert or opens a page.
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->topViewController(), orders);
}

TEST_F(RowActions, RefundButtonsOpenTheApplicationOrTheChangePage) {
    setPage("", 1, Json::array({orderRow("71", "1", "300", {{"canrefund", 1}}),
                                orderRow("72", "3", "300", {{"canrefund", "1"}, {"refundid", "9"}})}));
    service.on(kRefund).handle([](const support::RecordedRequest& r) {
        // Order 71 gets refund state "0" and every other order gets "9"; in this test 71 opens the
        // application page and 72 opens the change page.
        return support::Answer{.body = refundState(r.field("orderid"), r.field("orderid") == "71" ? "0" : "9").dump()};
    });
    openOrders();
    tap("申请退款");
    auto application = std::dynamic_pointer_cast<RefundViewController>(nav->topViewController());
    ASSERT_TRUE(application);
    EXPECT_EQ(textOf(application->orderid), "71");
    EXPECT_EQ(textOf(application->refundid), "0");
    EXPECT_EQ(textOf(application->refundprice), "12.5");
    EXPECT_TRUE(application->come.empty());
    // Root, orders and the application page.
    EXPECT_EQ(nav->viewControllers().size(), 3u);  // without `come` nothing is taken off
    command("back");

    tap("退款申请中");
    auto change = std::dynamic_pointer_cast<ChangeRefundViewController>(nav->topViewController());
    ASSERT_TRUE(change);
    EXPECT_EQ(textOf(change->orderid), "72");
    EXPECT_EQ(textOf(change->refundid), "9");
    EXPECT_EQ(textOf(change->createtime), "2024-05-01 10:00");
    EXPECT_EQ(textOf(change->reason), "不想要了");
    EXPECT_EQ(textOf(change->reply), "买多了");
    EXPECT_EQ(textOf(change->statusstr), "状态3");
    const auto sent = service.requestsTo(kRefund);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].field("orderid"), "72");
    EXPECT_EQ(sent[1].field("openid"), "o-me");
}

// Two quick taps send one request and open one page; after a failure ("网络异常") or an answer that
// keeps the list the same control works again.
TEST_F(RowActions, DoubleTapsSendOneRequest) {
    struct Case {
        const char* name;
        support::Route route;
        std::function<void()> tapTwice;
        bool opensPage;
    };
    const Case cases[] = {
        {"row", kDetail,
         [this] {
             // Selects row 0 twice directly on the table before settling, so both selections
             // happen before any answer arrives.
             auto& table = *tab(0)->tableView;
             table.userSelectRow({0, 0});
             table.userSelectRow({0, 0});
             settle();
         },
         true},
        {"delete", kDelete, [this] { tapTwice("checkemsBtn@0"); }, false},
        {"refund", kRefund, [this] { tapTwice("iscommentBtn@0"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared service and a freshly pushed orders page, so its request
        // counts start at zero.
        nav.reset();
        service.clear();
        setPage("", 1, Json::array({orderRow("81", "3", "300", {{"canrefund", 1}}), orderRow("82", "2")}));
        service.on(kDetail).reply(detailAnswer("81"));
        // The delete is answered with status 0, so the row stays and can be tapped again.
        service.on(kDelete).reply({{"status", 0}});
        service.on(kRefund).reply(refundState("81", "0"));
        openOrders();
        c.tapTwice();
        EXPECT_EQ(service.requestsTo(c.route).size(), 1u);
        // Cases that open a page leave root, orders and that page, i.e. 3; the delete case leaves
        // 2.
        EXPECT_EQ(nav->viewControllers().size(), c.opensPage ? 3u : 2u);
        if (c.opensPage) command("back");

        // A server error shows "网络异常"; after it is dismissed, the control sends again.
        service.on(c.route).replyStatus(500);
        c.tapTwice();
        EXPECT_EQ(service.requestsTo(c.route).size(), 2u);
        EXPECT_EQ(alertMessage(), "网络异常");
        answerAlert("确定");
        EXPECT_FALSE(alert());
        service.on(c.route).reply({{"status", 0}});
        c.tapTwice();
        EXPECT_EQ(service.requestsTo(c.route).size(), 3u);
        if (c.opensPage) command("back");
    }

    // The logistics button likewise.
    nav.reset();
    service.clear();
    setPage("", 1, Json::array({orderRow("82", "2")}));
    service.on(kLogistics).reply(Json::object());
    openOrders();
    // Row 82 has status "2", and on it this outlet is the logistics button, which the request
    // count below checks.
    tapTwice("checkemsBtn@0");
    EXPECT_EQ(service.requestsTo(kLogistics).size(), 1u);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

}  // namespace
}  // namespace orders_test
