#pragma once
// The client of the web service. Each operation builds one request, sends it and hands the parsed
// answer to its callback; operations keep no state and return nothing. Call them on the main thread.
//
// Answer: for a 2xx answer (of an accepted content type) the body is parsed as JSON and `callback`
// runs once on the main run loop with the value (null when the body is not a JSON object or
// array). An empty callback is allowed: the request is sent and its answer dropped.
//
// Time-out: the RequestTimeout setting (Settings::requestTimeout()), else the HTTP client's 60 s.
//
// Failure: a transport error, a time-out, another status or a refused content type writes
// "请求失败：<error>" to the debug log (the refund application writes the error alone); the
// callback is not called. A request that cannot be built because a setting it needs is empty
// (ServiceBaseAddress; ServiceToken or a sign suffix where the operation sends one) is not sent and
// writes one debug line naming the setting ("请求未发送，缺少设置：<Name>"); so that a person sees it
// too, kRequestNotSentNotification is posted on the main run loop and, while `failed` runs,
// refusedSettings() names the settings. In every failed case `failed`, when given, runs once on
// the main run loop, so a screen can end the overlay, refresh header or disabled button that waits
// for this request:
//
//     NetworkTool::getMyOrderWithOpenId(openid, flag,
//         [weak](const nlohmann::json& answer) { if (auto self = weak.lock()) self->show(answer); },
//         [weak] { if (auto self = weak.lock()) self->endRefreshing(); });
//
// Arguments are sent unchanged, page counters in their decimal form (2 is sent as "2").
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

class NetworkTool {
public:
    using Callback = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void()>;
    // A nested value, sent as one field per member: `key[member]`.
    using Dictionary = std::map<std::string, std::string>;

    NetworkTool() = delete;

    // --- accounts ---
    static void loginUserWithPhone(const std::string& phone, const std::string& passWork, Callback callback, Failure failed = {});
    static void loginOldUserWithUid(const std::string& uid, const std::string& password, Callback callback, Failure failed = {});
    static void loginOldUserWithPhone(const std::string& phone, const std::string& passwork, Callback callback, Failure failed = {});
    static void validationWithPhone(const std::string& phone, Callback callback, Failure failed = {});
    static void getregisterWithMobile(const std::string& mobile, Callback callback, Failure failed = {});
    static void getMobileNumberWithMobile(const std::string& mobile, Callback callback, Failure failed = {});
    static void getCheckcodeWithCode(const std::string& code, const std::string& mobile, Callback callback, Failure failed = {});
    static void uploadUserInfoDataWithPhone(const std::string& phone, const std::string& passwork, const std::string& code,
                                            Callback callback, Failure failed = {});
    static void changepassworkWithPhone(const std::string& phone, const std::string& password, const std::string& oldPassword,
                                        Callback callback, Failure failed = {});
    static void confirmForgetPasswordWithMobile(const std::string& mobile, const std::string& password, const std::string& code,
                                                Callback callback, Failure failed = {});
    static void forgetpasswordWithPhone(const std::string& phone, const std::string& password, Callback callback, Failure failed = {});
    static void getUserInfoOpenid(const std::string& openid, Callback callback, Failure failed = {});
    // The new avatar: a multipart POST of do=member, p=app_info, op=img, openid and the file part
    // "file" named "avatar.png" of type "image/png" (the names the service expects, whatever the
    // bytes are), accepting the eight answer types of the multipart operations. The answer is
    // taken as raw bytes and written to the debug log as text (a JSON answer without its secret
    // members, other text cut at 4 KiB); `done` runs after it. A failure writes "error:<error>",
    // then `failed` runs. Not a row of the operation table: no other operation sends a file.
    static void uploadAvatarWithOpenid(const std::string& openid, std::string image, std::function<void()> done,
                                       Failure failed = {});
    // The WeChat web sign-in poll (its own path under ServiceBaseAddress).
    static void payWeChatWithTo(const std::string& to, Callback callback, Failure failed = {});

    // --- malls and goods ---
    static void getMallWithPageid(const std::string& pageid, Callback callback, Failure failed = {});
    static void getCommodityDetailWithCID(const std::string& cid, const std::string& openid, Callback callback, Failure failed = {});

    // --- shop cart ---
    static void addCartForCommidtyWithOpenid(const std::string& openid, const std::string& optionid, const std::string& cid,
                                             const std::string& total, Callback callback, Failure failed = {});
    static void getCartListForCommidtyWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void updateCartCommidtyTotalWithCid(const std::string& cid, const std::string& goodsid, const std::string& total,
                                               const std::string& openid, Callback callback, Failure failed = {});
    static void deleteCartForCommidtyWithIds(const std::string& ids, const std::string& openid, Callback callback, Failure failed = {});

    // --- order confirmation, delivery fee, order creation ---
    static void getCommodityOrderCid(const std::string& cid, const std::string& total, const std::string& openid,
                                     Callback callback, Failure failed = {});
    static void confirmCartForCommidtyOrderWithCartids(const std::string& cartids, const std::string& openid, Callback callback,
                                                       Failure failed = {});
    static void getDispatchWithTotalprice(const std::string& totalprice, const std::string& openid, const std::string& addressid,
                                          const std::string& dispatchid, const std::string& weight, Callback callback,
                                          Failure failed = {});
    static void getMailCostWithOpenid(const std::string& openid, const std::string& totalprice, const std::string& addressid,
                                      const std::string& dispatchid, const std::string& weight, Callback callback,
                                      Failure failed = {});
    // An order of one goods, delivered to `addressid`.
    static void submitOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                      const std::string& deduct, const std::string& deduct2, const std::string& deduct6,
                                      const std::string& deduct11, const std::string& addressid, const std::string& dispatchid,
                                      Callback callback, Failure failed = {});
    // An adoption or dog order: no address.
    static void submitOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                      const std::string& deduct, const std::string& deduct2, const std::string& deduct6,
                                      const std::string& deduct11, const std::string& dispatchid, Callback callback,
                                      Failure failed = {});
    static void submitCartOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                          const std::string& cartids, const std::string& deduct, const std::string& deduct2,
                                          const std::string& deduct6, const std::string& deduct11, const std::string& addressid,
                                          const std::string& dispatchid, Callback callback, Failure failed = {});

    // --- payment ---
    static void getOrdernumberWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void getPayOrderWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void getWeChatWithOrderid(const std::string& orderid, const std::string& openid, Callback callback, Failure failed = {});
    static void payWeChatWithOrderid(const std::string& orderid, Callback callback, Failure failed = {});
    static void getOrderInfoWithOrderid(const std::string& orderid, const std::string& openid, const std::string& deduct,
                                        Callback callback, Failure failed = {});
    static void getOrderForAlipayWithOpenid(const std::string& openid, const std::string& out_trade_no, Callback callback,
                                            Failure failed = {});

    // --- orders ---
    static void getTillageOrderWithOpenId(const std::string& openId, int page, Callback callback, Failure failed = {});
    static void getMyOrderWithOpenId(const std::string& openId, int page, Callback callback, Failure failed = {});
    static void getMyOrderWithOpenId(const std::string& openId, int page, const std::string& status, Callback callback,
                                     Failure failed = {});
    static void getMyOrderDetailWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                           Failure failed = {});
    static void refundWithOrderid(const std::string& orderid, const std::string& openid, Callback callback, Failure failed = {});
    // `data` (e.g. reason and content) goes as the fields refunddata[reason], refunddata[content].
    static void confirmrefundWithOpenid(const std::string& openid, const std::string& orderid, const std::string& refundid,
                                        const Dictionary& data, Callback callback, Failure failed = {});
    static void cancelrefundWithOpenid(const std::string& openid, const std::string& orderid, const std::string& refundid,
                                       Callback callback, Failure failed = {});
    static void checkthelogisticsWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                            Failure failed = {});
    static void confirmaccpectWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void getcommentWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void confirmEvaluationWithOpenid(const std::string& openid, const std::string& orderid, const std::string& comments,
                                            Callback callback, Failure failed = {});

    // --- delivery addresses ---
    static void getaddressListWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void editaddressWithOpenid(const std::string& openid, const std::string& aid, Callback callback, Failure failed = {});
    static void setupdefaultaddressWithOpenid(const std::string& openid, const std::string& aid, Callback callback,
                                              Failure failed = {});
    static void saveaddressWithOpenid(const std::string& openid, const std::string& realName, const std::string& mobile,
                                      const std::string& address, const std::string& province, const std::string& city,
                                      const std::string& area, Callback callback, Failure failed = {});
    static void saveEditAddressWithOpenid(const std::string& openid, const std::string& id, const std::string& realName,
                                          const std::string& mobile, const std::string& address, const std::string& province,
                                          const std::string& city, const std::string& area, Callback callback,
                                          Failure failed = {});
    static void deleteAddressWithOpenid(const std::string& openid, const std::string& id, Callback callback, Failure failed = {});

    // --- orchard ---
    static void getMyFruitTreeWithOpenId(const std::string& openId, int page, Callback callback, Failure failed = {});
    static void delectFruitTreeListWithOpenid(const std::string& openid, const std::string& orderid, const std::string& dd,
                                              Callback callback, Failure failed = {});
    static void getMyFruitWithOpenId(const std::string& openId, int page, Callback callback, Failure failed = {});
    static void delectMyFruitFoodWithOpenid(const std::string& openid, const std::string& orderid, const std::string& dd,
                                            Callback callback, Failure failed = {});
    static void getOtherFruitTreeWithOpenId(const std::string& openId, int page, Callback callback, Failure failed = {});
    static void getOtherFruittreeWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                            Failure failed = {});
    static void getFruitTreeWithFid(const std::string& fid, const std::string& openid, Callback callback, Failure failed = {});
    static void getToolBtnWithOrderid(const std::string& orderid, const std::string& openid, const std::string& act,
                                      Callback callback, Failure failed = {});
    static void getPickBtnWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void getThiefWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed = {});
    static void checkFruitTreelostWithOrderid(const std::string& orderid, const std::string& openid, Callback callback,
                                              Failure failed = {});
    static void tradingforFruitfoodWithOrderid(const std::string& orderid, const std::string& snum, const std::string& openid,
                                               Callback callback, Failure failed = {});
    static void confirmDogToeatWithOpenid(const std::string& openid, const std::string& treeid, Callback callback,
                                          Failure failed = {});
    static void getTagsWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void confirmTagsWithOpenid(const std::string& openid, const std::string& money, Callback callback, Failure failed = {});

    // --- wallet, team and profile ---
    static void getCloudFruitNumberWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void getwithdrawWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void checkOtherAccountWithOpenid(const std::string& openid, const std::string& password, const std::string& bianhao,
                                            Callback callback, Failure failed = {});
    static void confirmTransferWithOpenid(const std::string& openid, const std::string& zhongzi, const std::string& bianhao,
                                          Callback callback, Failure failed = {});
    static void confirmwithdrawWithOpenid(const std::string& openid, const std::string& password, const std::string& money,
                                          const std::string& applytype, const std::string& applynum,
                                          const std::string& applyname, Callback callback, Failure failed = {});
    static void confirmwithdrawBankWithOpenid(const std::string& openid, const std::string& password, const std::string& money,
                                              const std::string& applytype, const std::string& bankname,
                                              const std::string& bankusername, const std::string& banknum,
                                              const std::string& bankaddress, Callback callback, Failure failed = {});
    static void getWithdrawrecordWithOpenid(const std::string& openid, const std::string& type, int page, Callback callback,
                                            Failure failed = {});
    static void getMyDateWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void changeMyDateWithOpenid(const std::string& openid, const std::string& realname, const std::string& nickname,
                                       const std::string& mobile, const std::string& password, const std::string& applytype,
                                       const std::string& applynum, const std::string& applyname, const std::string& bankname,
                                       const std::string& bankusername, const std::string& banknum,
                                       const std::string& bankaddress, Callback callback, Failure failed = {});
    static void getMyFriendWithOpenid(const std::string& openid, int page, const std::string& level, Callback callback,
                                      Failure failed = {});
    static void getpromoteWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void getcommissionWithOpenid(const std::string& openid, int page, const std::string& status, Callback callback,
                                        Failure failed = {});
    static void getIntergralWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void confirmintergralWithOpenid(const std::string& openid, const std::string& password, const std::string& money,
                                           const std::string& ylname, const std::string& ylnum, const std::string& ylphone,
                                           Callback callback, Failure failed = {});
    static void getSubscribeWithOpenid(const std::string& openid, Callback callback, Failure failed = {});
    static void confirmSubscribeWithOpenid(const std::string& openid, const std::string& money, Callback callback,
                                           Failure failed = {});
    static void getgqfhlogWithOpenid(const std::string& openid, int page, Callback callback, Failure failed = {});

    // An answer as one debug-log line may hold it, in the form the client writes the answers it logs:
    // JSON without the secret members (password, pwd, openid, token, sign, the payout accounts) at
    // any depth, the nesting cut. For screens that log an answer themselves.
    static std::string loggableText(const nlohmann::json& answer);

    // Posted (kit::NotificationCenter::defaultCenter(), on the main run loop, before the request's
    // `failed` runs) for a request that was not sent for want of settings; its user information
    // names them under "settings" ("ServiceBaseAddress", several joined by ", ").
    static constexpr const char* kRequestNotSentNotification = "RequestNotSent";
    // While the failure handler of a request that was not sent runs: the settings it lacked, as the
    // notification names them; otherwise "".
    static std::string refusedSettings();
    // What tells a person (and the debug log) that a request was not sent: "请求未发送，缺少设置：<settings>".
    static std::string notSentMessage(const std::string& settings);
};
