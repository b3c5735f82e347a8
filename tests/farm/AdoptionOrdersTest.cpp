// My adoption orders: what a row shows, and the header that stops spinning once its request is
// sent while the overlay waits for the answer.
#include "farm/ListsFixture.h"
#include "farm/UsertillageOrderViewController.h"

#include <thread>

namespace orchard_test {
namespace {

class AdoptionOrdersTest : public ListsFixture {
protected:
    // Cells come from the table for section 0 and are cast to the order cell type.
    std::shared_ptr<UsertillageOrderCell> cell(int row) {
        return std::static_pointer_cast<UsertillageOrderCell>(screen->myTV->cellForRowAtIndexPath({0, row}));
    }
    std::shared_ptr<UsertillageOrderViewController> screen = std::make_shared<UsertillageOrderViewController>();
};

// The third row has neither iscomment nor goods. An empty goods array leaves the title label
// empty.
TEST_F(AdoptionOrdersTest, RowsShowTheFirstGoodsAndTheCommentState) {
    const Json goods = Json::array({{{"thumb", "a.png"}, {"title", "苹果树"}, {"price", "99.00"}, {"total", "2"}},
                                    {{"title", "梨树"}, {"price", "1.00"}, {"total", "9"}}});
    service.on(kListRoute).reply({{"result",
                                   {{"list", Json::array({{{"ordersn", "RG1"}, {"statusstr", "已付款"}, {"iscomment", "0"}, {"goods", goods}},
                                                          {{"ordersn", "RG2"}, {"iscomment", "1"}, {"goods", Json::array()}},
                                                          {{"ordersn", "RG3"}}})}}}});
    showList(screen);
    EXPECT_EQ(screen->title, "认耕订单");
    // The list request asks for status "rg".
    EXPECT_EQ(service.requestsTo(kListRoute).at(0).field("status"), "rg");
    EXPECT_EQ(cell(0)->ordersnLabel->text, "RG1");
    EXPECT_EQ(cell(0)->statusstrLabel->text, "已付款");
    EXPECT_EQ(cell(0)->titleLabel->text, "苹果树");
    EXPECT_EQ(cell(0)->priceLabel->text, "99.00");
    EXPECT_EQ(cell(0)->sumpriceLabel->text, "198.00");  // the order's total, not the unit price
    EXPECT_EQ(cell(0)->totalLabel->text, "2");
    // Only the text "0" gives the first title. Both "1" and a missing iscomment give the follow-up
    // comment title.
    const char* titles[] = {"评论", "追加评论", "追加评论"};
    for (int row = 0; row < 3; ++row) EXPECT_EQ(cell(row)->iscommentBtn->currentTitle(), titles[row]) << row;
    EXPECT_EQ(cell(1)->titleLabel->text, "");
}

TEST_F(AdoptionOrdersTest, RowShowsTheOrdersTotal) {
    struct Case {
        Json orderPrice;  // the order row's `price`; null: none
        Json unitPrice;
        Json quantity;
        const char* shown;
    };
    // Without an order price, the total is unit price times quantity with two decimals: 0.35 × 3 =
    // 1.05, 12.5 × 3 = 37.50, 1.5e2 × 2 = 300.00. Text that is no number gives 0.00, as does 1e308
    // × 2, which is not finite. A given order price is kept as it came, and a null unit price
    // leaves the total empty.
    const Case cases[] = {
        {"198.00", "99.00", "2", "198.00"},
        {nullptr, "99.00", "2", "198.00"},
        {"24.68", "12.34", 2, "24.68"},
        {nullptr, "0.35", "3", "1.05"},
        {nullptr, 12.5, 3, "37.50"},
        {nullptr, "1.5e2", 2, "300.00"},
        {nullptr, "abc", 2, "0.00"},
        {nullptr, "1e308", 2, "0.00"},  // as a price that is no amount
        {198, "99.00", "2", "198"},  // the service's figure as it comes
        {nullptr, nullptr, "2", ""},
    };
    Json rows = Json::array();
    for (const auto& c : cases) {
        Json row = {{"ordersn", "RG"}, {"goods", Json::array({{{"price", c.unitPrice}, {"total", c.quantity}}})}};
        // An order price is added only when the case has one, so null here means the member is
        // absent, not JSON null.
        if (!c.orderPrice.is_null()) row["price"] = c.orderPrice;
        rows.push_back(row);
    }
    service.on(kListRoute).reply({{"result", {{"list", rows}}}});
    showList(screen);
    ASSERT_EQ(screen->pages->rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(rows[i].dump());
        EXPECT_EQ(kit::textOf(screen->pages->rows[i].sumprice), cases[i].shown);
        EXPECT_EQ(screen->pages->rows[i].price, cases[i].unitPrice) << "the unit price stays for the evaluation";
    }
    // The first row's cell shows the model's total, while its price label keeps the unit price.
    EXPECT_EQ(cell(0)->sumpriceLabel->text, "198.00");
    EXPECT_EQ(cell(0)->priceLabel->text, "99.00");
}

TEST_F(AdoptionOrdersTest, HeaderStopsAtOnceWhileTheOverlayWaits) {
    showList(screen);
    std::atomic<bool> release = false;
    // The handler holds its answer for up to 5 s (500 × 10 ms) until release is set, so the test
    // can look at the screen while the request is in flight.
    service.on(kListRoute).handle([&release](const support::RecordedRequest& request) {
        for (int wait = 0; !release && wait < 500; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return support::Answer{.body = page("rg", request.field("page")).dump()};
    });
    screen->myTV->refreshHeader()->beginRefreshing();
    // Two requests are expected: the first from showList and the second from the refresh.
    ASSERT_TRUE(pumpUntil([&] { return service.requestsTo(kListRoute).size() == 2; }));
    // The header stops as soon as the request is sent, while the overlay stays up until the answer
    // arrives.
    EXPECT_FALSE(screen->myTV->refreshHeader()->isRefreshing());
    EXPECT_TRUE(screen->pages->hud->isShowing());
    release = true;
    // settle lets the released answer be handled, and only then does the overlay go away.
    settle();
    EXPECT_FALSE(screen->pages->hud->isShowing());
}

}  // namespace
}  // namespace orchard_test
