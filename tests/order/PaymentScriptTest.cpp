// The payment page in the terminal application: mivo, started as a person starts it, takes a
// seedling order of the tillage tab to its payment page, tries WeChat Pay (the web page polls the
// payment state until Back), then pays with cloud fruit and lands on the plant-now page.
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

using testing::HasSubstr;
using testing::Not;

namespace {

const support::Route kPage{.do_ = "plugin", .p = "designer", .method = "app_index"};
const support::Route kDetail{.do_ = "shop", .p = "app_detail"};
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};
const support::Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};  // also the payment-state poll
const support::Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
const support::Route kWeChat{.do_ = "order", .p = "app_pay", .op = "pay"};

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`. The web page's first poll is due 10 seconds after it
// opened.
const char* const kScript = R"(network none
alert 确定
network wifi
tab 0
row 0
tap oderBtn
tap payBtn
tap 微信支付
wait 10.5
back
tap 云果支付
alert 确定
alert 确定
quit
)";

class PaymentScript : public support::AppHarness {
protected:
    PaymentScript() {
        kit::Json goods = kit::Json::array();
        for (int i = 0; i < 2; ++i)
            goods.push_back({{"id", i}, {"img", ""}, {"goodid", 100 + i}, {"name", "苗" + std::to_string(i)},
                             {"priceold", "120"}, {"pricenow", "100.00"}});
        service.on(kPage).reply(
            kit::Json::array({{{"data", {{{"imgurl", ""}}}}}, {{"data", {{{"imgurl", ""}}}}}, {{"data", goods}}}));
        service.on(kDetail).reply({{"result",
                                    {{"goods",
                                      {{"id", "100"}, {"title", "苹果树苗"}, {"marketprice", "100.00"}, {"pcate", "220"},
                                       {"canbuy", 1}, {"userbuy", 1}, {"canrg", 10}, {"total", "-1"}, {"maxbuy", "5"},
                                       {"rgmax", "20"}}},
                                     {"seeddays", 90}}}});
        service.on(kPreview).reply({{"result", {{"deductcredit6", 0}, {"deductcredit2", 0}, {"dispatch", {{"id", 7}}}}}});
        service.on(kCreate).reply({{"result", {{"orderid", 502}}}});
        service.on(kOrderToPay).reply({{"result",
                                        {{"order", {{"ordersn", "SN502"}, {"price", "100.00"}}},
                                         {"credit", {{"success", 1}, {"current", "800"}}},
                                         {"alipay", {{"success", 0}}},
                                         {"wechat", {{"success", 1}}}}}});
        service.on(kWeChat).reply({{"result", {{"to", "tok 7"}}}});
        service.on(kPay).reply({{"status", 1},
                                {"result", {{"order", {{"id", "502"}, {"openid", "oid-road"}, {"price", "100.00"}}}}}});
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

TEST_F(PaymentScript, WeChatThenCloudFruitOnTheTillagePaymentPage) {
    const std::string output = runMivo(kScript);
    SCOPED_TRACE(output);

    // The payment page: the order's number and amount, the allowed ways.
    EXPECT_THAT(output, HasSubstr("nav \"支付订单\""));
    EXPECT_THAT(output, HasSubstr("\"SN502\""));
    EXPECT_THAT(output, HasSubstr("\"100.00\""));
    EXPECT_THAT(output, HasSubstr("云果支付"));

    // WeChat Pay: the service's page for the token, polled once in 10.5 seconds, not after Back.
    EXPECT_THAT(output, HasSubstr("web \"" + service.baseAddress() + "/wx/example/native.php?to=tok%207\""));
    ASSERT_EQ(service.requestsTo(kWeChat).size(), 1u);
    EXPECT_EQ(service.requestsTo(kWeChat)[0].field("orderid"), "502");
    int polls = 0;
    for (const auto& r : service.requestsTo(kOrderToPay)) {
        if (r.has("openid")) continue;
        ++polls;
        EXPECT_EQ(r.field("orderid"), "502");
    }
    EXPECT_EQ(polls, 1);

    // Cloud fruit: the question, the payment, the plant-now page with the paid amount.
    EXPECT_THAT(output, HasSubstr("message \"是否支付\""));
    ASSERT_EQ(service.requestsTo(kPay).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPay)[0].field("orderid"), "502");
    EXPECT_THAT(output, HasSubstr("message \"支付成功\""));
    EXPECT_THAT(output, HasSubstr("￥100.00"));
    EXPECT_THAT(output, HasSubstr("立即种植"));

    EXPECT_THAT(debugLog, Not(HasSubstr("oid-road")));
}

}  // namespace
