/*
 * Builds the roads that the broken-answer and failed-button tests walk, and the fixture they walk
 * them on. A road has a start, an ordered list of actions (each with a check that it got where it
 * should), and break points naming the action from which answers turn bad. answerWell gives the
 * loopback service a good answer for every route the roads ask. The constructor installs those
 * answers and seeds stored copies, so walkTo can replay every action before a break point on good
 * answers. breakAnswers then reshapes every answer except those of the break point's kept routes,
 * walkBroken performs the remaining actions and records each one's alerts, and storedCopies and
 * waitingLeft report what the tests compare.
 */
#include "roads/Roads.h"

#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "account/ResetpasswordViewController.h"
#include "account/SmsCodeClient.h"
#include "account/UserInfoViewController.h"
#include "account/UserModel.h"
#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "centre/CloudFruitViewController.h"
#include "centre/IntegralViewController.h"
#include "centre/MyCommissionViewController.h"
#include "centre/MyDateViewController.h"
#include "centre/MyFarmerViewController.h"
#include "centre/ShareCodeViewController.h"
#include "centre/SharebonusViewController.h"
#include "centre/SubscribeViewController.h"
#include "centre/UserViewController.h"
#include "centre/WithdrawrecordViewController.h"
#include "farm/FrientFruitTreeViewController.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/TillageDetailViewController.h"
#include "farm/TillageOrderViewController.h"
#include "farm/TillageSubmitOrderViewController.h"
#include "farm/TillageViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "mall/DispatchpriceViewController.h"
#include "mall/FruitDetailViewController.h"
#include "mall/FruitMallViewController.h"
#include "mall/FruitOrderViewController.h"
#include "mall/HealthDetailViewController.h"
#include "mall/HealthMallViewController.h"
#include "mall/HealthOrderViewController.h"
#include "mall/ShopCartViewController.h"
#include "order/AlipayOrderViewController.h"
#include "order/ChooseLocationViewController.h"
#include "order/EditAddressViewController.h"
#include "order/FruitPayViewController.h"
#include "order/FruitSubmitOrderViewController.h"
#include "order/LogisticsViewController.h"
#include "order/MyOrderDetailViewController.h"
#include "order/MyOrderViewController.h"
#include "order/RefundViewController.h"
#include "order/UserAddressListViewController.h"
#include "store/FMDBsqlite.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/image/ImageCodec.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <typeinfo>

namespace roads {

using kit::Json;
using support::Answer;
using support::RecordedRequest;
using support::Route;

namespace {

// The SMS layer's app key and secret: the constructor writes them into the settings and registers
// them with SmsCodeClient, and the destructor registers empty ones in their place.
constexpr const char* kSmsKey = "0123456789abc";
constexpr const char* kSmsSecret = "00112233445566778899aabbccddeeff";

// --- the service's routes and their good answers ---

const Route kLogin{.do_ = "login", .p = "app_login"};
// The owner-number login; it shares do_ with kLogin and differs only in p, and it answers with the
// same user record.
const Route kNumberLogin{.do_ = "login", .p = "app_oldlogin"};
// The sms_registration break named sms_code keeps this route good, and so does the registration
// break named send_code. The phone check therefore passes at those breaks, and only the requests
// after it get broken answers.
const Route kValidation{.do_ = "login", .p = "app_register_ismobile"};
// kSendCode and kCheckCode differ only in op, and so do kResetPassword and kCheckCode's
// p-siblings; answers are registered per route, so each op gets its own answer.
const Route kSendCode{.do_ = "login", .p = "app_sendcode", .op = "forgetcode"};
const Route kCheckCode{.do_ = "login", .p = "app_sendcode", .op = "checkcode"};
const Route kRegister{.do_ = "login", .p = "app_register"};
const Route kResetPassword{.do_ = "login", .p = "app_getpaw", .op = "checkcode"};
const Route kChangePassword{.do_ = "login", .p = "app_forget"};
// These two routes name a path instead of do_ and p. They are the SMS layer's requests, sent to
// SmsServiceAddress, which the constructor points at this same loopback service.
const Route kSmsSend{.path = "/sms/sendcode"};
const Route kSmsVerify{.path = "/sms/verify"};

// One route for several mall pages; its handler tells them apart only by the request's pageid
// field.
const Route kMallPage{.do_ = "plugin", .p = "designer", .method = "app_index"};
const Route kGoodsDetail{.do_ = "shop", .p = "app_detail"};
const Route kAddCart{.do_ = "shop", .p = "app_cart", .op = "add"};
// The preview and the creation share do_ and p and differ only in op; the adoption break named
// order_to_pay keeps kCreate good while the preview and payment-page routes break.
const Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};
const Route kOrderToPay{.do_ = "order", .p = "app_pay", .op = "-"};
const Route kPay{.do_ = "order", .p = "app_pay", .op = "complete"};
const Route kWeChat{.do_ = "order", .p = "app_pay", .op = "pay"};
// A single handler serves all three uses, choosing the answer from the request's act and par
// fields.
const Route kSeed{.do_ = "order", .p = "app_seed", .op = "-"};  // a tree, a friend's tree, the care tools
const Route kHarvest{.do_ = "order", .p = "app_seed", .op = "pick"};
const Route kTheft{.do_ = "order", .p = "app_seed", .op = "tou"};
const Route kDogFood{.do_ = "order", .p = "app_seed", .op = "dogfood"};
const Route kList{.do_ = "order", .p = "app_list", .op = "-"};
const Route kDeleteRow{.do_ = "order", .p = "app_op", .op = "delete"};
const Route kBalance{.do_ = "order", .p = "app_tags", .op = "-"};
const Route kCartList{.do_ = "shop", .p = "app_cart", .op = "-"};
const Route kCartQuantity{.do_ = "shop", .p = "app_cart", .op = "updatenum"};
const Route kCartRemove{.do_ = "shop", .p = "app_cart", .op = "remove"};
const Route kAddresses{.do_ = "shop", .p = "app_address", .op = "-"};
const Route kDeliveryFee{.do_ = "order", .p = "app_confirm1", .op = "getdispatchprice"};
const Route kDefaultAddress{.do_ = "shop", .p = "app_address", .op = "setdefault"};
const Route kSaveAddress{.do_ = "shop", .p = "app_address", .op = "submit"};
const Route kRemoveAddress{.do_ = "shop", .p = "app_address", .op = "remove"};
const Route kOrderDetail{.do_ = "order", .p = "app_detail"};
// The handler tells the three uses apart by the fields the request carries: refunddata[reason] or
// cancel get a plain acknowledgement, anything else gets the refund state.
const Route kRefund{.do_ = "order", .p = "app_op", .op = "refund"};  // the state, the filing, the withdrawal
const Route kLogistics{.do_ = "order", .p = "app_express"};
const Route kReceipt{.do_ = "order", .p = "app_op", .op = "complete"};
const Route kComment{.do_ = "order", .p = "app_op", .op = "comment"};

// The owner's centre header load, answered for the owners_centre road's pull action.
const Route kCentre{.do_ = "member", .p = "app_center"};
const Route kShareCode{.do_ = "member", .p = "app_qr"};
const Route kProfile{.do_ = "member", .p = "app_info", .op = "-"};
const Route kSave{.do_ = "member", .p = "app_info", .op = "edit"};
const Route kAvatar{.do_ = "member", .p = "app_info", .op = "img"};
const Route kTeam{.do_ = "plugin", .p = "commission", .method = "app_team"};

// The wallet routes come in pairs on one p: op "-" for the page's load and submit (or check) for
// the person's request.
const Route kWalletLoad{.do_ = "member", .p = "app_withdraw", .op = "-"};
const Route kWithdraw{.do_ = "member", .p = "app_withdraw", .op = "submit"};
const Route kTransferCheck{.do_ = "member", .p = "app_ygzr", .op = "check"};
const Route kTransfer{.do_ = "member", .p = "app_ygzr", .op = "submit"};
const Route kEquity{.do_ = "member", .p = "app_guquan", .op = "-"};
const Route kSubscribe{.do_ = "member", .p = "app_guquan", .op = "submit"};
const Route kPoints{.do_ = "member", .p = "app_jf", .op = "-"};
const Route kCashBack{.do_ = "member", .p = "app_jf", .op = "submit"};
const Route kWithdrawRecords{.do_ = "member", .p = "app_log"};
// Like kTeam, this route is named by method under the plugin do_ rather than by op.
const Route kCommission{.do_ = "plugin", .p = "commission", .method = "app_order"};
const Route kShareBonus{.do_ = "member", .p = "app_gqfhlog"};

// A login or registration answer carrying one user record; both logins pass status 200 and
// registration passes 1, so the same body shape is checked under both status values.
Json withUser(int status, const std::string& openid) {
    return {{"status", status},
            {"result", {{"userinfo", {{"id", 42}, {"openid", openid}, {"mobile", "13800138000"}, {"nickname", "庄主"}}}}}};
}

// Goods 100 to 109 of the tillage tab; from the ninth on they are dogs.
Json mallPage() {
    // Ten goods with goodid 100 + i, so i = 0 gives 100 and i = 9 gives 109, while id runs from 0
    // to 9 and names end in the same index.
    Json goods = Json::array();
    for (int i = 0; i < 10; ++i)
        goods.push_back({{"id", i}, {"img", "g.png"}, {"goodid", 100 + i}, {"name", "苗" + std::to_string(i)},
                         {"priceold", "120"}, {"pricenow", "100.00"}});
    // Three blocks in order: two banner images, one single image, then the goods; the adoption and
    // fruit_mall roads both wait for a non-empty dataArray built from this answer.
    return Json::array({{{"data", {{{"imgurl", "b1.png"}}, {{"imgurl", "b2.png"}}}}}, {{"data", {{{"imgurl", "t.png"}}}}},
                        {{"data", goods}}});
}

// The health mall's page 39: banners, the notice, two blocks it does not read, three goods.
Json healthPage() {
    // Three goods with goodid 300 + i, so 300 to 302; their prices differ from the tillage page's,
    // so a detail opened from the wrong page would not match.
    Json goods = Json::array();
    for (int i = 0; i < 3; ++i)
        goods.push_back({{"id", i}, {"img", "h.png"}, {"goodid", 300 + i}, {"name", "健" + std::to_string(i)},
                         {"priceold", "50"}, {"pricenow", "45.00"}});
    // Five blocks; the notice travels in the second block's params rather than in its data, and
    // the third and fourth blocks are empty arrays.
    return Json::array({{{"data", {{{"imgurl", "h1.png"}}, {{"imgurl", "h2.png"}}}}},
                        {{"data", Json::array()}, {"params", {{"notice", "通知"}}}},
                        {{"data", Json::array()}},
                        {{"data", Json::array()}},
                        {{"data", goods}}});
}

// The kGoodsDetail handler passes in the request's id, so the detail always describes the goods
// that was asked for; everything else is the same for every id.
Json goodsDetail(const std::string& id) {
    return {{"status", 1},
            {"result",
             {{"goods",
               {{"id", id}, {"title", "苹果树苗"}, {"marketprice", "100.00"}, {"pcate", "220"}, {"canbuy", 1},
                {"userbuy", 1}, {"canrg", 10}, {"total", "-1"}, {"maxbuy", "5"}, {"rgmax", "20"}, {"thumb", "t.png"}}},
              {"seeddays", 90},
              {"pics", Json::array({"d1.jpg"})}}}};
}

// A tree of `owner` (a friend's when `par` is "tou"), ripe, with a guard dog.
Json tree(const std::string& owner, const std::string& par) {
    // Both the own tree and the friend's tree come from this one record; only the two openid
    // members and par change between them, and kSeed's handler sends it as the second element
    // after a leading 1.
    return {
        {"openid", owner}, {"par", par}, {"seedmoney3", "10"}, {"seedmoney4", "20"},
        {"times_y", "2024"}, {"times_m", "05"}, {"times_d", "21"}, {"times_his", "12:00:00"},
        {"seedimg", "seedimg05"}, {"grownname", "开花期"},
        {"dog", {{"id", "9"}}},
        {"dogfood", {{"total", "5"}}},
        {"dogimgs", Json::array({"d/right.png", "d/left.png", "d/2", "d/3", "d/4", "d/5", "d/6", "d/eat.png"})},
        {"dogfoodimgs", Json::array({"f/full.png", "f/empty.png"})},
        {"order", {{"isgrowned", "1"}, {"openid", owner}, {"isseedover", "0"}, {"id", "77"},
                   {"seedday", "12"}, {"seednum", "3"}}},
        {"seed", {{"seedimg05", "s/5.png"}, {"total", "3"}}},
    };
}

// One page of an orchard list: two rows, planted and growing, ripe long ago.
Json listPage(const std::string& status, const std::string& page) {
    // Two rows whose ids join status, page and index: status "gs", page "1" gives "gs-1-0" and
    // "gs-1-1", so rows from different pages and lists never share an id.
    Json list = Json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string id = status + "-" + page + "-" + std::to_string(i);
        // Every row has iskw "0" and the friend's openid whatever list asked; tree_deletion
        // rewrites iskw to "1" on a copy of one page to get rows that delete instead of opening.
        list.push_back({{"id", id}, {"ordersn", id}, {"isseeding", "1"}, {"iskw", "0"}, {"isgrowned", "0"},
                        {"isseedover", "0"}, {"seedmoney2", "5"}, {"acttime", "1"}, {"openid", "o-friend"},
                        {"price", "100.00"}, {"createtime", "2024-05-01 10:00:00"},
                        {"goods", Json::array({{{"title", "苹果树"}, {"total", "2"}, {"thumb", "t.png"}}})}});
    }
    // The orchard list answer carries no total or page count, so the rows of each page look the
    // same to the screens apart from their ids.
    return {{"status", 1}, {"result", {{"list", list}}}};
}

// One page of a wallet record list: two rows with the members of all three lists.
Json recordPage(const std::string& page) {
    // Two rows per page whose createtime and ordersn end in the page field, so a loaded page can
    // be told from a refreshed one; commission is "0.00" on the first row and "1.50" on the
    // second.
    Json list = Json::array();
    for (int i = 0; i < 2; ++i)
        list.push_back({{"createtime", "2024-05-0" + page}, {"money", "10.00"}, {"status", "1"}, {"type", "1"},
                        {"commission", i == 0 ? "0.00" : "1.50"}, {"ordersn", "SN" + page}, {"guquan", "3"}});
    // The same body answers all three record routes, so it carries commissioncount and every
    // member any of the three lists reads.
    return {{"status", 1}, {"result", {{"commissioncount", "12.30"}, {"list", list}}}};
}

// One page of my orders: shipped (receipt, logistics), completed with a refund to apply for
// (refund, delete, comment), awaiting shipment with a refund request under way.
Json ordersPage(const std::string& page) {
    // Three orders per page, one per row of the states table; the my_orders and refund_change
    // roads reach them through the @0, @1 and @2 suffixes of their button handles.
    Json list = Json::array();
    const char* const states[][3] = {{"2", "0", "0"}, {"3", "1", "0"}, {"1", "1", "5"}};  // status, canrefund, refundid
    // Order ids join "o", the page and the index, so page "1" gives o10, o11 and o12; canrefund is
    // sent as a number through stoi while status and refundid stay strings.
    for (int i = 0; i < 3; ++i) {
        list.push_back({{"id", "o" + page + std::to_string(i)}, {"ordersn", "SN" + page + std::to_string(i)},
                        {"statusstr", "状态"}, {"price", "20.00"}, {"status", states[i][0]}, {"iscomment", "0"},
                        {"canrefund", std::stoi(states[i][1])}, {"refundid", states[i][2]},
                        {"goods", Json::array({{{"thumb", "t.png"}, {"title", "脐橙"}, {"price", "10.00"}, {"total", "2"},
                                                {"pcate", "300"}}})}});
    }
    return {{"status", 1}, {"result", {{"list", list}}}};
}

// Wraps a built Json body as an Answer with its dumped text, for handlers that build their answer
// per request; routes with a fixed answer pass Json straight to reply.
Answer json(const Json& body) { return {.body = body.dump()}; }

// The good answers of every route any road asks.
void answerWell(support::LoopbackService& service) {
    // The constructor calls this before any road starts, so a road's start can still give a route
    // its own answer afterwards, as tree_deletion does for kList.
    service.on(kLogin).reply(withUser(200, "o-new"));
    service.on(kNumberLogin).reply(withUser(200, "o-new"));
    // The phone check's good answer is a result text with no status member at all.
    service.on(kValidation).reply({{"result", "可以注册"}});
    service.on(kSendCode).reply({{"status", 1}});
    service.on(kCheckCode).reply({{"status", 1}});
    service.on(kRegister).reply(withUser(1, "o-new"));
    // The password routes answer status 200, while kSendCode and kCheckCode answer 1; each screen
    // is given the status value that route sends.
    service.on(kResetPassword).reply({{"status", 200}});
    service.on(kChangePassword).reply({{"status", 200}});
    service.on(kSmsSend).reply({{"status", 200}});
    service.on(kSmsVerify).reply({{"status", 200}});

    // Page 34 (tillage) and 35 (fruit) are read alike; 39 is the health mall.
    service.on(kMallPage).handle([](const RecordedRequest& r) { return json(r.field("pageid") == "39" ? healthPage() : mallPage()); });
    service.on(kAddCart).reply({{"status", 1}, {"result", "ok"}});
    service.on(kGoodsDetail).handle([](const RecordedRequest& r) { return json(goodsDetail(r.field("id"))); });
    // One preview serves the adoption and the fruit confirmations; a cart order's also lists its goods.
    service.on(kPreview).handle([](const RecordedRequest& r) {
        // The deduction members mix numbers and a string ("5.50"), and fromcart is 1 exactly when
        // the request carries cartids, the same test that adds the goods list below.
        Json result = {{"deductcredit", 10}, {"deductcredit6", 20}, {"deductcredit11", "5.50"}, {"deductcredit2", 300},
                       {"fromcart", r.has("cartids") ? 1 : 0}, {"weight", 2.5}, {"address", {{"id", "9"}}},
                       {"dispatch", {{"id", 7}, {"dispatchname", "快递"}, {"price", "10.00"}}},
                       {"dispatch_list", Json::array({{{"id", 7}, {"dispatchname", "快递"}, {"price", 10}},
                                                      {{"id", 8}, {"dispatchname", "顺丰"}, {"price", 20}}})},
                       {"realprice", "110.00"}, {"goods_price", "100.00"}};
        // Only a cart order's preview lists goods: one line of goodsid 101 with total "2", the
        // line the cart road keeps after deleting the second.
        if (r.has("cartids"))
            result["goods"] = Json::array({{{"goodsid", "101"}, {"title", "苹果"}, {"total", "2"}, {"marketprice", "50.00"}}});
        return json({{"result", result}});
    });
    // The created order's id is 502, the same id kPay's answer reports and the payment_success
    // road gives its page.
    service.on(kCreate).reply({{"result", {{"orderid", 502}}}});
    // The page offers credit with success 1 and a current balance, wechat with success 1 and
    // alipay with success 0; the adoption and fruit_payment roads tap the 微信支付 and 云果支付 buttons.
    service.on(kOrderToPay).reply({{"result",
                                    {{"order", {{"ordersn", "SN1"}, {"price", "60.00"}}},
                                     {"credit", {{"success", 1}, {"current", "500"}}},
                                     {"wechat", {{"success", 1}}},
                                     {"alipay", {{"success", 0}}}}}});
    service.on(kWeChat).reply({{"result", {{"to", "tok"}}}});
    // The payment answer brings back the order and a delivery address, the members the
    // payment-success page is filled from in the payment_success road's start.
    service.on(kPay).reply({{"status", 1},
                            {"result",
                             {{"order", {{"id", "502"}, {"openid", "oid-road"}, {"price", "60.00"}}},
                              {"address", {{"realname", "张三"}, {"mobile", "13800138000"}, {"address", "北京路1号"}}}}}});
    // A request with act is one of the care tools and gets msg "1"; otherwise par "tou" asks for
    // the friend's tree and anything else for the own tree with par "default".
    service.on(kSeed).handle([](const RecordedRequest& r) {
        if (r.has("act")) return json({{"msg", "1"}});
        const bool friends = r.field("par") == "tou";
        return json(Json::array({1, tree(friends ? "o-friend" : "o-me", friends ? "tou" : "default")}));
    });
    service.on(kHarvest).reply({{"msg", "4"}});
    // The count 3 here is the number the theft road's expected message "偷窃成功,偷到3个果实" contains.
    service.on(kTheft).reply({{"msg", "44"}, {"num", 3}});
    service.on(kDogFood).reply({{"msg", "1"}});
    // kList is shared: a request with cate is an orchard list and gets listPage built from its
    // status and page fields, one without cate is my orders and gets ordersPage.
    service.on(kList).handle([](const RecordedRequest& r) {
        return json(r.has("cate") ? listPage(r.field("status"), r.field("page")) : ordersPage(r.field("page")));
    });
    service.on(kBalance).reply({{"status", 1}, {"result", {{"credit", "12.50"}}}});
    service.on(kDeleteRow).reply({{"status", 1}});
    // Two cart lines, c1 and c2; the second gives total as the number 1 where the first gives the
    // string "2", so the cart meets both forms in one list.
    service.on(kCartList).reply(
        {{"status", 1},
         {"result", {{"list", Json::array({{{"id", "c1"}, {"goodsid", "101"}, {"thumb", "a.jpg"}, {"title", "苹果"},
                                            {"marketprice", "50.00"}, {"total", "2"}},
                                           {{"id", "c2"}, {"goodsid", "102"}, {"thumb", "b.jpg"}, {"title", "梨"},
                                            {"marketprice", "12.50"}, {"total", 1}}})}}}});
    service.on(kCartQuantity).reply({{"status", 1}});
    service.on(kCartRemove).reply({{"status", 1}});
    // The fee answer's price 20 is the price of the second entry of the preview's dispatch_list,
    // the entry the fruit_order road's fee action picks.
    service.on(kDeliveryFee).reply({{"status", 1}, {"result", {{"price", 20}}}});

    // Two addresses, 31 and 32, with 31 the default; the addresses road taps defaultaddressBtn@1,
    // the one that is not yet default.
    Json addresses = Json::array();
    for (const char* aid : {"31", "32"})
        addresses.push_back({{"id", aid}, {"realname", "庄主"}, {"mobile", "13800138000"}, {"province", "河北省"},
                             {"city", "唐山市"}, {"area", "路南区"}, {"address", std::string("人民路 ") + aid},
                             {"isdefault", aid == std::string("31") ? "1" : "0"}});
    service.on(kAddresses).reply({{"status", 1}, {"result", {{"list", addresses}}}});
    service.on(kDefaultAddress).reply({{"status", 1}, {"result", "设置成功"}});
    service.on(kSaveAddress).reply({{"status", 1}, {"result", "保存成功"}});
    service.on(kRemoveAddress).reply({{"status", 1}, {"result", "删除成功"}});

    // The centre answer mixes a numeric id and allmoney with string credits; the owners_centre
    // road only checks that UserViewController is still shown.
    service.on(kCentre).reply(
        {{"status", 1},
         {"result",
          {{"level", {{"levelname", "金牌庄主"}}},
           {"member", {{"avatar", "a.png"}, {"nickname", "老王"}, {"credit1", "10"}, {"id", 1024}, {"allmoney", 12.5}}},
           {"toplevename", "老李"}}}});
    service.on(kShareCode).reply({{"status", 1}, {"result", "qr.png"}});
    service.on(kAvatar).reply({{"status", 1}, {"result", "ok"}});
    // The profile road's open check waits for the page's nickname and alipay-name fields to show
    // this answer's nickname and applyname before the save is tapped.
    service.on(kProfile).reply({{"result",
                                 {{"member",
                                   {{"realname", "王大"}, {"nickname", "老王"}, {"mobile", "13800138000"},
                                    {"password", "pw"}, {"applynum", "a@pay.cn"}, {"applyname", "王大"}}}}}});
    service.on(kSave).reply({{"status", 200}, {"result", "ok"}});
    // Each member's nickname joins the request's level and page fields, so pulling, loading more
    // and switching to the third level each receive rows of their own.
    service.on(kTeam).handle([](const RecordedRequest& r) {
        return json({{"result",
                      {{"list", Json::array({{{"nickname", "成员" + r.field("level") + "-" + r.field("page")},
                                              {"commission_total", 1.5}, {"agentcount", 2}}})}}}});
    });

    // The withdrawal page's load; the cloud_fruit_withdrawal road's open check needs
    // withdrawmoneymax to have reached the page as a scalar.
    service.on(kWalletLoad).reply({{"result",
                                    {{"credit", "320.50"}, {"withdrawmoneymax", 150}, {"zhouqi", 7}, {"cishu", 2},
                                     {"tax", 10}, {"withdrawmoney_beishu", 100}}}});
    service.on(kWithdraw).reply({{"status", 200}});
    service.on(kTransferCheck).reply({{"status", 200}, {"result", {{"user", "张三"}}}});
    service.on(kTransfer).reply({{"status", 1}});
    service.on(kEquity).reply({{"status", 1}, {"result", {{"credit", "300"}, {"guquan", "2"}, {"gq", "100"}, {"noinfo", 1}}}});
    service.on(kSubscribe).reply({{"status", 1}});
    service.on(kPoints).reply({{"status", 1}, {"result", {{"credit", "88.80"}}}});
    service.on(kCashBack).reply({{"status", 2}});
    // The three record lists share one handler, each page answered by recordPage with the
    // request's page field.
    for (const auto& list : {kWithdrawRecords, kCommission, kShareBonus})
        service.on(list).handle([](const RecordedRequest& r) { return json(recordPage(r.field("page"))); });

    // The detail echoes the requested id with canrefund 1 and refundid "0", the state the
    // payment_success road's order check and its refund button need.
    service.on(kOrderDetail).handle([](const RecordedRequest& r) {
        return json({{"status", 1},
                     {"result",
                      {{"order", {{"id", r.field("id")}, {"price", "20.00"}, {"status", "1"}, {"canrefund", 1},
                                  {"refundid", "0"}, {"deductcredit", "0.00"}, {"deductcredit2", "0.00"},
                                  {"deductcredit6", "0.00"}, {"deductcredit11", "0.00"}}},
                       {"address", {{"realname", "庄主"}, {"mobile", "13800138000"}, {"address", "人民路 1"}}},
                       {"goods", Json::array({{{"thumb", "t.png"}, {"title", "脐橙"}, {"price", "10.00"}, {"total", "2"}}})}}}});
    });
    // A filing carries refunddata[reason] and a withdrawal carries cancel; both get a plain status
    // 1. A state request gets the order echoed from orderid with a refund record.
    service.on(kRefund).handle([](const RecordedRequest& r) {
        if (r.has("refunddata[reason]") || r.has("cancel")) return json({{"status", 1}, {"result", "ok"}});
        return json({{"status", 1},
                     {"result",
                      {{"order", {{"id", r.field("orderid")}, {"refundid", "0"}, {"refundprice", 20}}},
                       {"refund", {{"createtime", "2024-05-01"}, {"reason", "不想要了"}, {"content", "买多了"}}}}}});
    });
    service.on(kLogistics).reply({{"status", 1}, {"result", {{"express", "顺丰"}}}});
    service.on(kReceipt).reply({{"status", 1}});
    service.on(kComment).reply({{"status", 1}});
}

// --- what a person does ---

void typeIn(RoadFixture& f, std::initializer_list<std::pair<const char*, const char*>> fields) {
    // Types into each named field in the order given, so a road's fields are filled before the tap
    // that follows.
    for (const auto& [field, text] : fields) f.type(field, text);
}

// Builds a reached-check that holds while the visible screen is of type Screen, whatever it holds.
template <class Screen>
std::function<bool(RoadFixture&)> shows() {
    return [](RoadFixture& f) { return f.visibleAs<Screen>() != nullptr; };
}

// The screen is on show with a control named `handle` on it.
template <class Screen>
std::function<bool(RoadFixture&)> showsWith(std::string handle) {
    // The handle is captured by value, so the check outlives the string it was made from.
    return [handle](RoadFixture& f) { return f.visibleAs<Screen>() && f.onScreen(handle); };
}

// Checks topScreenAs rather than visibleAs; the login roads use it to see MainViewController come
// up after a login or registration.
template <class Screen>
std::function<bool(RoadFixture&)> onTop() {
    return [](RoadFixture& f) { return f.topScreenAs<Screen>() != nullptr; };
}

// Holds only on an exact match of the alert's message, so a different success text or "网络异常" makes
// the action count as not reached and walkBroken stops there.
std::function<bool(RoadFixture&)> says(std::string message) {
    return [message](RoadFixture& f) { return f.alertMessage() == message; };
}

// For actions whose outcome is not checked, such as pull and more; with it, walkBroken always goes
// on to the next action.
bool always(RoadFixture&) { return true; }

// A road of one list screen: open it, pull it down, load more.
Road listRoad(const std::string& name, std::function<std::shared_ptr<kit::ui::ViewController>()> make) {
    return {
        name,
        [](RoadFixture& f) {
            f.storeUser("o-me");
            f.showPushed(std::make_shared<kit::ui::ViewController>());
        },
        {
            {"open", [make](RoadFixture& f) {
                 // make is called on each perform, so the repeat perform in FailedButtons pushes a
                 // fresh list screen rather than the one already shown.
                 f.visibleScreen()->navigationController()->pushViewController(make(), false);
                 f.settle();
             }, always},
            {"pull", [](RoadFixture& f) { f.command("pull"); }, always},
            {"more", [](RoadFixture& f) { f.command("more"); }, always},
        },
        {{"open", 0}, {"pull", 1}, {"more", 2}},
    };
}

// Each action gives a name, what the person does, the check that it arrived, and, when present,
// whether a person started it and the buttons that must not stay switched off. Each break gives a
// name, the index of the first broken action, and optionally the routes kept good and whether it
// is a page load.
std::vector<Road> makeRoads() {
    std::vector<Road> roads;

    // --- accounts ---
    const auto showLogin = [](RoadFixture& f) {
        // A user is stored before the login screen shows, so the stored-copy check has a user
        // record that a failed login must not lose.
        f.storeUser("o-before");
        f.showRoot(std::make_shared<LoginViewController>());
    };
    roads.push_back({"phone_login",
                     showLogin,
                     {{"login", [](RoadFixture& f) {
                           typeIn(f, {{"phoneNumberTF", "13800138000"}, {"checkTF", "abc123"}});
                           f.tap("phoneLoginBtn");
                       }, onTop<MainViewController>(), true}},
                     {{"login", 0}}});
    roads.push_back({"number_login",
                     [showLogin](RoadFixture& f) {
                         showLogin(f);
                         // The second login road starts on the same screen and switches to the
                         // owner-number form before its only action.
                         f.tap("庄主编号登录");
                     },
                     {{"login", [](RoadFixture& f) {
                           typeIn(f, {{"accountnumTF", "10042"}, {"accountpasswordTF", "abc123"}});
                           f.tap("accountLoginBtn");
                       }, onTop<MainViewController>(), true}},
                     {{"login", 0}}});
    // Of its breaks, code breaks the phone check itself, while send_code also starts at the first
    // action but keeps kValidation good. Two breaks therefore share action 0 and break different
    // requests.
    roads.push_back({"registration",
                     [showLogin](RoadFixture& f) {
                         showLogin(f);
                         f.tap("注册");
                     },
                     {
                         {"code", [](RoadFixture& f) {
                              f.type("registerphoneTF", "13800138000");
                              f.tap("registercheckBtn");
                          }, says("发送成功"), true},
                         {"check", [](RoadFixture& f) {
                              f.type("registernumTF", "1234");
                              f.tap("registerLoginBtn");
                          }, onTop<UserInfoViewController>(), true},
                         {"register", [](RoadFixture& f) {
                              typeIn(f, {{"passworkTF", "abc123"}, {"againTF", "abc123"}});
                              f.command("touch");
                              f.tap("uploadBtn");
                          }, onTop<MainViewController>(), true},
                     },
                     {{"code", 0}, {"send_code", 0, {kValidation}}, {"check", 1}, {"register", 2}}});
    roads.push_back({"recovery",
                     [showLogin](RoadFixture& f) {
                         showLogin(f);
                         f.tap("forgetBtn");
                     },
                     {
                         {"code", [](RoadFixture& f) {
                              f.type("phoneTF", "13800138000");
                              f.tap("changeBtn");
                          }, says("发送成功"), true},
                         {"check", [](RoadFixture& f) {
                              f.type("changeTf", "1234");
                              f.tap("putinBtn");
                          }, onTop<ResetpasswordViewController>(), true},
                         {"reset", [](RoadFixture& f) {
                              typeIn(f, {{"passwordTF", "abc123"}, {"againTF", "abc123"}});
                              f.tap("putinBtn");
                          }, says("修改成功"), true},
                     },
                     {{"code", 0}, {"check", 1}, {"reset", 2}}});
    // Pushed rather than set as root, so the screen sits under a navigation controller as it does
    // in the app.
    roads.push_back({"password_change",
                     [](RoadFixture& f) {
                         f.storeUser("o-before");
                         f.showPushed(std::make_shared<ChangePasswordViewController>());
                     },
                     {{"change", [](RoadFixture& f) {
                           typeIn(f, {{"phoneTF", "13800138000"}, {"oldPassword", "old123"}, {"passwordTF", "new123"},
                                      {"againPassword", "new123"}});
                           f.tap("提交");
                       }, says("修改成功"), true}},
                     {{"change", 0}}});
    // The code action's check is always, so the walk goes on to verify whatever the sending did;
    // FailedButtons skips the missing-address case for verify, which goes to the SMS layer alone.
    roads.push_back({"sms_registration",
                     [](RoadFixture& f) {
                         f.storeUser("o-before");
                         f.showPushed(std::make_shared<RegisterViewController>());
                     },
                     {
                         {"code", [](RoadFixture& f) {
                              f.type("phoneNumberTF", "13800138000");
                              f.tap("checkBtn");
                          }, always, true},
                         {"verify", [](RoadFixture& f) {
                              f.type("checkTF", "1234");
                              f.tap("button");
                          }, onTop<UserInfoViewController>(), true},
                     },
                     {{"code", 0}, {"sms_code", 0, {kValidation}}, {"verify", 1}}});

    // --- the adoption road: tillage tab, goods detail, confirmation, payment page, plant-now ---
    roads.push_back(
        {"adoption",
         [](RoadFixture& f) { f.launchLoggedIn("oid-road"); },
         {
             {"mall", [](RoadFixture& f) { f.command("tab 0"); },
              [](RoadFixture& f) {
                  // The tillage tab counts as reached only once its goods have loaded, not as soon
                  // as the tab shows.
                  auto mall = f.visibleAs<TillageViewController>();
                  return mall && !mall->dataArray.empty();
              }},
             {"detail", [](RoadFixture& f) { f.command("row 0"); },
              [](RoadFixture& f) {
                  auto detail = f.visibleAs<TillageDetailViewController>();
                  // A detail that raised an alert does not count, even if the model and the order
                  // button are there.
                  return detail && detail->detailModel && !f.alert() && f.onScreen("oderBtn");
              }},
             {"confirmation", [](RoadFixture& f) { f.tap("oderBtn"); },
              [](RoadFixture& f) {
                  auto confirmation = f.visibleAs<TillageOrderViewController>();
                  return confirmation && !confirmation->coinArr.empty() && f.onScreen("payBtn");
              }},
             {"create", [](RoadFixture& f) { f.tap("payBtn"); },
              [](RoadFixture& f) {
                  auto payment = f.visibleAs<TillageSubmitOrderViewController>();
                  // At this action the order_to_pay break keeps kCreate good, so the order is
                  // created and only the payment page's own load breaks; as a page load, its
                  // failure is exempt from the single-alert rule.
                  return payment && !payment->model.ordersn.empty() && f.onScreen("微信支付");
              },
              true, {"payBtn"}},
             {"wechat", [](RoadFixture& f) { f.tap("微信支付"); }, shows<AlipayOrderViewController>(), true,
              {"微信支付"}},
             {"back_to_payment", [](RoadFixture& f) { f.command("back"); },
              showsWith<TillageSubmitOrderViewController>("云果支付")},
             {"pay", [](RoadFixture& f) {
                  f.tap("云果支付");
                  // The tap's question is answered with 确定 inside the action, so the reached check
                  // sees the payment's own result message.
                  f.answerAlert("确定");
              }, says("支付成功"), true, {"云果支付"}},
             {"plant", [](RoadFixture& f) { f.tap("plantBtn"); }, shows<MyFruitTreeDetailViewController>(), true,
              {"plantBtn"}},
         },
         {{"mall", 0},
          {"detail", 1},
          {"confirmation", 2},
          {"create", 3},
          {"order_to_pay", 3, {kCreate}, true},
          {"wechat", 4},
          {"pay", 6},
          {"plant", 7}}});

    // --- the fruit payment page, pushed over a stand-in for the fruit order confirmation ---
    roads.push_back(
        {"fruit_payment",
         [](RoadFixture& f) {
             f.storeUser("oid-road");
             auto confirmation = std::make_shared<kit::ui::ViewController>();
             confirmation->title = "确认订单";
             f.showPushed(confirmation);
         },
         {
             {"open", [](RoadFixture& f) {
                  auto payment = std::make_shared<FruitSubmitOrderViewController>();
                  payment->orderid = "602";
                  payment->openid = "oid-road";
                  payment->deduct2 = "1";
                  // This push is animated, unlike the list roads' pushes; settle runs after it
                  // before the check reads the page.
                  f.visibleScreen()->navigationController()->pushViewController(payment, true);
                  f.settle();
              },
              [](RoadFixture& f) {
                  auto payment = f.visibleAs<FruitSubmitOrderViewController>();
                  return payment && !payment->model.ordersn.empty() && f.onScreen("微信支付");
              }},
             {"wechat", [](RoadFixture& f) { f.tap("微信支付"); }, shows<AlipayOrderViewController>(), true,
              {"微信支付"}},
             {"back_to_payment", [](RoadFixture& f) { f.command("back"); },
              showsWith<FruitSubmitOrderViewController>("云果支付")},
             {"pay", [](RoadFixture& f) {
                  f.tap("云果支付");
                  f.answerAlert("确定");
              }, says("支付成功"), true, {"云果支付"}},
             {"paid", [](RoadFixture&) {}, shows<FruitPayViewController>()},
         },
         {{"order_to_pay", 0, {}, true}, {"wechat", 1}, {"pay", 3}}});

    // --- the payment-success page: the order's detail, a refund filed from it ---
    roads.push_back(
        {"payment_success",
         [](RoadFixture& f) {
             // The start fills the payment-success page directly with order 502 and a delivery
             // address, the same order kPay and kOrderDetail answer for.
             f.storeUser("oid-road");
             auto page = std::make_shared<FruitPayViewController>();
             page->realname = "张三";
             page->mobile = "13800138000";
             page->address = "北京路1号";
             page->price = "60.00";
             page->openid = "oid-road";
             page->orderid = "502";
             f.showPushed(page);
         },
         {
             {"order", [](RoadFixture& f) { f.tap("orderBtn"); },
              [](RoadFixture& f) {
                  auto detail = f.visibleAs<MyOrderDetailViewController>();
                  return detail && kit::intValue(detail->model.canrefund) == 1;  // the refund button works
              },
              true, {"orderBtn"}},
             {"refund_state", [](RoadFixture& f) { f.tap("confirmBtn@2.0"); }, showsWith<RefundViewController>("confirmBtn"),
              true, {"confirmBtn@2.0"}},
             {"file", [](RoadFixture& f) {
                  f.tap("refundLabel");
                  // Picks a refund reason before 完成 and the confirm tap, so the filing request
                  // carries refunddata[reason] and gets the acknowledgement answer.
                  f.command("pick myPV 0 2");
                  f.tap("完成");
                  f.tap("confirmBtn");
              }, says("申请退款成功"), true, {"confirmBtn"}},
         },
         {{"order", 0}, {"refund_state", 1}, {"file", 2}}});

    // --- my orders: the list, a detail, logistics, a refund, a comment, a deletion, a receipt ---
    const auto showOrders = [](RoadFixture& f) {
        // showOrders and openOrders serve both order roads, which differ only in the actions taken
        // after the list opens.
        f.storeUser("o-me");
        f.showPushed(std::make_shared<kit::ui::ViewController>());
    };
    const auto openOrders = [](RoadFixture& f) {
        f.visibleScreen()->navigationController()->pushViewController(std::make_shared<MyOrderViewController>(), false);
        f.settle();
    };
    roads.push_back(
        {"my_orders",
         showOrders,
         {
             {"open", openOrders, showsWith<MyOrderViewController>("checkemsBtn@0")},
             {"pull", [](RoadFixture& f) { f.command("pull"); }, always},
             {"more", [](RoadFixture& f) { f.command("more"); }, showsWith<MyOrderViewController>("checkemsBtn@0")},
             {"detail", [](RoadFixture& f) { f.command("row 0"); }, shows<MyOrderDetailViewController>(), true},
             {"back_from_detail", [](RoadFixture& f) { f.command("back"); },
              showsWith<MyOrderViewController>("checkemsBtn@0")},
             {"logistics", [](RoadFixture& f) { f.tap("checkemsBtn@0"); }, shows<LogisticsViewController>(), true,
              {"checkemsBtn@0"}},
             {"back_from_logistics", [](RoadFixture& f) { f.command("back"); },
              showsWith<MyOrderViewController>("iscommentBtn@1")},
             {"refund_state", [](RoadFixture& f) { f.tap("iscommentBtn@1"); }, showsWith<RefundViewController>("confirmBtn"),
              true, {"iscommentBtn@1"}},
             {"file", [](RoadFixture& f) { f.tap("confirmBtn"); }, says("申请退款成功"), true, {"confirmBtn"}},
             {"comment", [](RoadFixture& f) {
                  // The tap happens only when the button exists, so a list that a broken answer
                  // left short of that row is passed over rather than tapped blindly.
                  if (f.onScreen("refundBtn@1")) f.tap("refundBtn@1");
              }, showsWith<MyOrderViewController>("checkemsBtn@1"), true, {"refundBtn@1"}},
             {"delete", [](RoadFixture& f) { f.tap("checkemsBtn@1"); }, says("删除成功"), true, {"checkemsBtn@1"}},
             {"receipt", [](RoadFixture& f) {
                  // Like the comment action, the receipt does nothing when row 0's button is
                  // missing, and its check then holds only if the list screen is already gone.
                  if (!f.onScreen("iscommentBtn@0")) return;
                  f.tap("iscommentBtn@0");
                  f.answerAlert("确定");
              }, [](RoadFixture& f) { return !f.visibleAs<MyOrderViewController>(); }, true, {"iscommentBtn@0"}},
         },
         {{"open", 0},
          {"pull", 1},
          {"more", 2},
          {"detail", 3},
          {"back_from_detail", 4},
          {"logistics", 5},
          {"refund_state", 7},
          {"file", 8},
          {"comment", 9},
          {"delete", 10},
          {"receipt", 11}}});
    // This road works on row 2, the order whose refundid is "5", which is the row whose button
    // opens the refund change page.
    roads.push_back(
        {"refund_change",
         showOrders,
         {
             {"open", openOrders, showsWith<MyOrderViewController>("iscommentBtn@2")},
             {"change_page", [](RoadFixture& f) { f.tap("iscommentBtn@2"); },
              showsWith<ChangeRefundViewController>("撤销退款申请"), true, {"iscommentBtn@2"}},
             {"withdraw", [](RoadFixture& f) { f.tap("撤销退款申请"); }, says("取消成功"), true, {"撤销退款申请"}},
         },
         {{"open", 0}, {"change_page", 1}, {"withdraw", 2}}});

    // --- the cart tab: select, change a quantity, delete a line, order the rest ---
    const auto confirmationReady = [](RoadFixture& f) {
        // Shared by three of the cart road's and fruit_order's checks: the confirmation counts as
        // ready once its order has loaded and its pay button is shown.
        auto confirmation = f.visibleAs<FruitOrderViewController>();
        return confirmation && confirmation->order && f.onScreen("payBtn");
    };
    roads.push_back(
        {"cart",
         [](RoadFixture& f) { f.launchLoggedIn("oid-road"); },
         {
             {"cart", [](RoadFixture& f) { f.command("tab 3"); },
              [](RoadFixture& f) {
                  // kCartList answers two lines, so the cart is reached only when both have
                  // arrived.
                  auto cart = f.visibleAs<ShopCartViewController>();
                  return cart && cart->infoArr.size() >= 2;
              }},
             {"select", [](RoadFixture& f) {
                  // Both lines are selected before the quantity change, so both are in the order
                  // until the second is deleted.
                  f.command("row 0");
                  f.command("row 1");
              }, showsWith<ShopCartViewController>("addBtn@0")},
             {"quantity", [](RoadFixture& f) { f.tap("addBtn@0"); },
              [](RoadFixture& f) {
                  // The quantity change must leave both lines listed; its waiting buttons are row
                  // 0's add and delete buttons.
                  auto cart = f.visibleAs<ShopCartViewController>();
                  return cart && cart->infoArr.size() >= 2;
              },
              true, {"addBtn@0", "deleteBtn@0"}},
             {"delete", [](RoadFixture& f) { f.command("swipe-delete 1"); },
              [](RoadFixture& f) {
                  // After row 1's swipe deletion, the check needs at least one selected line left
                  // to order.
                  auto cart = f.visibleAs<ShopCartViewController>();
                  return cart && !cart->orderArr.empty();
              },
              true, {"addBtn@1", "deleteBtn@1"}},
             {"confirmation", [](RoadFixture& f) { f.tap("去结算"); }, confirmationReady},
             {"create", [](RoadFixture& f) { f.tap("payBtn"); }, shows<FruitSubmitOrderViewController>(), true, {"payBtn"}},
         },
         {{"cart", 0}, {"quantity", 2}, {"delete", 3}, {"confirmation", 4}, {"create", 5}}});

    // --- the fruit order confirmation from a goods detail: coins, addresses, delivery, order ---
    roads.push_back(
        {"fruit_order",
         [](RoadFixture& f) { f.storeUser("oid-road"); },
         {
             {"open", [](RoadFixture& f) {
                  // The confirmation is built straight from one goods model with count 2, so no
                  // goods detail is opened first.
                  auto confirmation = std::make_shared<FruitOrderViewController>();
                  confirmation->openid = "oid-road";
                  FruitCommodityDetailModel goods;
                  goods.cid = "101";
                  goods.title = "苹果";
                  goods.costprice = "50.00";
                  goods.thumbImages = {"a.jpg"};
                  confirmation->modelArr = {goods};
                  confirmation->count = 2;
                  f.showPushed(confirmation);
              }, [](RoadFixture& f) {
                  auto confirmation = f.visibleAs<FruitOrderViewController>();
                  // Ready only when the coin switch of row 1 in section 3 is on screen, which the
                  // coins action turns on next.
                  return confirmation && confirmation->order && f.onScreen("deductionSwitch@3.1");
              }},
             {"coins", [](RoadFixture& f) {
                  f.command("switch deductionSwitch@3.0 on");
                  f.command("switch deductionSwitch@3.1 on");
              }, showsWith<FruitOrderViewController>("nameLabel@0.0")},
             {"address_list", [](RoadFixture& f) { f.command("row 0"); }, shows<UserAddressListViewController>()},
             {"back", [](RoadFixture& f) { f.command("back"); }, confirmationReady},
             {"chooser", [](RoadFixture& f) { f.command("row 1"); },
              showsWith<DispatchpriceViewController>("nameLabel@1")},
             {"fee", [](RoadFixture& f) { f.command("row 1"); }, confirmationReady, true},
             {"create", [](RoadFixture& f) { f.tap("payBtn"); }, shows<FruitSubmitOrderViewController>(), true, {"payBtn"}},
         },
         {{"open", 0}, {"back", 3}, {"fee", 5}, {"create", 6}}});

    // --- the fruit mall: tab, goods detail, stepper, cart, confirmation ---
    roads.push_back(
        {"fruit_mall",
         [](RoadFixture& f) { f.launchLoggedIn("oid-road"); },
         {
             {"mall", [](RoadFixture& f) { f.command("tab 1"); },
              [](RoadFixture& f) {
                  // The fruit tab, like the tillage tab, counts only once dataArray holds goods
                  // from the mall page.
                  auto mall = f.visibleAs<FruitMallViewController>();
                  return mall && !mall->dataArray.empty();
              }},
             {"detail", [](RoadFixture& f) { f.command("row 0"); },
              [](RoadFixture& f) {
                  auto detail = f.visibleAs<FruitDetailViewController>();
                  // A detail with an alert showing does not count, so a broken detail answer stops
                  // the walk here.
                  return detail && detail->detailModel && !f.alert() && f.onScreen("addshopCartBtn");
              }},
             {"tenfold", [](RoadFixture& f) { f.tap("tenBtn"); }, showsWith<FruitDetailViewController>("addshopCartBtn")},
             {"add_to_cart", [](RoadFixture& f) { f.tap("addshopCartBtn"); }, says("添加成功"), true, {"addshopCartBtn"}},
             {"buy", [](RoadFixture& f) { f.tap("oderBtn"); }, shows<FruitOrderViewController>()},
         },
         {{"mall", 0}, {"detail", 1}, {"add_to_cart", 3}}});

    // --- the health mall, opened by its link: detail, cart, order page, back to the mall ---
    roads.push_back(
        {"health_mall",
         [](RoadFixture& f) { f.launchLoggedIn("oid-road"); },
         {
             {"open", [](RoadFixture& f) { f.command("open mivo://healthmall"); },
              [](RoadFixture& f) {
                  // The mall is opened through its link rather than a tab; it has breaks only on
                  // open and detail.
                  auto mall = f.visibleAs<HealthMallViewController>();
                  return mall && !mall->dataArray.empty();
              }},
             {"detail", [](RoadFixture& f) { f.command("row 0"); },
              [](RoadFixture& f) {
                  auto detail = f.visibleAs<HealthDetailViewController>();
                  return detail && detail->detailModel && f.onScreen("addshopCartBtn");
              }},
             {"add_to_cart", [](RoadFixture& f) { f.tap("addshopCartBtn"); }, says("添加成功")},
             {"buy", [](RoadFixture& f) { f.tap("oderBtn"); }, shows<HealthOrderViewController>()},
             {"back_to_mall", [](RoadFixture& f) {
                  f.command("back");
                  f.tap("返回商城");
              }, shows<HealthMallViewController>()},
         },
         {{"open", 0}, {"detail", 1}}});

    // --- the tree page and its care, from my trees; a friend's tree and its theft ---
    roads.push_back(
        {"tree_care",
         [](RoadFixture& f) {
             // The list gets the same openid as the stored user; the list's kList requests come
             // from this screen.
             f.storeUser("o-me");
             auto list = std::make_shared<MyFruitTreeViewController>();
             list->openid = "o-me";
             f.showPushed(list);
         },
         {
             {"tree", [](RoadFixture& f) { f.tap("conserveBTN@0"); }, showsWith<MyFruitTreeDetailViewController>("工具"),
              true},
             {"tools", [](RoadFixture& f) { f.tap("工具"); }, showsWith<MyFruitTreeDetailViewController>("waterBtn")},
             {"water", [](RoadFixture& f) { f.tap("waterBtn"); }, shows<MyFruitTreeDetailViewController>(), true},
             {"fertilise", [](RoadFixture& f) { f.tap("fertilizationBtn"); }, shows<MyFruitTreeDetailViewController>(),
              true},
             {"kill_pests", [](RoadFixture& f) { f.tap("wormBtn"); },
              showsWith<MyFruitTreeDetailViewController>("foodimageIV"), true},
             {"dog_food", [](RoadFixture& f) { f.tap("foodimageIV"); }, showsWith<MyFruitTreeDetailViewController>("pickBtn"),
              true},
             {"harvest", [](RoadFixture& f) { f.tap("pickBtn"); }, says("采摘成功"), true},
         },
         {{"tree", 0}, {"water", 2}, {"fertilise", 3}, {"kill_pests", 4}, {"dog_food", 5}, {"harvest", 6}}});
    // The friend's list opens a tree through pickBtn@0, and its page is the kSeed answer with par
    // "tou".
    roads.push_back({"theft",
                     [](RoadFixture& f) {
                         f.storeUser("o-me");
                         auto list = std::make_shared<FrientFruitTreeViewController>();
                         list->openid = "o-me";
                         f.showPushed(list);
                     },
                     {
                         {"tree", [](RoadFixture& f) { f.tap("pickBtn@0"); },
                          showsWith<MyFruitTreeDetailViewController>("偷取"), true},
                         {"steal", [](RoadFixture& f) { f.tap("偷取"); }, says("偷窃成功,偷到3个果实"), true},
                     },
                     {{"tree", 0}, {"steal", 1}}});

    // A road of one action: the deletion counts as done when the second row's button is gone from
    // the list.
    roads.push_back({"tree_deletion",
                     [](RoadFixture& f) {
                         f.storeUser("o-me");
                         Json page = listPage("gs", "1");
                         for (auto& row : page["result"]["list"]) row["iskw"] = "1";  // withered: deleted, not opened
                         // For this road every kList request gets the same withered page, whatever
                         // its status and page fields.
                         f.service.on(kList).reply(page);
                         auto list = std::make_shared<MyFruitTreeViewController>();
                         list->openid = "o-me";
                         f.showPushed(list);
                     },
                     {{"delete", [](RoadFixture& f) { f.tap("conserveBTN@0"); },
                       [](RoadFixture& f) { return !f.onScreen("conserveBTN@1"); }, true}},
                     {{"delete", 0}}});

    // --- delivery addresses: the list, a default, the edit form, the new form with the area
    // picker (the shipped data file: 河北省, 唐山市, 路南区), a swipe deletion ---
    roads.push_back(
        {"addresses",
         [](RoadFixture& f) {
             f.storeUser("o-me");
             f.showPushed(std::make_shared<kit::ui::ViewController>());
         },
         {
             {"list", [](RoadFixture& f) {
                  f.visibleScreen()->navigationController()->pushViewController(
                      std::make_shared<UserAddressListViewController>(), false);
                  f.settle();
              }, showsWith<UserAddressListViewController>("defaultaddressBtn@1")},
             {"default", [](RoadFixture& f) { f.tap("defaultaddressBtn@1"); }, says("设置默认地址成功"), true,
              {"defaultaddressBtn@1"}},
             {"edit", [](RoadFixture& f) { f.tap("editBtn@0"); }, showsWith<EditAddressViewController>("yesBtn")},
             {"save_edit", [](RoadFixture& f) { f.tap("yesBtn"); }, says("地址保存成功"), true, {"yesBtn"}},
             {"new", [](RoadFixture& f) { f.tap("新增地址"); },
              showsWith<ChooseLocationViewController>("chooseAddressBtn")},
             {"choose", [](RoadFixture& f) {
                  f.tap("chooseAddressBtn");
                  // The three picker rows are chosen from the area picker before the wait, so
                  // addressLabel is filled before save_new types the rest.
                  for (const char* row : {"row 2", "row 1", "row 0"}) f.command(row);
                  f.command("wait 1");
              }, showsWith<ChooseLocationViewController>("addressLabel")},
             {"save_new", [](RoadFixture& f) {
                  typeIn(f, {{"nameTF", "庄主"}, {"phoneTF", "13800138000"}, {"detailAddressTF", "人民路 3"}});
                  f.tap("yesBtn");
              }, says("地址保存成功"), true, {"yesBtn"}},
             // Back on the list, read again: a broken list may leave no row to delete.
             {"delete", [](RoadFixture& f) {
                  if (f.onScreen("defaultaddressBtn@0")) f.command("swipe-delete 0");
              }, says("删除成功"), true},
         },
         {{"list", 0}, {"default", 1}, {"save_edit", 3}, {"save_new", 6}, {"delete", 7}}});

    // --- the four orchard lists ---
    roads.push_back(listRoad("my_trees", [] {
        auto list = std::make_shared<MyFruitTreeViewController>();
        list->openid = "o-me";
        return list;
    }));
    roads.push_back(listRoad("my_fruit", [] {
        auto list = std::make_shared<MyFruitFoodViewController>();
        list->openid = "o-me";
        return list;
    }));
    roads.push_back(listRoad("friends_trees", [] {
        auto list = std::make_shared<FrientFruitTreeViewController>();
        list->openid = "o-me";
        return list;
    }));
    roads.push_back(listRoad("adoption_orders", [] { return std::make_shared<UsertillageOrderViewController>(); }));

    // --- the owner's centre: the header's load, the share code, the avatar; profile; team ---
    roads.push_back({"owners_centre",
                     [](RoadFixture& f) { f.launchLoggedIn("o-me"); },
                     {
                         {"pull", [](RoadFixture& f) { f.command("pull"); }, shows<UserViewController>()},
                         {"share_code", [](RoadFixture& f) { f.command("row 11"); }, shows<ShareCodeViewController>(),
                          true},
                         {"back", [](RoadFixture& f) { f.command("back"); }, shows<UserViewController>()},
                         {"avatar", [](RoadFixture& f) {
                              f.command("scroll myTV 0 0");  // the header, above the rows
                              f.tap("userImage");
                              // The avatar is chosen from a file written by pictureFile, so the
                              // upload always has a real image to send to kAvatar.
                              f.command("choose " + f.pictureFile().string());
                          }, shows<UserViewController>(), true},
                     },
                     {{"pull", 0}, {"share_code", 1}, {"avatar", 3}}});
    roads.push_back({"profile",
                     [](RoadFixture& f) {
                         f.storeUser("o-me");
                         f.showPushed(std::make_shared<kit::ui::ViewController>());
                     },
                     {
                         {"open", [](RoadFixture& f) {
                              f.visibleScreen()->navigationController()->pushViewController(
                                  std::make_shared<MyDateViewController>(), false);
                              f.settle();
                          },
                          // The save needs what the page's own load fills in.
                          [](RoadFixture& f) {
                              auto page = f.visibleAs<MyDateViewController>();
                              // The save needs both fields filled from kProfile's answer, so this
                              // check waits for the nickname and the alipay name that answer
                              // carries.
                              return page && page->nikeTF->text == "老王" && page->alipaynameTF->text == "王大";
                          }},
                         {"save", [](RoadFixture& f) { f.tap("confirmBtn"); }, says("修改成功"), true, {"confirmBtn"}},
                     },
                     {{"open", 0}, {"save", 1}}});
    roads.push_back({"team",
                     [](RoadFixture& f) {
                         f.storeUser("o-me");
                         f.showPushed(std::make_shared<kit::ui::ViewController>());
                     },
                     {
                         {"open", [](RoadFixture& f) {
                              // The team page gets the stored user's openid before the push; its
                              // open check waits for the 三级 control that third_level taps.
                              auto team = std::make_shared<MyFarmerViewController>();
                              team->openid = "o-me";
                              f.visibleScreen()->navigationController()->pushViewController(team, false);
                              f.settle();
                          }, showsWith<MyFarmerViewController>("三级")},
                         {"pull", [](RoadFixture& f) { f.command("pull"); }, always},
                         {"more", [](RoadFixture& f) { f.command("more"); }, always},
                         {"third_level", [](RoadFixture& f) { f.tap("三级"); }, always},
                     },
                     {{"open", 0}, {"pull", 1}, {"more", 2}, {"third_level", 3}}});
    // --- the wallet ---
    const auto showStandIn = [](RoadFixture& f) {
        f.storeUser("o-me");
        f.showPushed(std::make_shared<kit::ui::ViewController>());
    };
    // Returns an action that calls make on every perform, so a repeated action builds and pushes a
    // new page each time.
    const auto push = [](std::function<std::shared_ptr<kit::ui::ViewController>()> make) {
        return [make](RoadFixture& f) {
            f.visibleScreen()->navigationController()->pushViewController(make(), false);
            f.settle();
        };
    };
    roads.push_back(
        {"cloud_fruit_withdrawal",
         showStandIn,
         {
             {"open", push([] { return std::make_shared<CloudFruitViewController>(); }),
              [](RoadFixture& f) {
                  auto page = f.visibleAs<CloudFruitViewController>();
                  // The page counts as loaded only when moneymax holds a scalar from the
                  // kWalletLoad answer and the confirm button is shown.
                  return page && kit::isScalar(page->moneymax) && f.onScreen("confirmBtn");
              }},
             {"bank", [](RoadFixture& f) {
                  f.tap("bankBtn");
                  typeIn(f, {{"withdrawTF", "100"}, {"passwordTF", "pw123456"}, {"banknameTF", "工商银行"},
                             {"bankaccountnameTF", "王小明"}, {"bankcartnumTF", "6222020200112233445"},
                             {"bankaddressTF", "杭州支行"}});
                  f.tap("bankconfirmBtn");
              }, showsWith<CloudFruitViewController>("alipayBtn"), true, {"bankconfirmBtn"}},
             {"alipay", [](RoadFixture& f) {
                  f.tap("alipayBtn");
                  typeIn(f, {{"alipayaccountTF", "alice@pay"}, {"alipaynameTF", "王小明"}});
                  f.tap("confirmBtn");
              }, says("提现成功，稍后请到个人账户查询"), true, {"confirmBtn"}},
         },
         {{"open", 0}, {"bank", 1}, {"alipay", 2}}});
    // The transfer page is pushed in the start, so tab is not a break. The transfer break keeps
    // kTransferCheck good, so the check passes and only the submit breaks.
    roads.push_back(
        {"cloud_fruit_transfer",
         [](RoadFixture& f) {
             f.storeUser("o-me");
             f.showPushed(std::make_shared<CloudFruitViewController>());
         },
         {
             {"tab", [](RoadFixture& f) { f.tap("云果转账"); }, showsWith<CloudFruitViewController>("confrimBtn")},
             // The check; "取消" of its question sends nothing more.
             {"check", [](RoadFixture& f) {
                  typeIn(f, {{"transferNumberTF", "25"}, {"transferIdTF", "10086"}, {"passwordTF", "pw123456"}});
                  f.tap("confrimBtn");
                  if (f.alertMessage().starts_with("是否给")) f.answerAlert("取消");
              }, showsWith<CloudFruitViewController>("confrimBtn"), true, {"confrimBtn"}},
             {"transfer", [](RoadFixture& f) {
                  f.tap("confrimBtn");
                  // The question is answered only if it shows, so a submit that failed before
                  // asking goes straight to the check for 转让成功.
                  if (f.alertMessage().starts_with("是否给")) f.answerAlert("确定");
              }, says("转让成功"), true, {"confrimBtn"}},
         },
         {{"check", 1}, {"transfer", 2, {kTransferCheck}}}});
    roads.push_back({"equity",
                     showStandIn,
                     {
                         {"open", push([] {
                              auto page = std::make_shared<SubscribeViewController>();
                              page->openid = "o-me";
                              return page;
                          }),
                          [](RoadFixture& f) {
                              auto page = f.visibleAs<SubscribeViewController>();
                              // Loaded means the page's model exists and no alert is up, so an
                              // equity load that failed with an alert stops the walk.
                              return page && page->model && !f.alert();
                          }},
                         {"subscribe", [](RoadFixture& f) {
                              f.type("numTF", "3");
                              f.tap("clickBTn");
                          }, says("认购成功"), true, {"clickBTn"}},
                     },
                     {{"open", 0}, {"subscribe", 1}}});
    roads.push_back({"points",
                     showStandIn,
                     {
                         {"open", push([] {
                              auto page = std::make_shared<IntegralViewController>();
                              page->openid = "o-me";
                              return page;
                          }),
                          showsWith<IntegralViewController>("confirmBtn")},
                         {"cash_back", [](RoadFixture& f) {
                              // Four fields are typed before the confirm tap, so the request
                              // carries an account, a phone, an amount and a password.
                              typeIn(f, {{"accountTF", "6222020200112233445"}, {"mobileTF", "13800138000"},
                                         {"withdrawalmoneyTF", "50"}, {"passwordTF", "pw123456"}});
                              f.tap("confirmBtn");
                          }, says("提现成功，请稍后到账户上查询"), true, {"confirmBtn"}},
                     },
                     {{"open", 0}, {"cash_back", 1}}});
    // The three record lists are list roads over the same recordPage answer, each list page
    // getting the stored user's openid.
    roads.push_back(listRoad("withdrawal_records", [] {
        auto list = std::make_shared<WithdrawrecordViewController>();
        list->openid = "o-me";
        return list;
    }));
    roads.push_back(listRoad("commission", [] {
        auto list = std::make_shared<MyCommissionViewController>();
        list->openid = "o-me";
        return list;
    }));
    roads.push_back(listRoad("share_bonus", [] {
        auto list = std::make_shared<SharebonusViewController>();
        list->openid = "o-me";
        return list;
    }));
    // Built once by allRoads; the order of this vector is the order of the test cases.
    return roads;
}

// Every screen of the window: the root, what containers hold, what is presented.
void collectScreens(const std::shared_ptr<kit::ui::ViewController>& screen,
                    std::vector<std::shared_ptr<kit::ui::ViewController>>& found) {
    // Null screens and ones already found are skipped, so a screen reachable twice is listed once
    // and a cycle between containers cannot recurse forever.
    if (!screen || std::find(found.begin(), found.end(), screen) != found.end()) return;
    found.push_back(screen);
    // A parent is listed before what its navigation or tab controller holds and before what it
    // presents; waitingLeft walks the list backwards so that children come first.
    if (auto nav = std::dynamic_pointer_cast<kit::ui::NavigationController>(screen))
        for (const auto& child : nav->viewControllers()) collectScreens(child, found);
    if (auto tabs = std::dynamic_pointer_cast<kit::ui::TabBarController>(screen))
        for (const auto& child : tabs->viewControllers()) collectScreens(child, found);
    // The presented screen is followed last, so the screens it presents in turn also join the
    // list.
    collectScreens(screen->presentedViewController(), found);
}

// The signs of waiting in `view` and its subviews not seen before.
void collectWaiting(const kit::ui::View& view, const std::string& where, std::set<const kit::ui::View*>& seen,
                    std::vector<std::string>& found) {
    // insert reports false for a view already visited, so each view is searched once, under the
    // first screen that reaches it.
    if (!seen.insert(&view).second) return;
    // Only a showing overlay counts, and its text goes into the report to tell overlays apart.
    if (auto overlay = dynamic_cast<const kit::ui::ProgressOverlay*>(&view); overlay && overlay->isShowing())
        found.push_back(where + ": a progress overlay \"" + overlay->text + "\"");
    // A scroll view with a refresh header or footer that is still refreshing counts as waiting,
    // named by its outlet.
    if (auto list = dynamic_cast<const kit::ui::ScrollView*>(&view)) {
        if (list->refreshHeader() && list->refreshHeader()->isRefreshing())
            found.push_back(where + ": a refresh header of " + list->outletName);
        if (list->refreshFooter() && list->refreshFooter()->isRefreshing())
            found.push_back(where + ": a refresh footer of " + list->outletName);
    }
    // Subviews are searched with the same screen name and seen set, so nested views are reported
    // under their screen.
    for (const auto& child : view.subviews()) collectWaiting(*child, where, seen, found);
}

}  // namespace

// The screens are registered first, then the SMS settings and registration, then a stubbed image
// loader, the good answers and the three seeded copies, so every road starts from the same state.
RoadFixture::RoadFixture() {
    AppDelegate::registerScreens();
    setSetting("SmsServiceAddress", service.baseAddress());
    setSetting("SmsAppKey", kSmsKey);
    setSetting("SmsAppSecret", kSmsSecret);
    SmsCodeClient::registerApp(kSmsKey, kSmsSecret);
    kit::ui::ImageLoader::shared().clearCache();
    // Each image fetch reports success through a post to the main run loop rather than during the
    // call, so images finish when the test settles.
    kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
        kit::RunLoop::main().post([done] { done(true); });
    });
    answerWell(service);
    // The seeded tillage, fruit and owner copies give storedCopies rows that a broken answer must
    // not erase.
    seedTillageCopy();
    seedFruitCopy();
    seedOwnersCopy();
}

RoadFixture::~RoadFixture() {
    // Dropping the answer shaper first means no broken shape from this test reaches the next one's
    // requests.
    service.shapeAnswers({});
    SmsCodeClient::registerApp("", "");
    // The empty fetch and the cleared cache undo what the constructor set up for the image loader.
    kit::ui::ImageLoader::shared().setFetch({});
    kit::ui::ImageLoader::shared().clearCache();
}

// Only the openid is set before the record is stored; that is the member storedCopies checks.
void RoadFixture::storeUser(const std::string& openid) {
    UserModel user;
    user.openid = openid;
    user.store();
}

// The flag and the user are written, synchronised and read back before the launch, so the app
// starts logged in as openid.
void RoadFixture::launchLoggedIn(const std::string& openid) {
    auto& defaults = kit::UserDefaults::standard();
    defaults.setBool("firstLaunch", true);
    storeUser(openid);
    defaults.synchronize();
    defaults.reload();
    // Reachability monitoring is stopped and its handler cleared before the launch, so no status
    // change reaches the app during a road.
    kit::net::Reachability::shared().stopMonitoring();
    kit::net::Reachability::shared().setStatusHandler(nullptr);
    kit::ui::Application::shared().launch(std::make_shared<AppDelegate>());
    settle();
}

// The screen is refreshed before the search, so the handle is looked up in what is shown now
// rather than in an older capture.
bool RoadFixture::onScreen(std::string_view handle) {
    driver.screen().refresh();
    return driver.screen().find(handle) != nullptr;
}

// The pushed screen sits over a plain root titled 根, so a back from it lands on that root rather
// than leaving an empty stack.
void RoadFixture::showPushed(std::shared_ptr<kit::ui::ViewController> screen) {
    auto root = std::make_shared<kit::ui::ViewController>();
    root->title = "根";
    auto nav = std::make_shared<kit::ui::NavigationController>(root);
    showRoot(nav);
    nav->pushViewController(std::move(screen), false);
    settle();
}

// Two banners, one title image and three goods with goodid 200 to 202; each table is opened before
// its rows are inserted.
void RoadFixture::seedTillageCopy() {
    FMDBsqlite::openWithTillageMallWithTillageMallScorllImages();
    FMDBsqlite::insertWithTillageMallScrollCID("0", "http://copy/b0.png");
    FMDBsqlite::insertWithTillageMallScrollCID("1", "http://copy/b1.png");
    FMDBsqlite::openWithTillageMallWithTillageMallList();
    FMDBsqlite::insertWithTillageMallListimage("http://copy/t.png");
    FMDBsqlite::openWithTillageMallWithTillageMallCommodity();
    for (int i = 0; i < 3; ++i) {
        CommodityModel goods;
        goods.cid = i;
        goods.goodid = 200 + i;
        goods.name = "copy" + std::to_string(i);
        goods.pricenow = "9.00";
        FMDBsqlite::insertWithTillageMallCommodity(goods);
    }
}

// One banner and three goods with goodid 400 to 402, counted as fruitBanners and fruitGoods by
// storedCopies.
void RoadFixture::seedFruitCopy() {
    FMDBsqlite::openWithFruitMallScorllImages();
    FMDBsqlite::insertWithFruitMallScrollCID("0", "http://copy/f0.png");
    FMDBsqlite::openWithFruiteMallWithFruitMallCommodity();
    for (int i = 0; i < 3; ++i) {
        CommodityModel goods;
        goods.cid = i;
        goods.goodid = 400 + i;
        goods.name = "fruit" + std::to_string(i);
        goods.pricenow = "5.00";
        FMDBsqlite::insertWithFruitMallCommodity(goods);
    }
}

// One owner row, counted as owners by storedCopies.
void RoadFixture::seedOwnersCopy() {
    UserInfoModel owner;
    owner.nickname = "copy";
    owner.allmoney = 3;
    FMDBsqlite::openWithTableUserinfo();
    FMDBsqlite::insertwithUserinfoModel(owner);
}

std::filesystem::path RoadFixture::pictureFile() {
    const auto file = home / "avatar.png";
    if (!std::filesystem::exists(file)) {
        // A 4 by 4 image with 4 bytes per pixel is 64 bytes, all set to the same value; it is
        // written only when the file is not already there.
        const auto bytes = *kit::image::encodePNG({4, 4, kit::Bytes(4 * 4 * 4, 90)});
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return file;
}

// Counts what each store holds right now: a user record only when it has a non-empty openid, and
// one row count per table from the select callbacks.
StoredCopies RoadFixture::storedCopies() {
    StoredCopies copies;
    const auto user = UserModel::read();
    copies.user = user && !user->openid.empty();
    FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback(
        [&](const std::vector<std::string>& rows) { copies.banners = rows.size(); });
    FMDBsqlite::selectWithTillageMallListimageMySQLCallback(
        [&](const std::vector<std::string>& rows) { copies.titles = rows.size(); });
    FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(
        [&](const std::vector<CommodityModel>& rows) { copies.goods = rows.size(); });
    FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback(
        [&](const std::vector<std::string>& rows) { copies.fruitBanners = rows.size(); });
    FMDBsqlite::selectWithFruitMallCommodityMySQLCallback(
        [&](const std::vector<CommodityModel>& rows) { copies.fruitGoods = rows.size(); });
    FMDBsqlite::selectWithUserinfoMySQLCallback(
        [&](const std::vector<UserInfoModel>& rows) { copies.owners = rows.size(); });
    return copies;
}

// Starts from the key window's root; with no key window, only the named buttons are checked.
std::vector<std::string> RoadFixture::waitingLeft(const std::vector<std::string>& buttons) {
    std::vector<std::string> found;
    std::vector<std::shared_ptr<kit::ui::ViewController>> screens;
    if (auto window = kit::ui::Window::keyWindow()) collectScreens(window->rootViewController(), screens);
    // Contained and presented screens first, so each sign is named after its innermost screen.
    std::set<const kit::ui::View*> seen;
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        // Screens whose view is not loaded are skipped; the others are named by their title, or by
        // their type name when the title is empty.
        if (!(*screen)->isViewLoaded()) continue;
        const std::string where = (*screen)->title.empty() ? typeid(**screen).name() : (*screen)->title;
        collectWaiting(*(*screen)->view(), where, seen, found);
    }
    // A named button is reported only when it is found and switched off; a button that is not
    // there is not reported.
    for (const auto& handle : buttons) {
        if (auto button = findViewAs<kit::ui::Button>(handle); button && !button->enabled)
            found.push_back("the button " + handle + " is switched off");
    }
    return found;
}

// Built on the first call and kept as a function-local static, because the test cases hold
// pointers into these roads and their actions and breaks.
const std::vector<Road>& allRoads() {
    static const std::vector<Road> roads = makeRoads();
    return roads;
}

// The start runs first, then every action before the break on good answers. A failed check ends
// only this function, which is why both tests check HasFatalFailure after it.
void walkTo(RoadFixture& f, const Road& road, const Break& at) {
    road.start(f);
    for (std::size_t i = 0; i < at.action; ++i) {
        const Action& action = road.actions[i];
        action.perform(f);
        ASSERT_TRUE(action.reached(f)) << "the good road stops at " << action.name << "\n" << f.screenText();
        // A success alert left by a step is answered here, so the next action starts with no alert
        // showing.
        if (f.alert()) f.answerAlert("确定");
    }
}

void breakAnswers(RoadFixture& f, const Break& at, const support::BrokenShape& shape) {
    // Good answers come at once; only a stalled one waits for the time-out.
    f.setSetting("RequestTimeout", support::kShortRequestTimeout);
    // The shaper holds its own copies of the shape's function and the kept routes; an answer to a
    // kept route passes unchanged and every other answer goes through apply.
    f.service.shapeAnswers([apply = shape.apply, keep = at.keepGood](const RecordedRequest& request, Answer answer) {
        for (const auto& route : keep)
            if (support::routeMatches(route, request)) return answer;
        return apply(std::move(answer));
    });
}

// Breaks the answers, then performs each action from the break point on, checks that nothing is
// left waiting, and records the action's alerts.
Walk walkBroken(RoadFixture& f, const Road& road, const Break& at, const support::BrokenShape& shape) {
    breakAnswers(f, at, shape);
    Walk walk;
    for (std::size_t i = at.action; i < road.actions.size(); ++i) {
        const Action& action = road.actions[i];
        SCOPED_TRACE("action " + action.name);
        action.perform(f);
        EXPECT_EQ(f.waitingLeft(action.waitingButtons), std::vector<std::string>{}) << f.screenText();
        // The check runs before the alerts are answered, because checks made by says read the
        // alert that is still showing.
        const bool goesOn = action.reached(f);
        Step step{i, {}};
        // At most ten alerts are answered and recorded for each action, so a screen that keeps
        // raising alerts cannot hold the walk forever.
        for (int answered = 0; answered < 10; ++answered) {
            auto shown = f.alert();
            if (!shown) break;
            step.alerts.push_back(shown->message);
            f.answerAlert("确定");
        }
        walk.push_back(std::move(step));
        // The step of the first action that did not arrive is still recorded, and the walk ends
        // after it because later actions need that screen.
        if (!goesOn) break;
    }
    return walk;
}

}  // namespace roads
