// The wallet's record lists: withdrawal records (page 1 only), commission (pages, "0.00" rows left
// out, the accumulated earnings in the bar) and share bonus (pages, rows only from status 1).
#include "centre/MyCommissionViewController.h"
#include "centre/SharebonusViewController.h"
#include "centre/WithdrawrecordViewController.h"
#include "wallet/WalletFixture.h"

#include <atomic>
#include <functional>

namespace wallet_test {
namespace {

using Texts = std::vector<std::string>;

// A page of two rows whose times name the page: "p2-0", "p2-1".
Json rowsOf(const std::string& page) {
    // Each row carries every field that the three list screens read. For example, `rowsOf("2")`
    // gives createtime "p2-0" and "p2-1", ordersn "SNp2-0" and "SNp2-1", and guquan "3".
    Json list = Json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string id = "p" + page + "-" + std::to_string(i);
        list.push_back({{"createtime", id}, {"money", "10.00"}, {"status", "1"}, {"type", "1"}, {"commission", "1.50"},
                        {"ordersn", "SN" + id}, {"guquan", "3"}});
    }
    return list;
}

class RecordListsTest : public WalletFixture {
protected:
    RecordListsTest() {
        // One handler serves all three routes and reads the request's "page" field. `failingPage`
        // gets HTTP 500, `emptyPage` gets an empty list, and any other page gets two rows with the
        // status that `statusOf` returns.
        for (const auto& route : {kRecords, kCommission, kBonus}) {
            service.on(route).handle([this](const support::RecordedRequest& request) {
                const std::string page = request.field("page");
                // Both numbers are 0 when unused, a page none of these tests asks for.
                if (page == std::to_string(failingPage)) return support::Answer{.status = 500};
                Json list = page == std::to_string(emptyPage) ? Json::array() : rowsOf(page);
                // Every answer carries "commissioncount" "12.30", so the commission total starts
                // at that value.
                return json({{"status", statusOf(page)}, {"result", {{"list", list}, {"commissioncount", "12.30"}}}});
            });
        }
    }

    ~RecordListsTest() override { stopService(); }  // before the members its handlers read

    template <class Screen>
    std::shared_ptr<Screen> openList() {
        // Sets the openid before `open` pushes the screen, so the first page request already
        // carries it.
        auto screen = std::make_shared<Screen>();
        screen->openid = "o-me";
        return open(screen);
    }

    template <class Screen>
    static Texts times(const std::shared_ptr<Screen>& screen) {
        Texts texts;
        for (const auto& row : screen->pages->rows) {
            // The row types differ between screens. A row with a `time` member is read through it,
            // and any other row through `createtime`.
            if constexpr (requires { row.time; }) {
                texts.push_back(kit::textOf(row.time));
            } else {
                texts.push_back(kit::textOf(row.createtime));
            }
        }
        return texts;
    }
    // Gives the times that `rowsOf` produces for each page, in order. For example, `pagesOf({1,
    // 3})` gives p1-0, p1-1, p3-0, p3-1.
    static Texts pagesOf(std::initializer_list<int> pages) {
        Texts texts;
        for (int page : pages)
            for (int i = 0; i < 2; ++i) texts.push_back("p" + std::to_string(page) + "-" + std::to_string(i));
        return texts;
    }
    // Lists the "page" field of each request to `route`, in the order the requests were made.
    Texts pagesAsked(const support::Route& route) const {
        Texts pages;
        for (const auto& request : service.requestsTo(route)) pages.push_back(request.field("page"));
        return pages;
    }
    // Nothing waits: no overlay, no header or footer refreshing.
    void expectIdle(kit::ui::TableView& table) {
        EXPECT_FALSE(table.refreshHeader()->isRefreshing());
        // The withdrawal records have no footer, so the footer is checked only where it exists.
        if (table.refreshFooter()) {
            EXPECT_FALSE(table.refreshFooter()->isRefreshing());
        }
        EXPECT_EQ(screenText().find("overlay"), std::string::npos) << screenText();
    }

    // The handlers read these two numbers and `statusOf`. Tests change them between commands to
    // choose how the next page is answered.
    std::atomic<int> failingPage = 0;  // answered 500
    std::atomic<int> emptyPage = 0;    // answered without rows
    // By default every page answers status 1.
    std::function<int(const std::string& page)> statusOf = [](const std::string&) { return 1; };
};

TEST_F(RecordListsTest, WithdrawalRecordsArePageOneOnly) {
    auto list = openList<WithdrawrecordViewController>();
    EXPECT_EQ(list->title, "提现记录");
    EXPECT_EQ(list->myTV->rowHeight, 69);
    EXPECT_EQ(times(list), pagesOf({1}));
    const auto asked = service.requestsTo(kRecords);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("type"), "1");
    EXPECT_EQ(asked[0].field("openid"), "o-me");
    // There is no footer, so the list cannot ask for more pages.
    EXPECT_FALSE(list->myTV->refreshFooter());

    // Both "more" and "pull" ask for page 1 again, and the rows stay those of page 1.
    command("more");
    command("pull");
    EXPECT_EQ(pagesAsked(kRecords), (Texts{"1", "1"}));
    EXPECT_EQ(times(list), pagesOf({1}));
    expectIdle(*list->myTV);
}

TEST_F(RecordListsTest, WithdrawalRecordWords) {
    WithrecordCell cell;
    struct Case {
        Json status;
        Json type;
        const char* statusShown;
        const char* typeShown;
    };
    // Status "1" and the number 1 both read as success, and type "0" and the number 0 as 充值状态. A
    // status of "2", a type of "5", null or an object leave the labels empty.
    const Case cases[] = {
        {"1", "1", "提现成功", "审核状态"},   {"0", "0", "提现审核中", "充值状态"},
        {"-1", "1", "提现被拒绝", "审核状态"}, {1, 0, "提现成功", "充值状态"},
        {"2", "5", "", ""},                     {nullptr, Json::object(), "", ""},
    };
    // One cell, reused row after row: an unknown value leaves no word of the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump() + " " + c.type.dump());
        cell.setModel(RecordModel::fromJson({{"status", c.status}, {"type", c.type}, {"money", "20.00"},
                                             {"createtime", "2024-05-20"}}));
        EXPECT_EQ(cell.statusLabel->text, c.statusShown);
        EXPECT_EQ(cell.typeLabel->text, c.typeShown);
        EXPECT_EQ(cell.moneyLabel->text, "20.00");
        EXPECT_EQ(cell.timeLabel->text, "2024-05-20");
        // The image address is the service's base address plus a fixed path, whatever the row
        // holds.
        EXPECT_EQ(cell.imageIV->imageURL(),
                  service.baseAddress() + "/addons/ewei_shop/template/mobile/default/static/images/woqu.png");
    }
}

TEST_F(RecordListsTest, CommissionRowsAndTheAccumulatedEarnings) {
    // Page 1 answers three rows and a total of "12.30". Any other page answers page-2 rows and
    // "99.00". Neither answer has a "status" field, and the rows are still shown.
    service.on(kCommission).handle([](const support::RecordedRequest& request) {
        if (request.field("page") != "1") return json({{"result", {{"commissioncount", "99.00"}, {"list", rowsOf("2")}}}});
        return json({{"result",
                      {{"commissioncount", "12.30"},
                       {"list",
                        {{{"commission", "0.00"}, {"ordersn", "A"}},
                         {{"commission", "0"}, {"ordersn", "B"}, {"status", "已结算"}},
                         {{"commission", "1.50"}, {"ordersn", "C"}, {"createtime", "2024-05-01"}}}}}}});
    });
    auto list = openList<MyCommissionViewController>();
    EXPECT_EQ(list->title, "");
    EXPECT_EQ(list->myTV->rowHeight, 60);
    const auto asked = service.requestsTo(kCommission).at(0);
    // The "status" field is sent, and it is empty.
    EXPECT_TRUE(asked.has("status"));
    EXPECT_EQ(asked.field("status"), "");
    EXPECT_EQ(asked.field("openid"), "o-me");

    // Only row A, whose commission is "0.00", is dropped. Row B's "0" is kept and shown as "+0",
    // so the filter compares the text exactly, not the number.
    ASSERT_EQ(list->pages->rows.size(), 2u);
    EXPECT_EQ(findViewAs<kit::ui::Label>("orderidLabel@0")->text, "B");
    // A "+" is put before the commission text.
    EXPECT_EQ(findViewAs<kit::ui::Label>("moneyLabel@0")->text, "+0");
    EXPECT_EQ(findViewAs<kit::ui::Label>("statusLabel@0")->text, "已结算");
    EXPECT_EQ(findViewAs<kit::ui::Label>("moneyLabel@1")->text, "+1.50");
    EXPECT_EQ(findViewAs<kit::ui::Label>("timeLabel@1")->text, "2024-05-01");

    ASSERT_TRUE(list->navigationItem.rightBarButtonItem);
    EXPECT_EQ(list->commissioncount, "累计收益:12.30元");
    EXPECT_EQ(list->navigationItem.rightBarButtonItem->title, "累计收益:12.30元");
    tap("累计收益:12.30元");  // does nothing
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_FALSE(alert());

    // A footer answer leaves the bar alone; a header answer without a total keeps the one shown.
    command("more");
    EXPECT_EQ(list->navigationItem.rightBarButtonItem->title, "累计收益:12.30元");
    service.on(kCommission).reply({{"result", {{"list", rowsOf("1")}}}});
    command("pull");
    EXPECT_EQ(list->navigationItem.rightBarButtonItem->title, "累计收益:12.30元");
    // A numeric total of 7 is shown as "累计收益:7元", with no decimals added.
    service.on(kCommission).reply({{"result", {{"commissioncount", 7}, {"list", rowsOf("1")}}}});
    command("pull");
    EXPECT_EQ(list->navigationItem.rightBarButtonItem->title, "累计收益:7元");
}

TEST_F(RecordListsTest, ShareBonusTakesRowsOnlyFromStatusOne) {
    auto list = openList<SharebonusViewController>();
    EXPECT_EQ(list->title, "分红列表");
    EXPECT_EQ(list->myTV->rowHeight, 77);
    EXPECT_EQ(times(list), pagesOf({1}));
    // The guquan value "3" of the row is shown in `numLabel`.
    EXPECT_EQ(findViewAs<kit::ui::Label>("numLabel@0")->text, "3");
    EXPECT_EQ(findViewAs<kit::ui::Label>("moneyLabel@0")->text, "10.00");
    EXPECT_EQ(findViewAs<kit::ui::Label>("timeLabel@0")->text, "p1-0");

    // A header answer of status 0 keeps the rows and ends its waiting.
    statusOf = [](const std::string&) { return 0; };
    command("pull");
    EXPECT_EQ(times(list), pagesOf({1}));
    expectIdle(*list->myTV);

    // A footer answer of status 0 keeps the page counter: the next pull asks the same page.
    command("more");
    // `flag` holds the last page taken, so after the failed footer answer it is still 1. The next
    // "more" asks page 2 again, as the request log 1, 1, 2, 2 shows.
    EXPECT_EQ(list->pages->flag, 1);
    statusOf = [](const std::string&) { return 1; };
    command("more");
    EXPECT_EQ(times(list), pagesOf({1, 2}));
    EXPECT_EQ(pagesAsked(kBonus), (Texts{"1", "1", "2", "2"}));
    expectIdle(*list->myTV);
}

// The paging of both lists of pages: three pulls ask pages 2, 3 and 4 (also when page 2 is empty),
// a pull-down page 1 and the next pull page 2; coming back to the list asks no page twice.
TEST_F(RecordListsTest, PagesAreAskedInTurnAndNeverTwice) {
    // Hides the two screen types behind one record so the same loop runs both lists.
    struct List {
        const char* name;
        support::Route route;
        std::function<std::shared_ptr<kit::ui::ViewController>()> open;
        std::function<Texts(const std::shared_ptr<kit::ui::ViewController>&)> rows;
    };
    // Each `rows` lambda casts the screen back to its own type so `times` can read that type's
    // rows.
    const List lists[] = {
        {"commission", kCommission, [this] { return openList<MyCommissionViewController>(); },
         [](const auto& s) { return times(std::static_pointer_cast<MyCommissionViewController>(s)); }},
        {"share bonus", kBonus, [this] { return openList<SharebonusViewController>(); },
         [](const auto& s) { return times(std::static_pointer_cast<SharebonusViewController>(s)); }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        // Clears the requests of the previous list, then makes page 2 answer with no rows before
        // the list opens.
        service.clear();
        emptyPage = 2;
        const auto screen = list.open();
        // The three pulls ask pages 2, 3 and 4. Page 2 is empty, but the counter still moves on,
        // so the rows are pages 1, 3 and 4.
        command("more");
        command("more");
        command("more");
        EXPECT_EQ(list.rows(screen), pagesOf({1, 3, 4}));
        // The pull-down asks page 1 and replaces all rows. The next pull asks page 2, which is
        // still empty, leaving only page 1.
        command("pull");
        command("more");
        EXPECT_EQ(list.rows(screen), pagesOf({1}));  // page 2 is empty
        emptyPage = 0;

        // A screen pushed over the list and popped: the list appears again, and keeps its counter.
        nav->pushViewController(std::make_shared<kit::ui::ViewController>(), false);
        settle();
        command("back");
        command("more");
        EXPECT_EQ(list.rows(screen), pagesOf({1, 3}));
        EXPECT_EQ(pagesAsked(list.route), (Texts{"1", "2", "3", "4", "1", "2", "3"}));
    }
}

TEST_F(RecordListsTest, AFailedPageEndsTheWaitingAndIsAskedForAgain) {
    auto list = openList<SharebonusViewController>();
    // Page 2 fails with HTTP 500. The rows stay, the waiting ends, and no alert is shown.
    failingPage = 2;
    command("more");
    EXPECT_EQ(times(list), pagesOf({1}));
    expectIdle(*list->myTV);
    EXPECT_FALSE(alert());
    failingPage = 0;
    // The counter did not move past the failed page, so page 2 is asked again and now arrives.
    command("more");
    EXPECT_EQ(times(list), pagesOf({1, 2}));
    EXPECT_EQ(pagesAsked(kBonus), (Texts{"1", "2", "2"}));

    // A failed pull-down of page 1 keeps the rows of pages 1 and 2.
    failingPage = 1;
    command("pull");
    EXPECT_EQ(times(list), pagesOf({1, 2}));
    expectIdle(*list->myTV);
}

}  // namespace
}  // namespace wallet_test
