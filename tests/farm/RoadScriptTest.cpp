// The adoption road in the terminal application: mivo, started as a person starts it, driven by a
// script against the loopback service of this test.
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"
#include "support/AppHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using testing::HasSubstr;
using testing::Not;

namespace {

const support::Route kPage{.do_ = "plugin", .p = "designer", .method = "app_index"};
const support::Route kDetail{.do_ = "shop", .p = "app_detail"};
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};
const support::Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};
const support::Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
const support::Route kTree{.do_ = "order", .p = "app_seed", .op = "-"};

// Goods 100 to 109; from the ninth on they are dogs (108 is the multi-unit dog 1449).
kit::Json mallPage() {
    kit::Json goods = kit::Json::array();
    for (int i = 0; i < 10; ++i)
        goods.push_back({{"id", i}, {"img", ""}, {"goodid", 100 + i}, {"name", "苗" + std::to_string(i)},
                         {"priceold", "120"}, {"pricenow", "100.00"}});
    return kit::Json::array({{{"data", {{{"imgurl", ""}}}}}, {{"data", {{{"imgurl", ""}}}}}, {{"data", goods}}});
}

support::Answer json(const kit::Json& body) { return {200, "application/json", body.dump()}; }

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`.
const char* const kScript = R"(network none
alert 确定
network wifi
tab 0
row 8
tap addBtn
tap oderBtn
tap payBtn
tap 云果支付
alert 确定
alert 确定
row 0
tap addBtn
tap addBtn
tap oderBtn
switch deductionSwitch@1.1 on
switch deductionSwitch@1.2 on
tap payBtn
tap 云果支付
alert 确定
alert 确定
tap plantBtn
back
quit
)";

class RoadScript : public support::AppHarness {
protected:
    RoadScript() {
        service.on(kPage).reply(mallPage());
        service.on(kDetail).handle([](const support::RecordedRequest& r) {
            const bool dog = r.field("id") == "108";
            return json({{"result",
                          {{"goods",
                            {{"id", dog ? "1449" : r.field("id")}, {"title", dog ? "护园犬" : "苹果树苗"},
                             {"marketprice", dog ? "30.00" : "100.00"}, {"pcate", dog ? "244" : "220"},
                             {"canbuy", 1}, {"userbuy", 1}, {"canrg", 10}, {"total", "-1"}, {"maxbuy", "5"},
                             {"rgmax", "20"}, {"deduct1", "2"}}},
                           {"seeddays", 90}}}});
        });
        service.on(kPreview).handle([](const support::RecordedRequest& r) {
            return json({{"result",
                          {{"deductcredit6", r.field("id") == "1449" ? 0 : 20},
                           {"deductcredit2", 300},
                           {"fromcart", 0},
                           {"dispatch", {{"id", 7}}}}}});
        });
        service.on(kCreate).handle([](const support::RecordedRequest& r) {
            return json({{"result", {{"orderid", r.field("goods").starts_with("1449") ? 501 : 502}}}});
        });
        service.on(kOrderToPay).reply({{"result", {{"order", {{"ordersn", "SN1"}, {"price", "60.00"}}}, {"credit", {{"success", 1}}}}}});
        service.on(kPay).handle([](const support::RecordedRequest& r) {
            return json({{"status", 1},
                         {"result", {{"order", {{"id", r.field("orderid")}, {"openid", "oid-road"}, {"price", "60.00"}}}}}});
        });
        service.on(kTree).reply(kit::Json::array(
            {1, {{"openid", "oid-road"}, {"par", "default"}, {"order", {{"id", "502"}, {"openid", "oid-road"}}}}}));
    }

    // Runs mivo on a fresh home with a stored user, as a later start after the intro pages.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-road");
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }

    std::string debugLog;
};

TEST_F(RoadScript, DogThenSeedlingFromTheTabToPayment) {
    const std::string output = runMivo(kScript);
    SCOPED_TRACE(output);

    // The tab with its tiles, the dog road back to the tab's root.
    EXPECT_THAT(output, HasSubstr("立即购买"));
    const auto created = service.requestsTo(kCreate);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].field("goods"), "1449,0,2");
    EXPECT_EQ(created[0].field("openid"), "oid-road");
    for (const char* flag : {"deduct", "deduct2", "deduct6", "deduct11"}) EXPECT_EQ(created[0].field(flag), "0");

    // The seedling road: three seedlings at 100 with seed coins 20 and cloud fruit 300.
    EXPECT_THAT(output, HasSubstr("需付:￥280.00元"));
    EXPECT_THAT(output, HasSubstr("需付:￥0.00元"));
    EXPECT_EQ(created[1].field("goods"), "100,0,3");
    EXPECT_EQ(created[1].field("deduct6"), "1");
    EXPECT_EQ(created[1].field("deduct2"), "1");
    const auto paid = service.requestsTo(kPay);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].field("orderid"), "501");
    EXPECT_EQ(paid[1].field("orderid"), "502");
    EXPECT_THAT(output, HasSubstr("支付成功"));

    // The paid seedling is planted: its tree page stands right on the tab's root.
    const auto trees = service.requestsTo(kTree);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].field("id"), "502");
    EXPECT_THAT(output, HasSubstr("nav \"我的果树\"\n  back \"‹ 认耕园\""));
    EXPECT_THAT(output, HasSubstr("> back\n----\nnav \"认耕园\"\ncollection coll"));

    // The dog's payment returned to the tab's root (its tiles were tapped again), and nothing
    // wrote the user's openid to the debug log.
    EXPECT_EQ(service.requestsTo(kDetail).size(), 2u);
    EXPECT_EQ(service.requestsTo(kDetail)[1].field("id"), "100");
    EXPECT_THAT(debugLog, Not(HasSubstr("oid-road")));
}

}  // namespace
