#pragma once
// The service operations as data: one row per NetworkTool operation, read by its one sending path
// (NetworkTool.cpp). The rows stand in Operations.cpp, grouped as the service's areas are.
#include <string>
#include <utility>
#include <vector>

namespace service {

enum class Op {
    // accounts
    loginUserWithPhone, loginOldUserWithUid, loginOldUserWithPhone, validationWithPhone, getregisterWithMobile,
    getMobileNumberWithMobile, getCheckcodeWithCode, uploadUserInfoDataWithPhone, changepassworkWithPhone,
    confirmForgetPasswordWithMobile, forgetpasswordWithPhone, getUserInfoOpenid, payWeChatWithTo,
    // malls and goods
    getMallWithPageid, getCommodityDetailWithCID,
    // shop cart
    addCartForCommidtyWithOpenid, getCartListForCommidtyWithOpenid, updateCartCommidtyTotalWithCid,
    deleteCartForCommidtyWithIds,
    // order confirmation, delivery fee, order creation
    getCommodityOrderCid, confirmCartForCommidtyOrderWithCartids, getDispatchWithTotalprice, getMailCostWithOpenid,
    submitOrderWithOpenid, submitOrderWithOpenidNoAddress, submitCartOrderWithOpenid,
    // payment
    getOrdernumberWithOpenid, getPayOrderWithOpenid, getWeChatWithOrderid, payWeChatWithOrderid,
    getOrderInfoWithOrderid, getOrderForAlipayWithOpenid,
    // orders
    getTillageOrderWithOpenId, getMyOrderWithOpenId, getMyOrderWithOpenIdAndStatus, getMyOrderDetailWithOpenid,
    refundWithOrderid, confirmrefundWithOpenid, cancelrefundWithOpenid, checkthelogisticsWithOpenid,
    confirmaccpectWithOpenid, getcommentWithOpenid, confirmEvaluationWithOpenid,
    // delivery addresses
    getaddressListWithOpenid, editaddressWithOpenid, setupdefaultaddressWithOpenid, saveaddressWithOpenid,
    saveEditAddressWithOpenid, deleteAddressWithOpenid,
    // orchard
    getMyFruitTreeWithOpenId, delectFruitTreeListWithOpenid, getMyFruitWithOpenId, delectMyFruitFoodWithOpenid,
    getOtherFruitTreeWithOpenId, getOtherFruittreeWithOpenid, getFruitTreeWithFid, getToolBtnWithOrderid,
    getPickBtnWithOpenid, getThiefWithOpenid, checkFruitTreelostWithOrderid, tradingforFruitfoodWithOrderid,
    confirmDogToeatWithOpenid, getTagsWithOpenid, confirmTagsWithOpenid,
    // wallet, team and profile
    getCloudFruitNumberWithOpenid, getwithdrawWithOpenid, checkOtherAccountWithOpenid, confirmTransferWithOpenid,
    confirmwithdrawWithOpenid, confirmwithdrawBankWithOpenid, getWithdrawrecordWithOpenid, getMyDateWithOpenid,
    changeMyDateWithOpenid, getMyFriendWithOpenid, getpromoteWithOpenid, getcommissionWithOpenid,
    getIntergralWithOpenid, confirmintergralWithOpenid, getSubscribeWithOpenid, confirmSubscribeWithOpenid,
    getgqfhlogWithOpenid,
};

// How a request travels. The "T" forms accept an answer only of the eight content types in
// NetworkTool.cpp; the others accept any type.
enum class Form { Get, Post, PostT, MultipartT };

// What a row does beyond its keys.
enum Flag : unsigned {
    none = 0,
    toToken = 1u << 0,       // sends `to` = the ServiceToken setting
    apToken = 1u << 1,       // sends `ap` = the ServiceToken setting
    registerSign = 1u << 2,  // sends `ts` and `sign`, signed with the RegisterSignSuffix setting
    passwordSign = 1u << 3,  // sends `ts` and `sign`, signed with the PasswordSignSuffix setting
    answerLog = 1u << 4,     // writes the answer (without secrets) to the debug log
    signInPoll = 1u << 5,    // goes to /wx/example/query.php, without the fixed keys and route keys
};

// Route values: "-" where the key is not sent. `action` is sent as `method` when `area` is
// "plugin", else as `op`. `keys` are the argument keys in the order the operation passes its
// arguments.
struct Operation {
    Form form;
    std::string area;    // do
    std::string page;    // p
    std::string action;  // op, or method
    std::vector<std::pair<std::string, std::string>> extras;
    std::vector<std::string> keys;
    unsigned flags = none;
};

const Operation& operation(Op op);

}  // namespace service
