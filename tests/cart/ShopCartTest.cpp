// The cart tab: the service's lines, selection and its total, the ids handed to the confirmation,
// quantity changes and deletions as the service takes them, and reloads.
#include "cart/FruitOrderFixture.h"
#include "mall/FruitOrderViewController.h"
#include "mall/ShopCartViewController.h"
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Touch.h"
#include "store/FMDBsqlite.h"

#include <gmock/gmock.h>

using kit::Json;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The cart list, quantity change and removal calls differ only in op.
const support::Route kCartList{.do_ = "shop", .p = "app_cart", .op = "-"};
const support::Route kUpdate{.do_ = "shop", .p = "app_cart", .op = "updatenum"};
const support::Route kRemove{.do_ = "shop", .p = "app_cart", .op = "remove"};

// Price and total are Json so that a case can send a number or a text.
struct Line {
    const char* id;       // the cart line id
    const char* goodsid;
    Json price;
    Json total;
};

// Thumb and title are derived from the goods id, so a test can find a row's image by its goods.
Json cartAnswer(const std::vector<Line>& lines) {
    Json list = Json::array();
    for (const auto& l : lines)
        list.push_back({{"id", l.id}, {"goodsid", l.goodsid}, {"thumb", std::string("http://img/") + l.goodsid + ".jpg"},
                        {"title", std::string("水果") + l.goodsid}, {"marketprice", l.price}, {"total", l.total}});
    return {{"status", 1}, {"result", {{"list", list}}}};
}

class ShopCart : public support::ScreenHarness {
protected:
    // Image fetches fail at once, so no row waits on an image. The stored user gives every request
    // openid oid-cart. Quantity changes and removals succeed unless a test sets another answer.
    ShopCart() {
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
        UserModel user;
        user.openid = "oid-cart";
        user.store();
        FMDBsqlite::openWithCartForSQLdate();
        service.on(kUpdate).reply({{"status", 1}});
        service.on(kRemove).reply({{"status", 1}});
    }
    // The shared image loader is put back so that the fetch set here does not reach later tests.
    ~ShopCart() override { kit::ui::ImageLoader::shared().setFetch({}); }

    // The list answer is set first because showing the cart sends the list request. Pumping and
    // settling let the rows be drawn before the test reads them.
    void open(const std::vector<Line>& lines) {
        service.on(kCartList).reply(cartAnswer(lines));
        cart = std::make_shared<ShopCartViewController>();
        nav = std::make_shared<kit::ui::NavigationController>(cart);
        showRoot(nav);
        pumpUntilIdle();
        settle();
    }
    std::string total() { return cart->allPriceLab->text; }
    // Reads one count label per row by index. A row whose label is not found adds nothing.
    std::vector<std::string> counts() {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < cart->infoArr.size(); ++i)
            if (auto label = findViewAs<kit::ui::Label>("numCountLab@" + std::to_string(i))) shown.push_back(label->text);
        return shown;
    }
    // The confirmation the order button opened, or null.
    std::shared_ptr<FruitOrderViewController> confirmation() {
        return std::dynamic_pointer_cast<FruitOrderViewController>(nav->topViewController());
    }
    // Goods ids of the rows in the local database, in the order it returns them.
    std::vector<std::string> localCart() {
        std::vector<std::string> cids;
        FMDBsqlite::selectCommodityModelMySQLCallback([&](const std::vector<FruitCommodityDetailModel>& rows) {
            for (const auto& row : rows) cids.push_back(kit::textOf(row.cid));
        });
        return cids;
    }
    // Adds one local row for the goods, so repeated calls make duplicates.
    void addToLocalCart(const std::string& goodsid) {
        FruitCommodityDetailModel goods;
        goods.cid = goodsid;
        goods.title = "水果";
        goods.thumbImages = {""};
        FMDBsqlite::insertFruitCommodityModel(goods, "1");
    }

    std::shared_ptr<ShopCartViewController> cart;
    std::shared_ptr<kit::ui::NavigationController> nav;
};

TEST_F(ShopCart, ShowsTheServicesLines) {
    open({{"c1", "101", "12.80", 2}, {"c2", "102", 5, "3"}, {"", "103", 1, 1}, {"c4", "", 1, 1}});
    ASSERT_EQ(service.requestsTo(kCartList).size(), 1u);
    EXPECT_EQ(service.requestsTo(kCartList)[0].field("openid"), "oid-cart");
    // A line without its cart line id or its goods id cannot be changed or ordered: not shown.
    ASSERT_EQ(cart->infoArr.size(), 2u);
    const std::string text = screenText();
    EXPECT_THAT(text, HasSubstr("水果101"));
    EXPECT_THAT(text, HasSubstr("促销价:"));
    // The price is shown as the service wrote it: "12.80", not 12.8.
    EXPECT_THAT(text, HasSubstr("\"12.80\""));
    EXPECT_THAT(counts(), ElementsAre("2", "3"));
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("goodsImgV@1")->imageURL(), "http://img/102.jpg");
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("isSelectImg@0")->image.name, "Unselected");
    // Nothing is selected after loading, so the total is 0.00. The progress overlay and
    // pull-to-refresh have both ended.
    EXPECT_EQ(total(), "0.00");
    EXPECT_FALSE(cart->hud->isShowing());
    EXPECT_FALSE(cart->MyTableView->refreshHeader()->isRefreshing());
}

TEST_F(ShopCart, TotalOfTheSelectedRowsIsExact) {
    struct Case {
        std::vector<Line> lines;
        std::vector<int> selected;
        const char* total;
    };
    // Worked totals: 10 × 3 + 5.5 × 2 = 41.00; 12.8 × 2 + 0.10 × 3 = 25.90. "abc" counts as
    // nothing, "1e2" × 2 adds 200 to make 241.00, and 150 + 1000 = 1150.00. The selection order
    // does not change the sum.
    const Case cases[] = {
        {{{"c1", "1", 10, 3}, {"c2", "2", "5.5", 2}}, {0, 1}, "41.00"},
        {{{"c1", "1", "12.80", 2}}, {0}, "25.60"},
        {{{"c1", "1", 12.8, 2}, {"c2", "2", "0.10", 3}}, {1, 0}, "25.90"},
        {{{"c1", "1", 10, 3}, {"c2", "2", "5.5", 2}}, {}, "0.00"},
        {{{"c1", "1", 10, 3}, {"c2", "2", "abc", 2}}, {1}, "0.00"},
        {{{"c1", "1", 10, 3}, {"c2", "2", "1e2", 2}, {"c3", "3", "5.5", 2}}, {0, 1, 2}, "241.00"},
        {{{"c1", "1", "1.5e2", 1}, {"c2", "2", 1e3, 1}}, {0, 1}, "1150.00"},
        // Totals past the largest amount are held there once, with the sign of the true total,
        // whatever the order of the lines.
        {{{"c1", "1", "-10000000000.00", "2147483647"}, {"c2", "2", "-10000000000.00", "2147483647"},
          {"c3", "3", "-10000000000.00", "2147483647"}},
         {0, 1, 2},
         "-92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "2147483647"}, {"c2", "2", "10000000000.00", "2147483647"}}, {0, 1},
         "92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "2147483647"}, {"c2", "2", "10000000000.00", "2147483647"},
          {"c3", "3", "-10000000000.00", "2147483647"}},
         {0, 1, 2},
         "92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "2147483647"}, {"c2", "2", "10000000000.00", "2147483647"},
          {"c3", "3", "-10000000000.00", "2147483647"}, {"c4", "4", "-10000000000.00", "1"}},
         {0, 1, 2, 3},
         "92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "2147483647"}, {"c2", "2", "-10000000000.00", "2147483647"},
          {"c3", "3", "10000000000.00", "2147483647"}},
         {2, 1, 0},
         "92233720368547758.07"},
        {{{"c1", "1", "-10000000000.00", "2147483647"}, {"c2", "2", "10000000000.00", "2147483647"},
          {"c3", "3", "-10000000000.00", "2147483647"}},
         {0, 1, 2},
         "-92233720368547758.07"},
        // Ending just inside the largest amount, on it, and just past it.
        {{{"c1", "1", "10000000000.00", "9223372"}, {"c2", "2", "368547758.06", "1"}}, {0, 1},
         "92233720368547758.06"},
        {{{"c1", "1", "10000000000.00", "9223372"}, {"c2", "2", "368547758.08", "1"}, {"c3", "3", "-0.01", "1"}},
         {0, 1, 2},
         "92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "9223372"}, {"c2", "2", "368547758.08", "1"}}, {0, 1},
         "92233720368547758.07"},
        {{{"c1", "1", "-10000000000.00", "9223372"}, {"c2", "2", "-368547758.06", "1"}}, {1, 0},
         "-92233720368547758.06"},
        {{{"c1", "1", "-10000000000.00", "9223372"}, {"c2", "2", "-368547758.08", "1"}}, {1, 0},
         "-92233720368547758.07"},
        {{{"c1", "1", "10000000000.00", "9223373"}, {"c2", "2", "-10000000000.00", "1"}}, {0, 1},
         "92233720000000000.00"},
    };
    // Each case reopens the cart, so the selection starts empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        open(c.lines);
        // Every row in the case's list is tapped once, selecting it.
        for (int row : c.selected) command("row " + std::to_string(row));
        EXPECT_EQ(total(), c.total);
    }
}

// Select-all takes in all three lines, yet the total is 10 × 3 + 5.5 × 2 = 41.00. The odd line
// adds nothing while its label shows the price as sent.
TEST_F(ShopCart, APriceCentsCannotHoldCountsAsAPriceThatIsNoAmount) {
    // Beside two ordinary lines (10 × 3 and 5.5 × 2): never its first digit, never the largest amount.
    for (const Json& price : {Json("abc"), Json("1e308"), Json(1e308), Json("1e400"), Json("inf")}) {
        SCOPED_TRACE(price.dump());
        open({{"c1", "1", 10, 3}, {"c2", "2", price, 2}, {"c3", "3", "5.5", 2}});
        tap("allSelectBtn");
        EXPECT_EQ(total(), "41.00");
        EXPECT_EQ(findViewAs<kit::ui::Label>("priceLab@1")->text, kit::textOf(price));
    }
}

// A second tap on the same row takes it off the total and out of the order list.
TEST_F(ShopCart, SelectionMarksTheRowAndDeselectsOnASecondTap) {
    open({{"c1", "1", 10, 1}, {"c2", "2", 20, 1}});
    command("row 1");
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("isSelectImg@1")->image.name, "Selected");
    EXPECT_EQ(total(), "20.00");
    command("row 1");
    EXPECT_EQ(findViewAs<kit::ui::ImageView>("isSelectImg@1")->image.name, "Unselected");
    EXPECT_EQ(total(), "0.00");
    EXPECT_TRUE(cart->orderArr.empty());
}

// Ids are handed in the order the rows were selected. Select-all lists the rows top to bottom and
// replaces an earlier selection, so "one, then all" gives c1,c2,c3 rather than c3 first.
TEST_F(ShopCart, OrderButtonHandsTheSelectedIdsInSelectionOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* cartids;
    };
    const Case cases[] = {
        {"third then first", {"row 2", "row 0"}, "c3,c1"},
        {"all, then one off", {"tap allSelectBtn", "row 1"}, "c1,c3"},
        {"one, then all", {"row 2", "tap allSelectBtn"}, "c1,c2,c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({{"c1", "101", 1, 1}, {"c2", "102", 1, 1}, {"c3", "103", 1, 1}});
        for (const auto& step : c.steps) command(step);
        // The confirmation is opened as a cart order, for the stored user, with the tab bar
        // hidden.
        tap("去结算");
        auto pushed = confirmation();
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->cartids, c.cartids);
        EXPECT_EQ(pushed->come, "cart");
        EXPECT_EQ(pushed->openid, "oid-cart");
        EXPECT_TRUE(pushed->hidesBottomBarWhenPushed);
    }
}

// With nothing selected, the order button alerts and opens nothing.
TEST_F(ShopCart, NothingSelectedOpensNothing) {
    open({{"c1", "101", 1, 1}});
    tap("去结算");
    EXPECT_EQ(alertMessage(), "未勾选商品");
    answerAlert("确定");
    EXPECT_EQ(nav->topViewController(), cart);

    // Select-all twice is nothing selected again.
    tap("allSelectBtn");
    tap("allSelectBtn");
    tap("去结算");
    EXPECT_EQ(alertMessage(), "未勾选商品");
}

// A pull loads the new answer and drops the whole selection. The select-all button is reset, and
// the counts follow the new answer.
TEST_F(ShopCart, PullStartsAgainWithNothingSelected) {
    open({{"c1", "101", 10, 1}, {"c2", "102", 20, 1}});
    tap("allSelectBtn");
    EXPECT_EQ(total(), "30.00");
    service.on(kCartList).reply(cartAnswer({{"c1", "101", 10, 1}, {"c2", "102", 20, 4}, {"c5", "105", 1, 1}}));
    command("pull");
    pumpUntilIdle();
    settle();
    ASSERT_EQ(cart->infoArr.size(), 3u);
    EXPECT_EQ(total(), "0.00");
    EXPECT_EQ(cart->allSelectBtn->tag, 0);
    EXPECT_EQ(cart->allSelectBtn->currentImage(), "Unselected");
    EXPECT_THAT(counts(), ElementsAre("1", "4", "1"));
    tap("去结算");
    EXPECT_EQ(alertMessage(), "未勾选商品");
}

// A reload that fails, refuses or is not JSON keeps the rows and the selection (row 1, 20.00). It
// ends the overlay and the refresh and shows no alert.
TEST_F(ShopCart, AReloadThatFailsOrBringsNoListKeepsTheRows) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
    };
    const Case cases[] = {
        {"500", [](support::LoopbackService& s) { s.on(kCartList).replyStatus(500); }},
        {"no list", [](support::LoopbackService& s) { s.on(kCartList).reply({{"status", 0}, {"result", "忙"}}); }},
        {"not JSON", [](support::LoopbackService& s) { s.on(kCartList).replyRaw("<html>", "text/html"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({{"c1", "101", 10, 1}, {"c2", "102", 20, 1}});
        command("row 1");
        c.answer(service);
        command("pull");
        pumpUntilIdle();
        settle();
        EXPECT_EQ(cart->infoArr.size(), 2u);
        EXPECT_EQ(total(), "20.00");
        EXPECT_FALSE(cart->hud->isShowing());
        EXPECT_FALSE(cart->MyTableView->refreshHeader()->isRefreshing());
        EXPECT_FALSE(alert());
    }
}

// A quantity button on an unselected row does nothing, and minus at 1 does nothing, so no request
// goes out.
TEST_F(ShopCart, QuantityButtonsActOnlyOnASelectedRowAndNeverBelowOne) {
    open({{"c1", "101", 10, 1}, {"c2", "102", 10, 2}});
    tap("addBtn@0");  // not selected
    command("row 0");
    tap("deleteBtn@0");  // at 1
    EXPECT_TRUE(service.requestsTo(kUpdate).empty());
    EXPECT_THAT(counts(), ElementsAre("1", "2"));

    // The request carries the cart line id, goods id, the new count and openid. Row 0 is selected
    // at 2 × 10 = 20.00.
    tap("addBtn@0");
    ASSERT_EQ(service.requestsTo(kUpdate).size(), 1u);
    const auto sent = service.requestsTo(kUpdate)[0];
    EXPECT_EQ(sent.field("id"), "c1");
    EXPECT_EQ(sent.field("goodsid"), "101");
    EXPECT_EQ(sent.field("total"), "2");
    EXPECT_EQ(sent.field("openid"), "oid-cart");
    EXPECT_THAT(counts(), ElementsAre("2", "2"));
    EXPECT_EQ(total(), "20.00");

    // Minus on row 1 sends 1, and the total becomes 20 + 10 × 1 = 30.00.
    command("row 1");
    tap("deleteBtn@1");
    EXPECT_EQ(service.requestsTo(kUpdate).back().field("total"), "1");
    EXPECT_THAT(counts(), ElementsAre("2", "1"));
    EXPECT_EQ(total(), "30.00");
}

// The first tap takes the row's buttons off until its answer is handled. The second tap is
// refused, so one request changes the count once.
TEST_F(ShopCart, TwoQuickTapsSendOneRequest) {
    open({{"c1", "101", 10, 1}});
    command("row 0");
    auto plus = findViewAs<kit::ui::Button>("addBtn@0");
    ASSERT_TRUE(plus);
    EXPECT_TRUE(kit::ui::tap(*plus));
    // The row is drawn again with its buttons off before the answer comes.
    auto again = findViewAs<kit::ui::Button>("addBtn@0");
    EXPECT_FALSE(again->enabled);
    EXPECT_FALSE(kit::ui::tap(*again));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kUpdate).size(), 1u);
    EXPECT_THAT(counts(), ElementsAre("2"));
    EXPECT_TRUE(findViewAs<kit::ui::Button>("addBtn@0")->enabled);
}

// The local cart holds goods 101 twice. Rows c1 and c3 are selected: 10 + 30 = 40.00.
TEST_F(ShopCart, DeletionRemovesTheRowFromTotalOrderAndLocalCart) {
    addToLocalCart("101");
    addToLocalCart("102");
    addToLocalCart("101");
    open({{"c1", "101", 10, 1}, {"c2", "102", 20, 1}, {"c3", "103", 30, 1}});
    command("row 0");
    command("row 2");
    EXPECT_EQ(total(), "40.00");

    // The swipe asks the service to remove c1 alone. Row c1 leaves the list, the total drops to
    // 30.00, and both local 101 rows are deleted.
    EXPECT_EQ(command("swipe-delete 0"), "pressed \"删除\"");
    ASSERT_EQ(service.requestsTo(kRemove).size(), 1u);
    EXPECT_EQ(service.requestsTo(kRemove)[0].field("ids"), "c1");
    EXPECT_EQ(service.requestsTo(kRemove)[0].field("openid"), "oid-cart");
    ASSERT_EQ(cart->infoArr.size(), 2u);
    EXPECT_EQ(cart->infoArr[0]->cid, "c2");
    EXPECT_EQ(total(), "30.00");
    EXPECT_THAT(localCart(), ElementsAre("102"));

    // The removed row no longer counts as selected, so only c3 is handed on.
    tap("去结算");
    ASSERT_TRUE(confirmation());
    EXPECT_EQ(confirmation()->cartids, "c3");
}

// A text result is shown as the alert. A status text "0" without a result, an empty result or an
// HTML page show 网络异常.
TEST_F(ShopCart, FailedOrRefusedChangesLeaveTheRow) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
        const char* alert;
    };
    const Case cases[] = {
        {"500", [](support::LoopbackService& s) {
             s.on(kUpdate).replyStatus(500);
             s.on(kRemove).replyStatus(500);
         }, "网络异常"},
        {"refused", [](support::LoopbackService& s) {
             s.on(kUpdate).reply({{"status", 0}, {"result", "库存不足"}});
             s.on(kRemove).reply({{"status", 0}, {"result", "库存不足"}});
         }, "库存不足"},
        {"refused without a text", [](support::LoopbackService& s) {
             s.on(kUpdate).reply({{"status", "0"}});
             s.on(kRemove).reply({{"status", 0}, {"result", Json::object()}});
         }, "网络异常"},
        {"an HTML page", [](support::LoopbackService& s) {
             s.on(kUpdate).replyRaw("<!DOCTYPE html><html><body>502</body></html>", "text/html");
             s.on(kRemove).replyRaw("<!DOCTYPE html><html><body>502</body></html>", "text/html");
         }, "网络异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addToLocalCart("101");
        open({{"c1", "101", 10, 2}});
        command("row 0");
        c.answer(service);

        // A refused change keeps the count at 2 and the total at 2 × 10. It turns the buttons back
        // on.
        tap("addBtn@0");
        EXPECT_EQ(alertMessage(), c.alert);
        answerAlert("确定");
        EXPECT_FALSE(alert());
        EXPECT_THAT(counts(), ElementsAre("2"));
        EXPECT_EQ(total(), "20.00");
        EXPECT_TRUE(findViewAs<kit::ui::Button>("addBtn@0")->enabled);

        // A refused removal keeps the row, its share of the total and the local row.
        command("swipe-delete 0");
        EXPECT_EQ(alertMessage(), c.alert);
        answerAlert("确定");
        EXPECT_EQ(cart->infoArr.size(), 1u);
        EXPECT_EQ(total(), "20.00");
        EXPECT_THAT(localCart(), ElementsAre("101"));

        // After a failure the same button works again: with success set back, the count goes from
        // 2 to 3.
        service.on(kUpdate).reply({{"status", 1}});
        tap("addBtn@0");
        EXPECT_THAT(counts(), ElementsAre("3"));
        // Removes this case's local row so the next case starts with one.
        FMDBsqlite::deleteCommodityModelCID("101");
    }
}

// The create answer stalls 300 ms so that a case can go back to the cart and change the selection
// before it comes.
TEST_F(ShopCart, AnOrderTakesItsLinesOffTheCartAndLeavesTheOthersAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<std::string> select;       // before 去结算
        std::vector<std::string> meanwhile;    // back on the cart before the order's answer comes
        std::vector<std::string> left;         // cart line ids on show afterwards
        std::vector<bool> selected;
        const char* total;
    };
    const Case cases[] = {
        {"one ordered", {"row 0"}, {}, {"c2"}, {false}, "0.00"},
        {"one ordered, the other selected meanwhile", {"row 0"}, {"row 1"}, {"c2"}, {true}, "20.00"},
        {"both ordered", {"tap allSelectBtn"}, {}, {}, {}, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This fixture is not the order fixture, so the confirmation's address, preview and create
        // answers are set here with that fixture's names.
        service.on(cart::kAddresses).reply(cart::addressAnswer({{"a1", "张三", true}}));
        service.on(cart::kPreview).reply({{"status", 1}, {"result", cart::previewResult()}});
        service.on(cart::kCreate).handle([](const support::RecordedRequest&) {
            return support::Answer{.body = R"({"status":1,"result":{"orderid":"77"}})",
                                   .stall = std::chrono::milliseconds(300)};
        });
        open({{"c1", "101", 10, 1}, {"c2", "102", 20, 1}});
        for (const auto& step : c.select) command(step);
        tap("去结算");
        ASSERT_TRUE(confirmation());
        auto pay = findViewAs<kit::ui::Button>("payBtn");
        ASSERT_TRUE(pay);
        ASSERT_TRUE(kit::ui::tap(*pay));
        // Popping back while the order waits lets the other row be selected before the answer.
        if (!c.meanwhile.empty()) {
            nav->popViewController(false);
            for (const auto& step : c.meanwhile) command(step);
        }
        pumpUntilIdle();
        settle();
        // When the test stayed on the confirmation, the answer pushed the payment page above the
        // cart.
        if (c.meanwhile.empty()) command("back");  // from the payment page, which cut the stack to the cart
        ASSERT_EQ(nav->topViewController(), cart);

        std::vector<std::string> left;
        std::vector<bool> selected;
        // Afterwards only the ordered lines are gone. A line selected in the meantime keeps its
        // selection and its 20.00, and select-all is off in every case.
        for (const auto& row : cart->infoArr) {
            left.push_back(row->cid);
            selected.push_back(row->selectState);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(cart->MyTableView->numberOfRowsInSection(0), static_cast<int>(c.left.size()));
        EXPECT_EQ(total(), c.total);
        EXPECT_EQ(cart->allSelectBtn->tag, 0);
        EXPECT_EQ(cart->allSelectBtn->currentImage(), "Unselected");
        // The lines left are ordered as they stand; the cart itself is not asked for again.
        EXPECT_EQ(service.requestsTo(kCartList).size(), 1u);
        // The order button uses what is left: c2 if it is still selected, otherwise the
        // nothing-selected alert.
        tap("去结算");
        if (c.selected == std::vector<bool>{true}) {
            ASSERT_TRUE(confirmation());
            EXPECT_EQ(confirmation()->cartids, "c2");
        } else {
            EXPECT_EQ(alertMessage(), "未勾选商品");
        }
        // Clears this case's requests so that the list count above starts again at one in the next
        // case.
        service.clear();
    }
}

// Row 1 is c2. Its quantity answer stalls while a reload returns the lines with c2 first.
TEST_F(ShopCart, AnAnswerFindsItsRowAfterAReload) {
    open({{"c1", "101", 10, 1}, {"c2", "102", 10, 1}});
    command("row 1");
    // The reload comes back first with the lines in another order; the quantity answer then
    // changes the line it was for.
    service.on(kCartList).reply(cartAnswer({{"c2", "102", 10, 1}, {"c1", "101", 10, 1}}));
    service.on(kUpdate).handle([](const support::RecordedRequest&) {
        return support::Answer{.body = R"({"status":1})", .stall = std::chrono::milliseconds(300)};
    });
    auto plus = findViewAs<kit::ui::Button>("addBtn@1");
    ASSERT_TRUE(kit::ui::tap(*plus));
    // The reload is started directly while the quantity request is still waiting.
    cart->getNetDate();
    ASSERT_TRUE(pumpUntil([&] { return cart->infoArr.size() == 2 && cart->infoArr[0]->cid == "c2"; }));
    pumpUntilIdle();
    settle();
    // The stalled answer is applied by cart line id, not by position: c2, now first, goes to 2,
    // and c1 stays at 1.
    EXPECT_EQ(cart->infoArr[0]->cid, "c2");
    EXPECT_EQ(cart->infoArr[0]->goodsNum, 2);
    EXPECT_EQ(cart->infoArr[1]->goodsNum, 1);
}

}  // namespace
