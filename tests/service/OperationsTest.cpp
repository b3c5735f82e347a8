// Every service operation against the loopback service: the request it sends (method, path,
// content type and every field) must match the row written here for it.
#include "service/NetworkTool.h"

#include "kit/crypto/Digest.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;
using Call = std::function<void(NetworkTool::Callback)>;
using support::AppHarness;

// Selects how the test checks the request. With Query it must be a GET whose query string holds
// every field and whose body is empty. With Form it must be a POST with a url-encoded body and an
// empty query. With Multipart it must be a POST with a multipart body of plain parts, no file
// parts and an empty query.
enum class Sent { Query, Form, Multipart };

// One row is one expected request. Running `call` must produce exactly one request, to `path`,
// carried as `sent` says, holding exactly `fields` (plus the three fixed fields on `kScript`), and
// the canned answer must reach the callback once.
struct Row {
    // Becomes the gtest name of the instance through the name generator in
    // INSTANTIATE_TEST_SUITE_P. It must therefore be unique, which CoversEveryOperationOnce
    // checks, and may use only letters, digits and underscores; overloads are told apart by
    // suffixes such as `_address` and `_status`.
    std::string label;
    // Chooses the branch of the switch in SendsExactlyItsRow that checks method, content type and
    // where the fields sit.
    Sent sent;
    // Compared exactly with the recorded request path. It also decides whether `i`, `c` and `m`
    // are expected: only rows whose path equals `kScript` get them, so the row with the other path
    // expects none.
    std::string path;
    Fields fields;  // every field of the request; `i`, `c`, `m` are added for the service script
    // Calls one NetworkTool operation with the distinct strings a1, a2, … in argument order, so
    // each expected value shows which argument must land in which field. For example,
    // addCartForCommidtyWithOpenid("a1","a2","a3","a4") must send openid=a1, optionid=a2, id=a3
    // and total=a4. Integer page arguments are passed as 2 and expected as the text "2".
    Call call;
};

// The script path shared by nearly every row. The test compares against it to decide whether to
// merge the three fixed fields into the expected set.
const std::string kScript = "/app/index.php";
// Every `ts` field and every `sign` in the table assume that the operation under test sees this
// same date, so both are built from this one constant.
const std::string kDate = "2024-05-20";  // the harness's start date

// Hashes phone, password, date and suffix joined with no separator, in that order, with
// kit::crypto::md5Hex. For example, signOf("a1", "a2", s) hashes "a1a2" + kDate + s. Registration
// uses the register suffix; changepassworkWithPhone and forgetpasswordWithPhone both use the
// password suffix and sign only mobile and password, not oldpassword or code.
std::string signOf(const std::string& phone, const std::string& password, const std::string& suffix) {
    return kit::crypto::md5Hex(phone + password + kDate + suffix);
}

// Builds the table on the first call and returns the same static vector afterwards. The parameter
// generator and the coverage test therefore see identical rows and compute every signOf value only
// once.
const std::vector<Row>& rows() {
    using N = NetworkTool;
    // Copied from the harness at the first call. It is expected as the `to` field of the orchard
    // action rows, and as `ap` in getpromoteWithOpenid, where the argument goes to `to` instead.
    // Those operations must send the harness token rather than any of their arguments.
    const std::string tok = AppHarness::kServiceToken;
    // A function-local static, so it is initialised once, on first use, after `kScript`, `kDate`
    // and the harness constants it reads are already constructed.
    static const std::vector<Row> table = {
        // accounts
        {"loginUserWithPhone", Sent::Query, kScript, {{"do", "login"}, {"p", "app_login"}, {"mobile", "a1"}, {"password", "a2"}},
         [](auto cb) { N::loginUserWithPhone("a1", "a2", cb); }},
        {"loginOldUserWithUid", Sent::Query, kScript, {{"do", "login"}, {"p", "app_oldlogin"}, {"id", "a1"}, {"password", "a2"}},
         [](auto cb) { N::loginOldUserWithUid("a1", "a2", cb); }},
        {"loginOldUserWithPhone", Sent::Query, kScript, {{"do", "login"}, {"p", "app_oldlogin"}, {"mobile", "a1"}, {"password", "a2"}},
         [](auto cb) { N::loginOldUserWithPhone("a1", "a2", cb); }},
        {"validationWithPhone", Sent::Query, kScript, {{"do", "login"}, {"p", "app_register_ismobile"}, {"mobile", "a1"}},
         [](auto cb) { N::validationWithPhone("a1", cb); }},
        {"getregisterWithMobile", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_sendcode"}, {"op", "forgetcode"}, {"register", "register"}, {"mobile", "a1"}},
         [](auto cb) { N::getregisterWithMobile("a1", cb); }},
        {"getMobileNumberWithMobile", Sent::Query, kScript, {{"do", "login"}, {"p", "app_sendcode"}, {"op", "forgetcode"}, {"mobile", "a1"}},
         [](auto cb) { N::getMobileNumberWithMobile("a1", cb); }},
        {"getCheckcodeWithCode", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_sendcode"}, {"op", "checkcode"}, {"code", "a1"}, {"mobile", "a2"}},
         [](auto cb) { N::getCheckcodeWithCode("a1", "a2", cb); }},
        {"uploadUserInfoDataWithPhone", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_register"}, {"mobile", "a1"}, {"password", "a2"}, {"code", "a3"}, {"ts", kDate},
          {"sign", signOf("a1", "a2", AppHarness::kRegisterSignSuffix)}},
         [](auto cb) { N::uploadUserInfoDataWithPhone("a1", "a2", "a3", cb); }},
        {"changepassworkWithPhone", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_forget"}, {"mobile", "a1"}, {"password", "a2"}, {"oldpassword", "a3"}, {"ts", kDate},
          {"sign", signOf("a1", "a2", AppHarness::kPasswordSignSuffix)}},
         [](auto cb) { N::changepassworkWithPhone("a1", "a2", "a3", cb); }},
        {"confirmForgetPasswordWithMobile", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_getpaw"}, {"op", "checkcode"}, {"mobile", "a1"}, {"password", "a2"}, {"code", "a3"}},
         [](auto cb) { N::confirmForgetPasswordWithMobile("a1", "a2", "a3", cb); }},
        {"forgetpasswordWithPhone", Sent::Query, kScript,
         {{"do", "login"}, {"p", "app_getpaw"}, {"mobile", "a1"}, {"password", "a2"}, {"ts", kDate},
          {"sign", signOf("a1", "a2", AppHarness::kPasswordSignSuffix)}},
         [](auto cb) { N::forgetpasswordWithPhone("a1", "a2", cb); }},
        {"getUserInfoOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_center"}, {"openid", "a1"}},
         [](auto cb) { N::getUserInfoOpenid("a1", cb); }},
        {"payWeChatWithTo", Sent::Query, "/wx/example/query.php", {{"ap", "move"}, {"id", "a1"}},
         [](auto cb) { N::payWeChatWithTo("a1", cb); }},

        // malls and goods
        {"getMallWithPageid", Sent::Query, kScript, {{"do", "plugin"}, {"p", "designer"}, {"method", "app_index"}, {"pageid", "a1"}},
         [](auto cb) { N::getMallWithPageid("a1", cb); }},
        {"getCommodityDetailWithCID", Sent::Query, kScript, {{"do", "shop"}, {"p", "app_detail"}, {"id", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::getCommodityDetailWithCID("a1", "a2", cb); }},

        // shop cart
        {"addCartForCommidtyWithOpenid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_cart"}, {"op", "add"}, {"openid", "a1"}, {"optionid", "a2"}, {"id", "a3"}, {"total", "a4"}},
         [](auto cb) { N::addCartForCommidtyWithOpenid("a1", "a2", "a3", "a4", cb); }},
        {"getCartListForCommidtyWithOpenid", Sent::Query, kScript, {{"do", "shop"}, {"p", "app_cart"}, {"openid", "a1"}},
         [](auto cb) { N::getCartListForCommidtyWithOpenid("a1", cb); }},
        {"updateCartCommidtyTotalWithCid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_cart"}, {"op", "updatenum"}, {"id", "a1"}, {"goodsid", "a2"}, {"total", "a3"}, {"openid", "a4"}},
         [](auto cb) { N::updateCartCommidtyTotalWithCid("a1", "a2", "a3", "a4", cb); }},
        {"deleteCartForCommidtyWithIds", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_cart"}, {"op", "remove"}, {"ids", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::deleteCartForCommidtyWithIds("a1", "a2", cb); }},

        // order confirmation, delivery fee, order creation
        {"getCommodityOrderCid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"id", "a1"}, {"total", "a2"}, {"openid", "a3"}},
         [](auto cb) { N::getCommodityOrderCid("a1", "a2", "a3", cb); }},
        {"confirmCartForCommidtyOrderWithCartids", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"cartids", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::confirmCartForCommidtyOrderWithCartids("a1", "a2", cb); }},
        {"getDispatchWithTotalprice", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"op", "getdispatchprice"}, {"totalprice", "a1"}, {"openid", "a2"},
          {"addressid", "a3"}, {"dispatchid", "a4"}, {"weight", "a5"}},
         [](auto cb) { N::getDispatchWithTotalprice("a1", "a2", "a3", "a4", "a5", cb); }},
        {"getMailCostWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"op", "getdispatchprice"}, {"openid", "a1"}, {"totalprice", "a2"},
          {"addressid", "a3"}, {"dispatchid", "a4"}, {"weight", "a5"}},
         [](auto cb) { N::getMailCostWithOpenid("a1", "a2", "a3", "a4", "a5", cb); }},
        {"submitOrderWithOpenid_address", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"dispatchtype", "0"}, {"openid", "a1"}, {"goods", "a2"},
          {"fromcart", "a3"}, {"deduct", "a4"}, {"deduct2", "a5"}, {"deduct6", "a6"}, {"deduct11", "a7"}, {"addressid", "a8"},
          {"dispatchid", "a9"}},
         [](auto cb) { N::submitOrderWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", cb); }},
        {"submitOrderWithOpenid_noAddress", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"dispatchtype", "0"}, {"openid", "a1"}, {"goods", "a2"},
          {"fromcart", "a3"}, {"deduct", "a4"}, {"deduct2", "a5"}, {"deduct6", "a6"}, {"deduct11", "a7"}, {"dispatchid", "a8"}},
         [](auto cb) { N::submitOrderWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", cb); }},
        {"submitCartOrderWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"dispatchtype", "0"}, {"openid", "a1"}, {"goods", "a2"},
          {"fromcart", "a3"}, {"cartids", "a4"}, {"deduct", "a5"}, {"deduct2", "a6"}, {"deduct6", "a7"}, {"deduct11", "a8"},
          {"addressid", "a9"}, {"dispatchid", "a10"}},
         [](auto cb) { N::submitCartOrderWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", cb); }},

        // payment
        {"getOrdernumberWithOpenid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_pay"}, {"openid", "a1"}, {"orderid", "a2"}},
         [](auto cb) { N::getOrdernumberWithOpenid("a1", "a2", cb); }},
        {"getPayOrderWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_pay"}, {"op", "complete"}, {"type", "credit"}, {"openid", "a1"}, {"orderid", "a2"}},
         [](auto cb) { N::getPayOrderWithOpenid("a1", "a2", cb); }},
        {"getWeChatWithOrderid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_pay"}, {"op", "pay"}, {"type", "weixin"}, {"orderid", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::getWeChatWithOrderid("a1", "a2", cb); }},
        {"payWeChatWithOrderid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_pay"}, {"orderid", "a1"}},
         [](auto cb) { N::payWeChatWithOrderid("a1", cb); }},
        {"getOrderInfoWithOrderid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_pay"}, {"op", "pay"}, {"type", "alipay"}, {"orderid", "a1"}, {"openid", "a2"}, {"deduct", "a3"}},
         [](auto cb) { N::getOrderInfoWithOrderid("a1", "a2", "a3", cb); }},
        {"getOrderForAlipayWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_pay"}, {"op", "return"}, {"openid", "a1"}, {"out_trade_no", "a2"}},
         [](auto cb) { N::getOrderForAlipayWithOpenid("a1", "a2", cb); }},

        // orders
        {"getTillageOrderWithOpenId", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"cate", "220"}, {"status", "rg"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getTillageOrderWithOpenId("a1", 2, cb); }},
        {"getMyOrderWithOpenId", Sent::Query, kScript, {{"do", "order"}, {"p", "app_list"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getMyOrderWithOpenId("a1", 2, cb); }},
        {"getMyOrderWithOpenId_status", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"openid", "a1"}, {"page", "2"}, {"status", "a3"}},
         [](auto cb) { N::getMyOrderWithOpenId("a1", 2, "a3", cb); }},
        {"getMyOrderDetailWithOpenid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_detail"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::getMyOrderDetailWithOpenid("a1", "a2", cb); }},
        {"refundWithOrderid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "refund"}, {"orderid", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::refundWithOrderid("a1", "a2", cb); }},
        {"confirmrefundWithOpenid", Sent::Multipart, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "refund"}, {"openid", "a1"}, {"orderid", "a2"}, {"id", "a3"},
          {"refunddata[content]", "a4c"}, {"refunddata[reason]", "a4r"}},
         [](auto cb) { N::confirmrefundWithOpenid("a1", "a2", "a3", {{"reason", "a4r"}, {"content", "a4c"}}, cb); }},
        {"cancelrefundWithOpenid", Sent::Form, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "refund"}, {"cancel", "1"}, {"openid", "a1"}, {"orderid", "a2"}, {"id", "a3"}},
         [](auto cb) { N::cancelrefundWithOpenid("a1", "a2", "a3", cb); }},
        {"checkthelogisticsWithOpenid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_express"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::checkthelogisticsWithOpenid("a1", "a2", cb); }},
        {"confirmaccpectWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "complete"}, {"openid", "a1"}, {"orderid", "a2"}},
         [](auto cb) { N::confirmaccpectWithOpenid("a1", "a2", cb); }},
        {"getcommentWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "comment"}, {"openid", "a1"}, {"orderid", "a2"}},
         [](auto cb) { N::getcommentWithOpenid("a1", "a2", cb); }},
        {"confirmEvaluationWithOpenid", Sent::Form, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "comment"}, {"openid", "a1"}, {"orderid", "a2"}, {"comments", "a3"}},
         [](auto cb) { N::confirmEvaluationWithOpenid("a1", "a2", "a3", cb); }},

        // delivery addresses
        {"getaddressListWithOpenid", Sent::Query, kScript, {{"do", "shop"}, {"p", "app_address"}, {"openid", "a1"}},
         [](auto cb) { N::getaddressListWithOpenid("a1", cb); }},
        {"editaddressWithOpenid", Sent::Query, kScript, {{"do", "shop"}, {"p", "app_address"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::editaddressWithOpenid("a1", "a2", cb); }},
        {"setupdefaultaddressWithOpenid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_address"}, {"op", "setdefault"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::setupdefaultaddressWithOpenid("a1", "a2", cb); }},
        {"saveaddressWithOpenid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_address"}, {"op", "submit"}, {"openid", "a1"}, {"realname", "a2"}, {"mobile", "a3"},
          {"address", "a4"}, {"province", "a5"}, {"city", "a6"}, {"area", "a7"}},
         [](auto cb) { N::saveaddressWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", cb); }},
        {"saveEditAddressWithOpenid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_address"}, {"op", "submit"}, {"openid", "a1"}, {"id", "a2"}, {"realname", "a3"},
          {"mobile", "a4"}, {"address", "a5"}, {"province", "a6"}, {"city", "a7"}, {"area", "a8"}},
         [](auto cb) { N::saveEditAddressWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", cb); }},
        {"deleteAddressWithOpenid", Sent::Query, kScript,
         {{"do", "shop"}, {"p", "app_address"}, {"op", "remove"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::deleteAddressWithOpenid("a1", "a2", cb); }},

        // orchard
        {"getMyFruitTreeWithOpenId", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"cate", "220"}, {"status", "gs"}, {"seed", "1"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getMyFruitTreeWithOpenId("a1", 2, cb); }},
        {"delectFruitTreeListWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "delete"}, {"openid", "a1"}, {"orderid", "a2"}, {"dd", "a3"}},
         [](auto cb) { N::delectFruitTreeListWithOpenid("a1", "a2", "a3", cb); }},
        {"getMyFruitWithOpenId", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"cate", "220"}, {"status", "gshi"}, {"seed", "1"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getMyFruitWithOpenId("a1", 2, cb); }},
        {"delectMyFruitFoodWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_op"}, {"op", "delete"}, {"openid", "a1"}, {"orderid", "a2"}, {"dd", "a3"}},
         [](auto cb) { N::delectMyFruitFoodWithOpenid("a1", "a2", "a3", cb); }},
        {"getOtherFruitTreeWithOpenId", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"cate", "220"}, {"status", "othergs"}, {"seed", "1"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getOtherFruitTreeWithOpenId("a1", 2, cb); }},
        {"getOtherFruittreeWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_seed"}, {"par", "tou"}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::getOtherFruittreeWithOpenid("a1", "a2", cb); }},
        {"getFruitTreeWithFid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_seed"}, {"id", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::getFruitTreeWithFid("a1", "a2", cb); }},
        {"getToolBtnWithOrderid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_seed"}, {"to", tok}, {"id", "a1"}, {"openid", "a2"}, {"act", "a3"}},
         [](auto cb) { N::getToolBtnWithOrderid("a1", "a2", "a3", cb); }},
        {"getPickBtnWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_seed"}, {"op", "pick"}, {"to", tok}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::getPickBtnWithOpenid("a1", "a2", cb); }},
        {"getThiefWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_seed"}, {"op", "tou"}, {"par", "tou"}, {"to", tok}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::getThiefWithOpenid("a1", "a2", cb); }},
        {"checkFruitTreelostWithOrderid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_toulog"}, {"id", "a1"}, {"openid", "a2"}},
         [](auto cb) { N::checkFruitTreelostWithOrderid("a1", "a2", cb); }},
        {"tradingforFruitfoodWithOrderid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_list"}, {"op", "fruit"}, {"oid", "a1"}, {"gsnum", "a2"}, {"openid", "a3"}},
         [](auto cb) { N::tradingforFruitfoodWithOrderid("a1", "a2", "a3", cb); }},
        {"confirmDogToeatWithOpenid", Sent::Query, kScript,
         {{"do", "order"}, {"p", "app_seed"}, {"op", "dogfood"}, {"to", tok}, {"openid", "a1"}, {"id", "a2"}},
         [](auto cb) { N::confirmDogToeatWithOpenid("a1", "a2", cb); }},
        {"getTagsWithOpenid", Sent::Query, kScript, {{"do", "order"}, {"p", "app_tags"}, {"openid", "a1"}},
         [](auto cb) { N::getTagsWithOpenid("a1", cb); }},
        {"confirmTagsWithOpenid", Sent::Form, kScript,
         {{"do", "order"}, {"p", "app_tags"}, {"op", "submit"}, {"openid", "a1"}, {"money", "a2"}},
         [](auto cb) { N::confirmTagsWithOpenid("a1", "a2", cb); }},

        // wallet, team and profile
        {"getCloudFruitNumberWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_ygzr"}, {"openid", "a1"}},
         [](auto cb) { N::getCloudFruitNumberWithOpenid("a1", cb); }},
        {"getwithdrawWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_withdraw"}, {"openid", "a1"}},
         [](auto cb) { N::getwithdrawWithOpenid("a1", cb); }},
        {"checkOtherAccountWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_ygzr"}, {"op", "check"}, {"openid", "a1"}, {"password", "a2"}, {"bianhao", "a3"}},
         [](auto cb) { N::checkOtherAccountWithOpenid("a1", "a2", "a3", cb); }},
        {"confirmTransferWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_ygzr"}, {"op", "submit"}, {"openid", "a1"}, {"zhongzi", "a2"}, {"bianhao", "a3"}},
         [](auto cb) { N::confirmTransferWithOpenid("a1", "a2", "a3", cb); }},
        {"confirmwithdrawWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_withdraw"}, {"op", "submit"}, {"openid", "a1"}, {"password", "a2"}, {"money", "a3"},
          {"applytype", "a4"}, {"applynum", "a5"}, {"applyname", "a6"}},
         [](auto cb) { N::confirmwithdrawWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", cb); }},
        {"confirmwithdrawBankWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_withdraw"}, {"op", "submit"}, {"openid", "a1"}, {"password", "a2"}, {"money", "a3"},
          {"applytype", "a4"}, {"bankname", "a5"}, {"bankusername", "a6"}, {"banknum", "a7"}, {"bankaddress", "a8"}},
         [](auto cb) { N::confirmwithdrawBankWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", cb); }},
        {"getWithdrawrecordWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_log"}, {"openid", "a1"}, {"type", "a2"}, {"page", "2"}},
         [](auto cb) { N::getWithdrawrecordWithOpenid("a1", "a2", 2, cb); }},
        {"getMyDateWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_info"}, {"openid", "a1"}},
         [](auto cb) { N::getMyDateWithOpenid("a1", cb); }},
        {"changeMyDateWithOpenid", Sent::Query, kScript,
         {{"do", "member"}, {"p", "app_info"}, {"op", "edit"}, {"openid", "a1"}, {"realname", "a2"}, {"nickname", "a3"},
          {"mobile", "a4"}, {"password", "a5"}, {"applytype", "a6"}, {"applynum", "a7"}, {"applyname", "a8"},
          {"bankname", "a9"}, {"bankusername", "a10"}, {"banknum", "a11"}, {"bankaddress", "a12"}},
         [](auto cb) { N::changeMyDateWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12", cb); }},
        {"getMyFriendWithOpenid", Sent::Query, kScript,
         {{"do", "plugin"}, {"p", "commission"}, {"method", "app_team"}, {"openid", "a1"}, {"page", "2"}, {"level", "a3"}},
         [](auto cb) { N::getMyFriendWithOpenid("a1", 2, "a3", cb); }},
        {"getpromoteWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_qr"}, {"ap", tok}, {"to", "a1"}},
         [](auto cb) { N::getpromoteWithOpenid("a1", cb); }},
        {"getcommissionWithOpenid", Sent::Query, kScript,
         {{"do", "plugin"}, {"p", "commission"}, {"method", "app_order"}, {"openid", "a1"}, {"page", "2"}, {"status", "a3"}},
         [](auto cb) { N::getcommissionWithOpenid("a1", 2, "a3", cb); }},
        {"getIntergralWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_jf"}, {"openid", "a1"}},
         [](auto cb) { N::getIntergralWithOpenid("a1", cb); }},
        {"confirmintergralWithOpenid", Sent::Form, kScript,
         {{"do", "member"}, {"p", "app_jf"}, {"op", "submit"}, {"openid", "a1"}, {"password", "a2"}, {"money", "a3"},
          {"ylname", "a4"}, {"ylnum", "a5"}, {"ylphone", "a6"}},
         [](auto cb) { N::confirmintergralWithOpenid("a1", "a2", "a3", "a4", "a5", "a6", cb); }},
        {"getSubscribeWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_guquan"}, {"openid", "a1"}},
         [](auto cb) { N::getSubscribeWithOpenid("a1", cb); }},
        {"confirmSubscribeWithOpenid", Sent::Form, kScript,
         {{"do", "member"}, {"p", "app_guquan"}, {"op", "submit"}, {"openid", "a1"}, {"money", "a2"}},
         [](auto cb) { N::confirmSubscribeWithOpenid("a1", "a2", cb); }},
        {"getgqfhlogWithOpenid", Sent::Query, kScript, {{"do", "member"}, {"p", "app_gqfhlog"}, {"openid", "a1"}, {"page", "2"}},
         [](auto cb) { N::getgqfhlogWithOpenid("a1", 2, cb); }},
    };
    // Returns a reference into the static table. Callers must not hold it beyond program exit, and
    // ValuesIn copies the rows it needs.
    return table;
}

// gtest finds this by argument-dependent lookup because it is in Row's namespace. Without it,
// gtest would print a Row in failure messages as raw bytes, since the struct holds a
// std::function. Here only the label is printed.
void PrintTo(const Row& row, std::ostream* out) { *out << row.label; }

// Each instance gets its own fixture object, so the loopback service, its recorded requests and
// its reply rules start fresh for every row.
class OperationTest : public AppHarness, public ::testing::WithParamInterface<Row> {};

// The same body runs once per row. Any difference in method, path, content type, field names,
// values, extra fields or number of requests fails that row alone.
TEST_P(OperationTest, SendsExactlyItsRow) {
    const Row& row = GetParam();
    // The empty matcher makes the rule apply to any request, so every operation receives the same
    // answer. The test then checks that the answer reaches the callback unchanged.
    service.on({}).reply({{"status", 1}});
    int calls = 0;
    nlohmann::json answer;
    // Counts the invocations and keeps the last value, so a callback fired twice shows up as calls
    // == 2 rather than going unnoticed.
    row.call([&](const nlohmann::json& value) {
        ++calls;
        answer = value;
    });
    // Runs the event loop until the first callback. ASSERT stops the test here if the operation
    // never answers, since all later checks would be meaningless.
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // Keeps pumping until nothing is pending, so a late second callback or a second request has a
    // chance to appear before the counts below are checked.
    EXPECT_TRUE(pumpUntilIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, nlohmann::json({{"status", 1}}));

    // The service records every request it got. Exactly one is allowed, so an operation that also
    // fires a follow-up or a retry fails.
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.path, row.path);

    // Copies the row's fields because the table is a shared static; merging into it would leak
    // into other uses of the rows.
    Fields expected = row.fields;
    // std::map::merge inserts only keys that are not yet present, so a row's own value would win
    // over a fixed one. No row lists `i`, `c` or `m`, so all three are added, and every script
    // request must carry them.
    if (row.path == kScript) expected.merge(Fields{{"i", "61"}, {"c", "entry"}, {"m", "ewei_shop"}});
    switch (row.sent) {
        // Map equality means a missing field, an extra field or a different value all fail, while
        // the order of fields in the query string does not matter.
        case Sent::Query:
            EXPECT_EQ(request.method, "GET");
            EXPECT_EQ(request.query, expected);
            EXPECT_TRUE(request.body.empty());
            break;
        case Sent::Form:
            EXPECT_EQ(request.method, "POST");
            // starts_with accepts a parameter after the media type, such as a charset. The actual
            // header is streamed into the failure message.
            EXPECT_TRUE(request.contentType.starts_with("application/x-www-form-urlencoded")) << request.contentType;
            EXPECT_TRUE(request.query.empty());
            EXPECT_EQ(request.form, expected);
            break;
        // Braces are needed because the case declares a local vector, which may not be jumped over
        // by other case labels.
        case Sent::Multipart: {
            EXPECT_EQ(request.method, "POST");
            EXPECT_TRUE(request.contentType.starts_with("multipart/form-data")) << request.contentType;
            EXPECT_TRUE(request.query.empty());
            // No file parts are expected, so every field must be sent as a plain name/value part.
            EXPECT_TRUE(request.files.empty());
            EXPECT_EQ(request.form, expected);
            // One plain part per pair, in ascending order of key.
            std::vector<std::string> names;
            // Iterating the std::map yields keys in ascending string order, so the parts must
            // arrive sorted. For confirmrefundWithOpenid that order is c, do, i, id, m, op,
            // openid, orderid, p, refunddata[content], refunddata[reason]. Content therefore comes
            // before reason even though the call passes reason first.
            for (const auto& [key, value] : expected) names.push_back(key);
            EXPECT_EQ(request.partNames, names);
            break;
        }
    }
}

// ValuesIn copies each row as a parameter, and the lambda names each instance after its label, so
// a failure reads as AllOperations/OperationTest.SendsExactlyItsRow/<label>.
INSTANTIATE_TEST_SUITE_P(AllOperations, OperationTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.label; });

// Guards the table itself: the fixed count must change whenever a row is added or removed, and
// duplicate labels, which would also clash as gtest names, are caught.
TEST(OperationTable, CoversEveryOperationOnce) {
    std::set<std::string> labels;
    for (const Row& row : rows()) labels.insert(row.label);
    EXPECT_EQ(rows().size(), 81u);
    // The set holds each label once, so its size equals the row count only when no label repeats.
    EXPECT_EQ(labels.size(), rows().size());
}

}  // namespace
