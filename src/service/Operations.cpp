/*
 * Gives each service operation its request shape as one row of a constant table, and hands that
 * row out by its Op value. Each row holds the form of the request, the do, p and op/method values,
 * fixed extra fields, the keys of the argument fields, and flag bits. The table is built on the
 * first call of operation() and is never changed after that, so every request of the same Op is
 * built from the same row. Rows differ only in their data, which is why operations that look alike
 * differ in just one column.
 */
#include "service/Operations.h"

#include <map>

namespace service {
namespace {

// These short aliases of the Form values keep the columns of the rows below aligned, so a row that
// differs from its neighbours only in form (GET against POST_T) stands out when reading down the
// table.
constexpr Form GET = Form::Get;
constexpr Form POST = Form::Post;
// Four forms are used across the rows: GET for most of them, POST for cancelrefundWithOpenid,
// POST_T for the comment, tags, integral and subscribe submissions, and MULTIPART_T only for
// confirmrefundWithOpenid.
constexpr Form POST_T = Form::PostT;
// MULTIPART_T is the form of the only row whose keys include a nested field, "refunddata". Per the
// header, the Dictionary argument is sent as refunddata[member] fields.
constexpr Form MULTIPART_T = Form::MultipartT;

// One row per operation: form, do, p, op/method, fixed extras, argument keys, flags.
const std::map<Op, Operation>& table() {
    static const std::map<Op, Operation> rows = {
        // --- accounts ---
        {Op::loginUserWithPhone,              {GET, "login", "app_login", "-", {}, {"mobile", "password"}, answerLog}},
        {Op::loginOldUserWithUid,             {GET, "login", "app_oldlogin", "-", {}, {"id", "password"}, answerLog}},
        {Op::loginOldUserWithPhone,           {GET, "login", "app_oldlogin", "-", {}, {"mobile", "password"}, answerLog}},
        {Op::validationWithPhone,             {GET, "login", "app_register_ismobile", "-", {}, {"mobile"}}},
        {Op::getregisterWithMobile,           {GET, "login", "app_sendcode", "forgetcode", {{"register", "register"}}, {"mobile"}}},
        {Op::getMobileNumberWithMobile,       {GET, "login", "app_sendcode", "forgetcode", {}, {"mobile"}}},
        {Op::getCheckcodeWithCode,            {GET, "login", "app_sendcode", "checkcode", {}, {"code", "mobile"}}},
        {Op::uploadUserInfoDataWithPhone,     {GET, "login", "app_register", "-", {}, {"mobile", "password", "code"}, registerSign}},
        {Op::changepassworkWithPhone,         {GET, "login", "app_forget", "-", {}, {"mobile", "password", "oldpassword"}, passwordSign}},
        {Op::confirmForgetPasswordWithMobile, {GET, "login", "app_getpaw", "checkcode", {}, {"mobile", "password", "code"}}},
        {Op::forgetpasswordWithPhone,         {GET, "login", "app_getpaw", "-", {}, {"mobile", "password"}, passwordSign}},
        {Op::getUserInfoOpenid,               {GET, "member", "app_center", "-", {}, {"openid"}}},
        {Op::payWeChatWithTo,                 {GET, "-", "-", "-", {{"ap", "move"}}, {"id"}, signInPoll | answerLog}},

        // --- malls and goods ---
        {Op::getMallWithPageid,         {GET, "plugin", "designer", "app_index", {}, {"pageid"}}},
        {Op::getCommodityDetailWithCID, {GET, "shop", "app_detail", "-", {}, {"id", "openid"}}},

        // --- shop cart ---
        {Op::addCartForCommidtyWithOpenid,     {GET, "shop", "app_cart", "add", {}, {"optionid", "id", "total", "openid"}}},
        {Op::getCartListForCommidtyWithOpenid, {GET, "shop", "app_cart", "-", {}, {"openid"}}},
        {Op::updateCartCommidtyTotalWithCid,   {GET, "shop", "app_cart", "updatenum", {}, {"id", "total", "goodsid", "openid"}}},
        {Op::deleteCartForCommidtyWithIds,     {GET, "shop", "app_cart", "remove", {}, {"ids", "openid"}}},

        // --- order confirmation, delivery fee, order creation ---
        {Op::getCommodityOrderCid,                   {GET, "order", "app_confirm1", "-", {}, {"id", "total", "openid"}}},
        {Op::confirmCartForCommidtyOrderWithCartids, {GET, "order", "app_confirm1", "-", {}, {"cartids", "openid"}}},
        {Op::getDispatchWithTotalprice,              {GET, "order", "app_confirm1", "getdispatchprice", {}, {"totalprice", "addressid", "dispatchid", "weight", "openid"}}},
        {Op::getMailCostWithOpenid,                  {GET, "order", "app_confirm1", "getdispatchprice", {}, {"openid", "totalprice", "addressid", "dispatchid", "weight"}}},
        {Op::submitOrderWithOpenid,                  {GET, "order", "app_confirm1", "create", {{"dispatchtype", "0"}}, {"openid", "goods", "fromcart", "deduct", "deduct2", "deduct6", "deduct11", "addressid", "dispatchid"}}},
        {Op::submitOrderWithOpenidNoAddress,         {GET, "order", "app_confirm1", "create", {{"dispatchtype", "0"}}, {"openid", "goods", "fromcart", "deduct", "deduct2", "deduct6", "deduct11", "dispatchid"}}},
        {Op::submitCartOrderWithOpenid,              {GET, "order", "app_confirm1", "create", {{"dispatchtype", "0"}}, {"openid", "goods", "fromcart", "cartids", "deduct", "deduct2", "deduct6", "deduct11", "addressid", "dispatchid"}}},

        // --- payment ---
        {Op::getOrdernumberWithOpenid,    {GET, "order", "app_pay", "-", {}, {"orderid", "openid"}}},
        {Op::getPayOrderWithOpenid,       {GET, "order", "app_pay", "complete", {{"type", "credit"}}, {"orderid", "openid"}}},
        {Op::getWeChatWithOrderid,        {GET, "order", "app_pay", "pay", {{"type", "weixin"}}, {"orderid", "openid"}}},
        {Op::payWeChatWithOrderid,        {GET, "order", "app_pay", "-", {}, {"orderid"}}},
        {Op::getOrderInfoWithOrderid,     {GET, "order", "app_pay", "pay", {{"type", "alipay"}}, {"orderid", "openid", "deduct"}}},
        {Op::getOrderForAlipayWithOpenid, {GET, "order", "app_pay", "return", {}, {"openid", "out_trade_no"}}},

        // --- orders ---
        {Op::getTillageOrderWithOpenId,     {GET, "order", "app_list", "-", {{"cate", "220"}, {"status", "rg"}}, {"openid", "page"}}},
        {Op::getMyOrderWithOpenId,          {GET, "order", "app_list", "-", {}, {"openid", "page"}}},
        {Op::getMyOrderWithOpenIdAndStatus, {GET, "order", "app_list", "-", {}, {"openid", "page", "status"}}},
        {Op::getMyOrderDetailWithOpenid,    {GET, "order", "app_detail", "-", {}, {"openid", "id"}}},
        {Op::refundWithOrderid,             {GET, "order", "app_op", "refund", {}, {"openid", "orderid"}}},
        {Op::confirmrefundWithOpenid,       {MULTIPART_T, "order", "app_op", "refund", {}, {"openid", "orderid", "id", "refunddata"}}},
        {Op::cancelrefundWithOpenid,        {POST, "order", "app_op", "refund", {{"cancel", "1"}}, {"openid", "orderid", "id"}}},
        {Op::checkthelogisticsWithOpenid,   {GET, "order", "app_express", "-", {}, {"openid", "id"}}},
        {Op::confirmaccpectWithOpenid,      {GET, "order", "app_op", "complete", {}, {"openid", "orderid"}}},
        {Op::getcommentWithOpenid,          {GET, "order", "app_op", "comment", {}, {"openid", "orderid"}}},
        {Op::confirmEvaluationWithOpenid,   {POST_T, "order", "app_op", "comment", {}, {"openid", "orderid", "comments"}}},

        // --- delivery addresses ---
        {Op::getaddressListWithOpenid,      {GET, "shop", "app_address", "-", {}, {"openid"}}},
        {Op::editaddressWithOpenid,         {GET, "shop", "app_address", "-", {}, {"openid", "id"}}},
        {Op::setupdefaultaddressWithOpenid, {GET, "shop", "app_address", "setdefault", {}, {"openid", "id"}}},
        {Op::saveaddressWithOpenid,         {GET, "shop", "app_address", "submit", {}, {"openid", "realname", "mobile", "address", "province", "city", "area"}}},
        {Op::saveEditAddressWithOpenid,     {GET, "shop", "app_address", "submit", {}, {"openid", "id", "realname", "mobile", "address", "province", "city", "area"}}},
        {Op::deleteAddressWithOpenid,       {GET, "shop", "app_address", "remove", {}, {"openid", "id"}}},

        // --- orchard ---
        {Op::getMyFruitTreeWithOpenId,       {GET, "order", "app_list", "-", {{"cate", "220"}, {"status", "gs"}, {"seed", "1"}}, {"openid", "page"}}},
        {Op::delectFruitTreeListWithOpenid,  {GET, "order", "app_op", "delete", {}, {"openid", "dd", "orderid"}}},
        {Op::getMyFruitWithOpenId,           {GET, "order", "app_list", "-", {{"cate", "220"}, {"status", "gshi"}, {"seed", "1"}}, {"openid", "page"}}},
        {Op::delectMyFruitFoodWithOpenid,    {GET, "order", "app_op", "delete", {}, {"openid", "orderid", "dd"}}},
        {Op::getOtherFruitTreeWithOpenId,    {GET, "order", "app_list", "-", {{"cate", "220"}, {"status", "othergs"}, {"seed", "1"}}, {"openid", "page"}}},
        {Op::getOtherFruittreeWithOpenid,    {GET, "order", "app_seed", "-", {{"par", "tou"}}, {"openid", "id"}}},
        {Op::getFruitTreeWithFid,            {GET, "order", "app_seed", "-", {}, {"id", "openid"}}},
        {Op::getToolBtnWithOrderid,          {GET, "order", "app_seed", "-", {}, {"id", "act", "openid"}, toToken}},
        {Op::getPickBtnWithOpenid,           {GET, "order", "app_seed", "pick", {}, {"id", "openid"}, toToken}},
        {Op::getThiefWithOpenid,             {GET, "order", "app_seed", "tou", {{"par", "tou"}}, {"id", "openid"}, toToken}},
        {Op::checkFruitTreelostWithOrderid,  {GET, "order", "app_toulog", "-", {}, {"id", "openid"}}},
        {Op::tradingforFruitfoodWithOrderid, {GET, "order", "app_list", "fruit", {}, {"oid", "gsnum", "openid"}}},
        {Op::confirmDogToeatWithOpenid,      {GET, "order", "app_seed", "dogfood", {}, {"openid", "id"}, toToken}},
        {Op::getTagsWithOpenid,              {GET, "order", "app_tags", "-", {}, {"openid"}}},
        {Op::confirmTagsWithOpenid,          {POST_T, "order", "app_tags", "submit", {}, {"openid", "money"}}},

        // --- wallet, team and profile ---
        {Op::getCloudFruitNumberWithOpenid, {GET, "member", "app_ygzr", "-", {}, {"openid"}}},
        {Op::getwithdrawWithOpenid,         {GET, "member", "app_withdraw", "-", {}, {"openid"}}},
        {Op::checkOtherAccountWithOpenid,   {GET, "member", "app_ygzr", "check", {}, {"openid", "password", "bianhao"}}},
        {Op::confirmTransferWithOpenid,     {GET, "member", "app_ygzr", "submit", {}, {"openid", "zhongzi", "bianhao"}}},
        {Op::confirmwithdrawWithOpenid,     {GET, "member", "app_withdraw", "submit", {}, {"openid", "password", "money", "applytype", "applynum", "applyname"}}},
        {Op::confirmwithdrawBankWithOpenid, {GET, "member", "app_withdraw", "submit", {}, {"openid", "password", "money", "applytype", "bankname", "bankusername", "banknum", "bankaddress"}, answerLog}},
        {Op::getWithdrawrecordWithOpenid,   {GET, "member", "app_log", "-", {}, {"type", "openid", "page"}, answerLog}},
        {Op::getMyDateWithOpenid,           {GET, "member", "app_info", "-", {}, {"openid"}}},
        {Op::changeMyDateWithOpenid,        {GET, "member", "app_info", "edit", {}, {"openid", "realname", "nickname", "mobile", "password", "applytype", "applynum", "applyname", "bankname", "bankusername", "banknum", "bankaddress"}, answerLog}},
        {Op::getMyFriendWithOpenid,         {GET, "plugin", "commission", "app_team", {}, {"openid", "page", "level"}}},
        {Op::getpromoteWithOpenid,          {GET, "member", "app_qr", "-", {}, {"to"}, apToken}},
        {Op::getcommissionWithOpenid,       {GET, "plugin", "commission", "app_order", {}, {"status", "page", "openid"}, answerLog}},
        {Op::getIntergralWithOpenid,        {GET, "member", "app_jf", "-", {}, {"openid"}, answerLog}},
        {Op::confirmintergralWithOpenid,    {POST_T, "member", "app_jf", "submit", {}, {"openid", "password", "money", "ylname", "ylnum", "ylphone"}, answerLog}},
        {Op::getSubscribeWithOpenid,        {GET, "member", "app_guquan", "-", {}, {"openid"}}},
        {Op::confirmSubscribeWithOpenid,    {POST_T, "member", "app_guquan", "submit", {}, {"openid", "money"}}},
        {Op::getgqfhlogWithOpenid,          {GET, "member", "app_gqfhlog", "-", {}, {"openid", "page"}}},
    };
    // The reference stays valid for the rest of the program, because the map is a static that is
    // never modified. Callers may therefore keep the Operation references they get from
    // operation().
    return rows;
}

}  // namespace

// at() throws std::out_of_range for an Op that has no row, so a new Op value needs its row in the
// table above before any request of that Op is made. The lookup is logarithmic in the number of
// rows.
const Operation& operation(Op op) { return table().at(op); }

}  // namespace service
