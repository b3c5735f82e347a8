// The fruit purchase road to its end in the terminal application: mivo, started as a person starts
// it, buys a fruit goods from the mall, pays with cloud fruit and lands on the payment-success page;
// from there it opens the order's detail and goes back to the tab's root, or files a refund from
// the detail. (My orders is reached from the owner's centre; its road is walked in-process in
// MyOrdersTest.)
#include "support/AppHarness.h"
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

using kit::Json;
using testing::HasSubstr;
using testing::Not;

namespace {

const support::Route kPage{.do_ = "plugin", .p = "designer", .method = "app_index"};
const support::Route kGoods{.do_ = "shop", .p = "app_detail"};
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const support::Route kAddresses{.do_ = "shop", .p = "app_address", .op = "-"};
const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};
const support::Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};
const support::Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
const support::Route kDetail{.do_ = "order", .p = "app_detail"};
const support::Route kRefund{.do_ = "order", .p = "app_op", .op = "refund"};  // the state and the filing

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`.
const char* const kToSuccess = R"(network none
alert 确定
network wifi
tab 1
row 0
tap oderBtn
tap payBtn
tap 云果支付
alert 确定
alert 确定
)";

class OrderWalk : public support::AppHarness {
protected:
    OrderWalk() {
        Json goods = Json::array();
        for (int i = 0; i < 2; ++i)
            goods.push_back({{"id", i}, {"img", ""}, {"goodid", 700 + i}, {"name", "橙" + std::to_string(i)},
                             {"priceold", "50"}, {"pricenow", "39.90"}});
        service.on(kPage).reply(Json::array({{{"data", {{{"imgurl", ""}}}}}, {{"data", Json::array()}}, {{"data", goods}}}));
        service.on(kGoods).reply({{"status", 1},
                                  {"result",
                                   {{"goods",
                                     {{"id", "700"}, {"title", "赣南脐橙"}, {"marketprice", "39.90"}, {"thumb", ""},
                                      {"images", Json::array()}, {"userbuy", 3}, {"groupbuy", "1"}, {"levelbuy", "1"},
                                      {"total", "20"}, {"istime", "0"}, {"timebuy", "0"}, {"maxbuy", "0"},
                                      {"pcate", "300"}, {"canbuy", 1}}}}}});
        service.on(kPreview).reply({{"result",
                                     {{"deductcredit2", 0},
                                      {"fromcart", 0},
                                      {"address", {{"id", "9"}}},
                                      {"dispatch", {{"id", "7"}, {"dispatchname", "快递"}, {"price", "10.00"}}},
                                      {"realprice", "49.90"},
                                      {"goods_price", "39.90"}}}});
        service.on(kAddresses).reply(
            {{"status", 1},
             {"result", {{"list", Json::array({{{"id", "9"}, {"realname", "张三"}, {"mobile", "13800138000"},
                                                {"address", "天河路1号"}, {"isdefault", "1"}}})}}}});
        service.on(kCreate).reply({{"status", 1}, {"result", {{"orderid", "880"}}}});
        service.on(kOrderToPay).reply({{"result",
                                        {{"order", {{"ordersn", "SN880"}, {"price", "49.90"}}},
                                         {"credit", {{"success", 1}, {"current", "800"}}},
                                         {"alipay", {{"success", 0}}},
                                         {"wechat", {{"success", 0}}}}}});
        service.on(kPay).reply({{"status", 1},
                                {"result",
                                 {{"order", {{"id", "880"}, {"price", "49.90"}}},
                                  {"address", {{"realname", "张三"}, {"mobile", "13800138000"}, {"address", "天河路1号"}}}}}});
        service.on(kRefund).handle([](const support::RecordedRequest& request) {
            if (request.has("refunddata[reason]")) return support::Answer{.body = R"({"status":1,"result":"ok"})"};
            return support::Answer{.body = R"({"status":1,"result":{"order":{"id":"880","refundid":"0","refundprice":49.9}}})"};
        });
        service.on(kDetail).reply(
            {{"status", 1},
             {"result",
              {{"order", {{"id", "880"}, {"price", "49.90"}, {"status", "1"}, {"canrefund", 1}, {"refundid", "0"},
                          {"iscomment", "0"}, {"deductcredit", "0.00"}, {"deductcredit2", "0.00"},
                          {"deductcredit6", "0.00"}, {"deductcredit11", "0.00"}}},
               {"address", {{"realname", "张三"}, {"mobile", "13800138000"}, {"address", "天河路1号"}}},
               {"goods", Json::array({{{"title", "赣南脐橙"}, {"price", "39.90"}, {"total", "1"}, {"thumb", ""}}})}}}});
    }

    // Runs mivo on a fresh home with a stored user, as a later start after the intro pages.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-walk");
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }

    std::string debugLog;
};

// What the screen shows after the first `command` from `from` on.
std::string after(const std::string& output, const std::string& command, std::size_t from = 0) {
    const auto at = output.find("\n> " + command + "\n", from);
    if (at == std::string::npos) return {};
    const auto end = output.find("\n> ", at + 1);
    return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(OrderWalk, PaySeeTheOrderAndGoBackToTheRoot) {
    const std::string output = runMivo(std::string(kToSuccess) + "tap orderBtn\nback\nquit\n");
    SCOPED_TRACE(output);

    // The success page: the payment answer's consignee, address and amount (no currency sign),
    // with the payment page gone from below it.
    const std::string success = output.substr(output.rfind("\n> alert 确定\n"));
    EXPECT_THAT(success, HasSubstr("nav \"支付成功\"\n  back \"‹ 水果商城\""));
    EXPECT_THAT(success, HasSubstr("label buyerLabel \"张三 13800138000\""));
    EXPECT_THAT(success, HasSubstr("label addressLabel \"天河路1号\""));
    EXPECT_THAT(success, HasSubstr("label moneyLabel \"49.90\""));

    // The detail of the order paid, in its "pay" mode: the success page left the stack.
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "880");
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("openid"), "oid-walk");
    const std::string detail = after(output, "tap orderBtn");
    EXPECT_THAT(detail, HasSubstr("nav\n  back \"‹ 水果商城\""));
    EXPECT_THAT(detail, HasSubstr("label moneyLabel \"订单金额:￥49.90\""));
    EXPECT_THAT(detail, HasSubstr("label nameLabel \"收件人:张三 (13800138000)\""));
    EXPECT_THAT(detail, HasSubstr("label summoneyLabel \"￥39.90\""));
    EXPECT_THAT(detail, HasSubstr("button confirmBtn \"申请退款\""));
    EXPECT_THAT(after(output, "back"), HasSubstr("nav \"水果商城\"\ncollection coll"));

    EXPECT_THAT(debugLog, Not(HasSubstr("oid-walk")));
}

TEST_F(OrderWalk, PayThenFileARefundFromTheDetail) {
    const std::string output = runMivo(std::string(kToSuccess) + R"(tap orderBtn
tap confirmBtn@2.0
tap refundLabel
pick myPV 0 2
tap 完成
type refundTF 买多了
tap confirmBtn
alert 确定
quit
)");
    SCOPED_TRACE(output);

    // The application, over the tab's root: the detail left the stack too.
    const auto state = service.requestsTo(kRefund);
    ASSERT_EQ(state.size(), 2u);
    EXPECT_EQ(state[0].field("orderid"), "880");
    const std::string application = after(output, "tap confirmBtn@2.0");
    EXPECT_THAT(application, HasSubstr("nav \"申请退款\"\n  back \"‹ 水果商城\""));
    EXPECT_THAT(application, HasSubstr("label refundLabel \"买家缺货\""));
    EXPECT_THAT(application, HasSubstr("label moneyLabel \"49.9\""));
    EXPECT_THAT(after(output, "pick myPV 0 2"), HasSubstr("label refundLabel \"不想要了\""));

    // The filing: the reason picked, the note, the order and its refund id.
    EXPECT_EQ(state[1].field("refunddata[reason]"), "不想要了");
    EXPECT_EQ(state[1].field("refunddata[content]"), "买多了");
    EXPECT_EQ(state[1].field("id"), "0");
    EXPECT_THAT(after(output, "tap confirmBtn"), HasSubstr("message \"申请退款成功\""));
    EXPECT_THAT(after(output, "alert 确定", output.find("\n> tap confirmBtn\n")), HasSubstr("nav \"水果商城\""));
}

}  // namespace
