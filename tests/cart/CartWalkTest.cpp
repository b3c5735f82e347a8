// The cart road in the terminal application: mivo, started as a person starts it, driven by a
// script against the loopback service of this test: the cart tab, two lines selected, the
// confirmation with two coins on, a delivery chosen, and the order paid for.
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"
#include "support/AppHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "store/FMDBsqlite.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

using kit::Json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

const support::Route kCartList{.do_ = "shop", .p = "app_cart", .op = "-"};
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const support::Route kAddresses{.do_ = "shop", .p = "app_address", .op = "-"};
const support::Route kFee{.do_ = "order", .p = "app_confirm1", .op = "getdispatchprice"};
const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`.
const char* const kScript = R"(network none
alert 确定
network wifi
tab 3
row 0
row 1
tap 去结算
switch deductionSwitch@3.0 on
switch deductionSwitch@3.1 on
row 1
row 1
tap payBtn
quit
)";

class CartWalk : public support::AppHarness {
protected:
    CartWalk() {
        service.on(kCartList).reply(
            {{"status", 1},
             {"result",
              {{"list",
                Json::array({{{"id", "c1"}, {"goodsid", "101"}, {"thumb", ""}, {"title", "苹果"}, {"marketprice", "20.00"},
                              {"total", "2"}},
                             {{"id", "c2"}, {"goodsid", "102"}, {"thumb", ""}, {"title", "梨"}, {"marketprice", "12.00"},
                              {"total", "5"}},
                             {{"id", "c3"}, {"goodsid", "103"}, {"thumb", ""}, {"title", "桃"}, {"marketprice", "8.00"},
                              {"total", "1"}}})}}}});
        service.on(kPreview).reply(
            {{"result",
              {{"deductcredit", "10.00"},
               {"deductcredit2", 40},
               {"weight", 3},
               {"fromcart", 1},
               {"address", {{"id", "9"}}},
               {"dispatch", {{"id", "7"}, {"dispatchname", "快递"}, {"price", "10.00"}}},
               {"dispatch_list", Json::array({{{"id", "7"}, {"dispatchname", "快递"}, {"price", 10}},
                                              {{"id", "8"}, {"dispatchname", "顺丰"}, {"price", 20}}})},
               {"realprice", "110.00"},
               {"goods_price", "100.00"},
               {"goods", Json::array({{{"goodsid", "101"}, {"title", "苹果"}, {"total", "2"}, {"marketprice", "20.00"}},
                                      {{"goodsid", "102"}, {"title", "梨"}, {"total", "5"}, {"marketprice", "12.00"}}})}}}});
        service.on(kAddresses).reply(
            {{"status", 1},
             {"result", {{"list", Json::array({{{"id", "a1"}, {"realname", "张三"}, {"mobile", "13800138000"},
                                                {"address", "天河路1号"}, {"isdefault", "1"}}})}}}});
        service.on(kFee).reply({{"status", 1}, {"result", {{"price", 20}}}});
        service.on(kCreate).reply({{"status", 1}, {"result", {{"orderid", "3301"}}}});
    }

    // Runs mivo on a fresh home with a stored user and three goods in the local cart, as a later
    // start after the intro pages.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-walk");
        FMDBsqlite::openWithCartForSQLdate();
        for (const char* goods : {"101", "102", "103"}) {
            FruitCommodityDetailModel row;
            row.cid = goods;
            row.thumbImages = {""};
            FMDBsqlite::insertFruitCommodityModel(row, "1");
        }
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }

    std::vector<std::string> localCart() {
        std::vector<std::string> cids;
        FMDBsqlite::selectCommodityModelMySQLCallback([&](const std::vector<FruitCommodityDetailModel>& rows) {
            for (const auto& row : rows) cids.push_back(kit::textOf(row.cid));
        });
        return cids;
    }

    std::string debugLog;
};

TEST_F(CartWalk, SelectTwoLinesOrderThemWithCoinsAndADeliveryAndPay) {
    const std::string output = runMivo(kScript);
    SCOPED_TRACE(output);

    // The cart: two of three lines selected, 20.00 × 2 + 12.00 × 5.
    EXPECT_THAT(output, HasSubstr("label allPriceLab \"100.00\""));
    ASSERT_EQ(service.requestsTo(kPreview).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPreview)[0].field("cartids"), "c1,c2");

    // The confirmation: fruit coin 10 and cloud fruit 40 off 110.00, then the delivery at 20
    // makes the amount 120.00.
    EXPECT_THAT(output, HasSubstr("需付:￥110.00元"));
    EXPECT_THAT(output, HasSubstr("需付:￥60.00元"));
    EXPECT_THAT(output, HasSubstr("mailcostLabel \"顺丰 20\""));
    EXPECT_THAT(output, HasSubstr("FreightLabel \"￥20.00\""));
    EXPECT_THAT(output, HasSubstr("需付:￥70.00元"));
    ASSERT_EQ(service.requestsTo(kFee).size(), 1u);
    EXPECT_EQ(service.requestsTo(kFee)[0].field("dispatchid"), "8");
    EXPECT_EQ(service.requestsTo(kFee)[0].field("addressid"), "a1");

    // The order, and its payment page.
    const auto created = service.requestsTo(kCreate);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].field("goods"), "101,0,2|102,0,5");
    EXPECT_EQ(created[0].field("cartids"), "c1,c2");
    EXPECT_EQ(created[0].field("fromcart"), "1");
    EXPECT_EQ(created[0].field("addressid"), "a1");
    EXPECT_EQ(created[0].field("dispatchid"), "8");
    EXPECT_EQ(created[0].field("deduct"), "1");
    EXPECT_EQ(created[0].field("deduct2"), "1");
    EXPECT_EQ(created[0].field("deduct6"), "0");
    EXPECT_EQ(created[0].field("deduct11"), "0");
    EXPECT_THAT(output, HasSubstr("nav \"支付详情\""));

    // The ordered goods left the local cart; nothing wrote the user's openid to the debug log.
    EXPECT_THAT(localCart(), ElementsAre("103"));
    EXPECT_THAT(debugLog, Not(HasSubstr("oid-walk")));
}

}  // namespace
