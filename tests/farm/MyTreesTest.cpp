// My trees: what each row shows and does by the tree's state, and what the answers of its
// deletions and tree fetches change.
#include "farm/ListsFixture.h"
#include "farm/MyFruitTreeViewController.h"

namespace orchard_test {
namespace {

// kTreeRoute shares op "-" with kListRoute but uses p "app_seed".
const support::Route kDeleteRoute{.do_ = "order", .p = "app_op", .op = "delete"};
const support::Route kTreeRoute{.do_ = "order", .p = "app_seed", .op = "-"};

// Arguments are in the order isseeding, isgrowned, iskw, isseedover. Goods always carry total "2",
// seedmoney1 3 and seedmoney2 "5".
Json tree(const char* id, const char* isseeding, const char* isgrowned, const char* iskw, const char* isseedover) {
    return {{"id", id}, {"isseeding", isseeding}, {"isgrowned", isgrowned}, {"iskw", iskw}, {"isseedover", isseedover},
            {"goods", Json::array({{{"thumb", "t.png"}, {"title", "苹果树"}, {"total", "2"}, {"seedmoney1", 3},
                                    {"seedmoney2", "5"}}})}};
}

Json answerWith(const Json& rows) { return {{"status", 1}, {"result", {{"list", rows}}}}; }

class MyTreesTest : public ListsFixture {
protected:
    // The fixed reply answers every page with the same rows. Each call builds and shows a fresh
    // screen.
    void show(const Json& rows) {
        service.on(kListRoute).reply(answerWith(rows));
        screen = std::make_shared<MyFruitTreeViewController>();
        screen->openid = "o-me";
        showList(screen);
    }
    std::shared_ptr<MyTreeListCell> cell(int row) {
        return std::static_pointer_cast<MyTreeListCell>(screen->myTV->cellForRowAtIndexPath({0, row}));
    }
    std::shared_ptr<MyFruitTreeViewController> screen;
};

TEST_F(MyTreesTest, EachStateShowsItsTextsAndActs) {
    struct Case {
        Json row;
        const char* status;
        const char* title;
        const char* dd;  // the deletion's dd, or null when the button opens the tree
    };
    // For planted trees, isseedover 1 gives dd 1 even when iskw is also 1, as tree 5 shows.
    // Withered alone gives dd 0. isseeding 0 plants, whatever isseedover is. isseeding 2 has empty
    // texts but still opens the tree.
    const Case cases[] = {
        {tree("1", "1", "0", "0", "0"), "正在生长中", "果树养护", nullptr},
        {tree("2", "1", "1", "0", "0"), "已成熟", "立即采摘", nullptr},
        {tree("3", "1", "0", "0", "1"), "已结期", "删除订单", "1"},
        {tree("4", "1", "0", "1", "0"), "已枯萎", "删除订单", "0"},
        {tree("5", "1", "0", "1", "1"), "已结期", "删除订单", "1"},
        {tree("6", "0", "0", "0", "0"), "可种植", "立即种植", nullptr},
        {tree("7", "0", "0", "0", "1"), "可种植", "立即种植", nullptr},  // not planted: it opens
        {tree("8", "2", "0", "0", "0"), "", "", nullptr},                // a state without words
    };
    // The tree route answers a two-element array: status "1", then the tree.
    service.on(kTreeRoute).reply(Json::array({"1", ownTree()}));
    service.on(kDeleteRoute).reply({{"status", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.dump());
        service.clear();
        show(Json::array({c.row}));
        EXPECT_EQ(cell(0)->statusLabel->text, c.status);
        EXPECT_EQ(cell(0)->conserveBTN->currentTitle(), c.title);

        tap("conserveBTN@0");
        if (c.dd) {
            const auto deletions = service.requestsTo(kDeleteRoute);
            ASSERT_EQ(deletions.size(), 1u);
            EXPECT_EQ(deletions[0].field("dd"), c.dd);
            EXPECT_EQ(deletions[0].field("orderid"), c.row["id"]);
            EXPECT_EQ(deletions[0].field("openid"), "o-me");
            EXPECT_TRUE(service.requestsTo(kTreeRoute).empty());
            // The accepted deletion removes the only row.
            EXPECT_TRUE(screen->pages->rows.empty());
        } else {
            EXPECT_TRUE(service.requestsTo(kDeleteRoute).empty());
            const auto fetches = service.requestsTo(kTreeRoute);
            ASSERT_EQ(fetches.size(), 1u);
            EXPECT_EQ(fetches[0].field("id"), c.row["id"]);
            EXPECT_EQ(fetches[0].field("openid"), "o-me");
            auto page = std::dynamic_pointer_cast<MyFruitTreeDetailViewController>(visibleScreen());
            ASSERT_TRUE(page);
            // order_id "77" comes from ownTree's order.id. come stays empty on this path, unlike
            // the "planttopay" set after payment.
            EXPECT_EQ(page->model->order_id, "77");
            EXPECT_EQ(page->come, "");
        }
    }
}

TEST_F(MyTreesTest, YieldLabelsMultiplyByTenAndByTheTrees) {
    Json large = tree("3", "1", "0", "0", "0");
    large["goods"][0].update({{"seedmoney1", "300000000"}, {"seedmoney2", 0}, {"total", "10"}});
    // The second row has only an id and empty goods.
    show(Json::array({tree("1", "1", "0", "0", "0"), {{"id", "2"}, {"goods", Json::array()}}, large}));
    // Yields are multiplied by ten: seedmoney1 3 and seedmoney2 "5" give 30% and 50%. The totals
    // are also multiplied by total "2", giving 3×2=6 and 5×2=10.
    EXPECT_EQ(cell(0)->outputLabel->text, "30% ~ 50%");
    EXPECT_EQ(cell(0)->allOutputLabel->text, "6~10");
    EXPECT_EQ(cell(0)->sumTreeLabel->text, "2棵");
    EXPECT_EQ(cell(0)->nameLabel->text, "苹果树");
    EXPECT_EQ(cell(1)->outputLabel->text, "0% ~ 0%");  // no goods: empty goods fields
    EXPECT_EQ(cell(1)->nameLabel->text, "");
    // 300000000×10 gives 3000000000, above the 32-bit signed limit. total "10" gives the same
    // figure on the total label.
    EXPECT_EQ(cell(2)->outputLabel->text, "3000000000% ~ 0%");  // beyond 32 bits, not wrapped
    EXPECT_EQ(cell(2)->allOutputLabel->text, "3000000000~0");
}

TEST_F(MyTreesTest, DeletionRemovesTheRowOnlyWhenAccepted) {
    show(Json::array({tree("1", "1", "0", "0", "1"), tree("2", "1", "0", "1", "0")}));
    service.on(kDeleteRoute).reply({{"status", 0}, {"result", "删除失败"}});
    tap("conserveBTN@0");
    service.on(kDeleteRoute).replyStatus(500);
    tap("conserveBTN@0");
    // Neither a refusal with status 0 nor a 500 removes a row.
    EXPECT_EQ(idsOf(screen->pages->rows, &MyTreeModel::fid), (std::vector<std::string>{"1", "2"}));

    // Two quick taps: both deletions go, the row goes once and its neighbour stays.
    service.on(kDeleteRoute).reply({{"status", 1}});
    auto button = cell(0)->conserveBTN;
    // clickBtn is called twice directly on the same button. Both deletions go out, making four
    // requests with the earlier two.
    screen->clickBtn(*button);
    screen->clickBtn(*button);
    settle();
    EXPECT_EQ(service.requestsTo(kDeleteRoute).size(), 4u);
    EXPECT_EQ(idsOf(screen->pages->rows, &MyTreeModel::fid), (std::vector<std::string>{"2"}));
    // The withered neighbour, tree 2, has moved up to row 0 and is unchanged.
    EXPECT_EQ(cell(0)->statusLabel->text, "已枯萎");
}

TEST_F(MyTreesTest, RefusedTreeShowsTheMessageAndStays) {
    show(Json::array({tree("1", "1", "0", "0", "0")}));
    // Status 0 with the message as the second element is shown as an alert.
    service.on(kTreeRoute).reply(Json::array({0, "果树不存在"}));
    tap("conserveBTN@0");
    EXPECT_EQ(alertMessage(), "果树不存在");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), screen);
    EXPECT_EQ(screenText().find("overlay"), std::string::npos);
    // The log holds no "o-me", so the openid sent with the fetch is not written there.
    EXPECT_FALSE(log.contains("o-me"));
}

TEST_F(MyTreesTest, FailedTreeFetchEndsItsWaitingAndSaysSo) {
    show(Json::array({tree("1", "1", "0", "0", "0")}));
    service.on(kTreeRoute).replyStatus(500);
    tap("conserveBTN@0");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), screen);
    EXPECT_EQ(screenText().find("overlay"), std::string::npos);
    // The row and its button are still on screen after the failure.
    ASSERT_TRUE(findView("conserveBTN@0"));
}

}  // namespace
}  // namespace orchard_test
