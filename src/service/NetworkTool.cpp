#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/KXMD5.h"
#include "service/Operations.h"
#include "service/Settings.h"
#include "service/Time.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

using service::Flag;
using service::Form;
using service::Op;

namespace {

// The fixed keys of every request to the service script.
const kit::net::Params kFixedKeys = {{"i", "61"}, {"c", "entry"}, {"m", "ewei_shop"}};

const std::vector<std::string> kRestrictedTypes = {
    "text/plain", "multipart/form-data", "application/json", "text/html",
    "image/jpeg", "image/png",           "application/octet-stream", "text/json",
};

// One argument as the fields it becomes under its key: a text or a number as itself, a dictionary
// as one `key[member]` field per member. Refers to the caller's text or dictionary (it lives only
// while the request is built).
struct Arg {
    Arg(const std::string& text) : text(&text) {}
    Arg(int number) : number(std::to_string(number)), isNumber(true) {}
    Arg(const NetworkTool::Dictionary& dictionary) : dictionary(&dictionary) {}
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;

    const std::string& value() const { return isNumber ? number : *text; }

    const std::string* text = nullptr;
    std::string number;
    bool isNumber = false;
    const NetworkTool::Dictionary* dictionary = nullptr;
};

// The settings a row needs that are empty.
std::string missingSettings(const service::Operation& row, const Settings& settings) {
    std::string missing;
    const auto need = [&missing](bool condition, const char* name) {
        if (condition) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    need(settings.ServiceBaseAddress.empty(), "ServiceBaseAddress");
    need((row.flags & (Flag::toToken | Flag::apToken)) && settings.ServiceToken.empty(), "ServiceToken");
    need((row.flags & Flag::registerSign) && settings.RegisterSignSuffix.empty(), "RegisterSignSuffix");
    need((row.flags & Flag::passwordSign) && settings.PasswordSignSuffix.empty(), "PasswordSignSuffix");
    return missing;
}

kit::net::Params buildParams(const service::Operation& row, std::initializer_list<Arg> args, const Settings& settings) {
    kit::net::Params params;
    if (!(row.flags & Flag::signInPoll)) {
        params = kFixedKeys;
        params["do"] = row.area;
        params["p"] = row.page;
        if (row.action != "-") params[row.area == "plugin" ? "method" : "op"] = row.action;
    }
    for (const auto& [key, value] : row.extras) params[key] = value;
    if (row.flags & Flag::toToken) params["to"] = settings.ServiceToken;
    if (row.flags & Flag::apToken) params["ap"] = settings.ServiceToken;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Arg& arg = args.begin()[i];
        if (!arg.dictionary) {
            params[row.keys[i]] = arg.value();
            continue;
        }
        for (const auto& [member, value] : *arg.dictionary) params[row.keys[i] + "[" + member + "]"] = value;
    }
    if (row.flags & (Flag::registerSign | Flag::passwordSign)) {
        const std::string& suffix =
            (row.flags & Flag::registerSign) ? settings.RegisterSignSuffix : settings.PasswordSignSuffix;
        params["ts"] = Time::getNowTime();
        params["sign"] = KXMD5::md5(params["mobile"] + params["password"] + params["ts"] + suffix);
    }
    return params;
}

// Members whose values never reach the debug log, at any depth: the user's secrets and ids, the
// request's signature and tokens, and the payout accounts (Alipay account and holder, bank card,
// holder, bank and branch; the points withdrawal's card, holder and phone).
constexpr std::string_view kSecretMembers[] = {
    "password",  "pwd",      "openid",  "token",        "sign",        "applynum", "applyname",
    "bankname",  "banknum",  "bankusername", "bankaddress", "ylnum",    "ylname",   "ylphone",
};

// How deep the logged copy goes; anything deeper is written as "…". Service answers are a few
// levels deep: the bound keeps a hostile answer from exhausting the stack here or in dump().
constexpr int kLoggedDepth = 32;

bool isSecretMember(std::string_view key) {
    return std::find(std::begin(kSecretMembers), std::end(kSecretMembers), key) != std::end(kSecretMembers);
}

// The answer as the debug log may hold it: every secret member left out, nesting cut at
// kLoggedDepth. Builds a new value (the answer is neither copied whole nor changed).
nlohmann::json loggable(const nlohmann::json& value, int depth = 0) {
    if (!value.is_structured()) return value;
    if (depth >= kLoggedDepth) return "…";
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value) out.push_back(loggable(element, depth + 1));
        return out;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, member] : value.items()) {
        if (!isSecretMember(key)) out[key] = loggable(member, depth + 1);
    }
    return out;
}

// The settings a refused request lacked, while its failure handler runs (main thread only).
std::string& refusedNow() {
    static std::string settings;
    return settings;
}

// Names the missing settings while it lives.
class Refusal {
public:
    explicit Refusal(std::string settings) : before_(std::exchange(refusedNow(), std::move(settings))) {}
    ~Refusal() { refusedNow() = std::move(before_); }
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

private:
    std::string before_;
};

// Reports a request that was not sent: the notification, then its failure handler, which may ask
// refusedSettings() what was missing.
void reportNotSent(std::string missing, NetworkTool::Failure failed) {
    kit::RunLoop::main().post([missing = std::move(missing), failed = std::move(failed)] {
        kit::NotificationCenter::defaultCenter().post(NetworkTool::kRequestNotSentNotification, {{"settings", missing}});
        if (!failed) return;
        const Refusal refusal(missing);
        failed();
    });
}

void send(Op op, std::initializer_list<Arg> args, NetworkTool::Callback callback, NetworkTool::Failure failed) {
    const service::Operation& row = service::operation(op);
    assert(args.size() == row.keys.size());
    const auto shared = Settings::shared();
    const Settings& settings = *shared;
    if (std::string missing = missingSettings(row, settings); !missing.empty()) {
        kit::log(NetworkTool::notSentMessage(missing));
        reportNotSent(std::move(missing), std::move(failed));
        return;
    }
    const kit::net::Params params = buildParams(row, args, settings);
    const std::string url =
        settings.ServiceBaseAddress + ((row.flags & Flag::signInPoll) ? "/wx/example/query.php" : "/app/index.php");

    auto onSuccess = [callback = std::move(callback), failed, logsAnswer = bool(row.flags & Flag::answerLog)](
                         const kit::net::Response& response) {
        // Read before this runs (setReadsJson).
        const kit::JsonRead& read = *response.json;
        if (read.tooDeep) {  // refused as a failure; the body stays out of the log
            kit::log("请求失败：应答嵌套过深");
            if (failed) failed();
            return;
        }
        const nlohmann::json& answer = read.value;
        if (callback) callback(answer);
        if (logsAnswer) kit::log("+++++++++++++" + NetworkTool::loggableText(answer));
    };
    auto onFailure = [failed = std::move(failed), bare = row.form == Form::MultipartT](const kit::net::HttpError& error) {
        kit::log(bare ? error.description : "请求失败：" + error.description);
        if (failed) failed();
    };

    auto client = kit::net::HttpClient::create();
    client->setReadsJson(true);
    if (const auto limit = settings.requestTimeout()) client->setTimeout(*limit);
    if (row.form == Form::PostT || row.form == Form::MultipartT) client->setAcceptableContentTypes(kRestrictedTypes);
    switch (row.form) {
        case Form::Get: client->GET(url, params, std::move(onSuccess), std::move(onFailure)); break;
        case Form::Post:
        case Form::PostT: client->POST(url, params, std::move(onSuccess), std::move(onFailure)); break;
        case Form::MultipartT: client->POSTMultipart(url, params, {}, std::move(onSuccess), std::move(onFailure)); break;
    }
}

}  // namespace

// --- accounts ---

void NetworkTool::loginUserWithPhone(const std::string& phone, const std::string& passWork, Callback callback, Failure failed) {
    send(Op::loginUserWithPhone, {phone, passWork}, std::move(callback), std::move(failed));
}
void NetworkTool::loginOldUserWithUid(const std::string& uid, const std::string& password, Callback callback, Failure failed) {
    send(Op::loginOldUserWithUid, {uid, password}, std::move(callback), std::move(failed));
}
void NetworkTool::loginOldUserWithPhone(const std::string& phone, const std::string& passwork, Callback callback, Failure failed) {
    send(Op::loginOldUserWithPhone, {phone, passwork}, std::move(callback), std::move(failed));
}
void NetworkTool::validationWithPhone(const std::string& phone, Callback callback, Failure failed) {
    send(Op::validationWithPhone, {phone}, std::move(callback), std::move(failed));
}
void NetworkTool::getregisterWithMobile(const std::string& mobile, Callback callback, Failure failed) {
    send(Op::getregisterWithMobile, {mobile}, std::move(callback), std::move(failed));
}
void NetworkTool::getMobileNumberWithMobile(const std::string& mobile, Callback callback, Failure failed) {
    send(Op::getMobileNumberWithMobile, {mobile}, std::move(callback), std::move(failed));
}
void NetworkTool::getCheckcodeWithCode(const std::string& code, const std::string& mobile, Callback callback, Failure failed) {
    send(Op::getCheckcodeWithCode, {code, mobile}, std::move(callback), std::move(failed));
}
void NetworkTool::uploadUserInfoDataWithPhone(const std::string& phone, const std::string& passwork, const std::string& code,
                                              Callback callback, Failure failed) {
    send(Op::uploadUserInfoDataWithPhone, {phone, passwork, code}, std::move(callback), std::move(failed));
}
void NetworkTool::changepassworkWithPhone(const std::string& phone, const std::string& password, const std::string& oldPassword,
                                          Callback callback, Failure failed) {
    send(Op::changepassworkWithPhone, {phone, password, oldPassword}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmForgetPasswordWithMobile(const std::string& mobile, const std::string& password, const std::string& code,
                                                  Callback callback, Failure failed) {
    send(Op::confirmForgetPasswordWithMobile, {mobile, password, code}, std::move(callback), std::move(failed));
}
void NetworkTool::forgetpasswordWithPhone(const std::string& phone, const std::string& password, Callback callback, Failure failed) {
    send(Op::forgetpasswordWithPhone, {phone, password}, std::move(callback), std::move(failed));
}
void NetworkTool::getUserInfoOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getUserInfoOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::uploadAvatarWithOpenid(const std::string& openid, std::string image, std::function<void()> done,
                                         Failure failed) {
    const auto shared = Settings::shared();
    const Settings& settings = *shared;
    if (settings.ServiceBaseAddress.empty()) {
        kit::log(notSentMessage("ServiceBaseAddress"));
        reportNotSent("ServiceBaseAddress", std::move(failed));
        return;
    }
    kit::net::Params params = kFixedKeys;
    params["do"] = "member";
    params["p"] = "app_info";
    params["op"] = "img";
    params["openid"] = openid;
    auto onSuccess = [done = std::move(done)](const kit::net::Response& response) {
        constexpr std::size_t kLoggedText = 4096;
        const kit::JsonRead read = kit::readJson(response.body);
        if (!read.value.is_null()) {
            kit::log(loggable(read.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        } else {
            kit::log(response.body.substr(0, kLoggedText));
        }
        if (done) done();
    };
    auto onFailure = [failed = std::move(failed)](const kit::net::HttpError& error) {
        kit::log("error:" + error.description);
        if (failed) failed();
    };
    auto client = kit::net::HttpClient::create();
    if (const auto limit = settings.requestTimeout()) client->setTimeout(*limit);
    client->setAcceptableContentTypes(kRestrictedTypes);
    client->POSTMultipart(settings.ServiceBaseAddress + "/app/index.php", params,
                          {{"file", "avatar.png", "image/png", std::move(image)}}, std::move(onSuccess),
                          std::move(onFailure));
}
void NetworkTool::payWeChatWithTo(const std::string& to, Callback callback, Failure failed) {
    send(Op::payWeChatWithTo, {to}, std::move(callback), std::move(failed));
}

// --- malls and goods ---

void NetworkTool::getMallWithPageid(const std::string& pageid, Callback callback, Failure failed) {
    send(Op::getMallWithPageid, {pageid}, std::move(callback), std::move(failed));
}
void NetworkTool::getCommodityDetailWithCID(const std::string& cid, const std::string& openid, Callback callback, Failure failed) {
    send(Op::getCommodityDetailWithCID, {cid, openid}, std::move(callback), std::move(failed));
}

// --- shop cart ---

void NetworkTool::addCartForCommidtyWithOpenid(const std::string& openid, const std::string& optionid, const std::string& cid,
                                               const std::string& total, Callback callback, Failure failed) {
    send(Op::addCartForCommidtyWithOpenid, {optionid, cid, total, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getCartListForCommidtyWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getCartListForCommidtyWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::updateCartCommidtyTotalWithCid(const std::string& cid, const std::string& goodsid, const std::string& total,
                                                 const std::string& openid, Callback callback, Failure failed) {
    send(Op::updateCartCommidtyTotalWithCid, {cid, total, goodsid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::deleteCartForCommidtyWithIds(const std::string& ids, const std::string& openid, Callback callback,
                                               Failure failed) {
    send(Op::deleteCartForCommidtyWithIds, {ids, openid}, std::move(callback), std::move(failed));
}

// --- order confirmation, delivery fee, order creation ---

void NetworkTool::getCommodityOrderCid(const std::string& cid, const std::string& total, const std::string& openid,
                                       Callback callback, Failure failed) {
    send(Op::getCommodityOrderCid, {cid, total, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmCartForCommidtyOrderWithCartids(const std::string& cartids, const std::string& openid,
                                                         Callback callback, Failure failed) {
    send(Op::confirmCartForCommidtyOrderWithCartids, {cartids, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getDispatchWithTotalprice(const std::string& totalprice, const std::string& openid,
                                            const std::string& addressid, const std::string& dispatchid,
                                            const std::string& weight, Callback callback, Failure failed) {
    send(Op::getDispatchWithTotalprice, {totalprice, addressid, dispatchid, weight, openid}, std::move(callback),
         std::move(failed));
}
void NetworkTool::getMailCostWithOpenid(const std::string& openid, const std::string& totalprice, const std::string& addressid,
                                        const std::string& dispatchid, const std::string& weight, Callback callback,
                                        Failure failed) {
    send(Op::getMailCostWithOpenid, {openid, totalprice, addressid, dispatchid, weight}, std::move(callback),
         std::move(failed));
}
void NetworkTool::submitOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                        const std::string& deduct, const std::string& deduct2, const std::string& deduct6,
                                        const std::string& deduct11, const std::string& addressid,
                                        const std::string& dispatchid, Callback callback, Failure failed) {
    send(Op::submitOrderWithOpenid, {openid, goods, fromcart, deduct, deduct2, deduct6, deduct11, addressid, dispatchid},
         std::move(callback), std::move(failed));
}
void NetworkTool::submitOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                        const std::string& deduct, const std::string& deduct2, const std::string& deduct6,
                                        const std::string& deduct11, const std::string& dispatchid, Callback callback,
                                        Failure failed) {
    send(Op::submitOrderWithOpenidNoAddress, {openid, goods, fromcart, deduct, deduct2, deduct6, deduct11, dispatchid},
         std::move(callback), std::move(failed));
}
void NetworkTool::submitCartOrderWithOpenid(const std::string& openid, const std::string& goods, const std::string& fromcart,
                                            const std::string& cartids, const std::string& deduct, const std::string& deduct2,
                                            const std::string& deduct6, const std::string& deduct11,
                                            const std::string& addressid, const std::string& dispatchid, Callback callback,
                                            Failure failed) {
    send(Op::submitCartOrderWithOpenid,
         {openid, goods, fromcart, cartids, deduct, deduct2, deduct6, deduct11, addressid, dispatchid}, std::move(callback),
         std::move(failed));
}

// --- payment ---

void NetworkTool::getOrdernumberWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                           Failure failed) {
    send(Op::getOrdernumberWithOpenid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getPayOrderWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                        Failure failed) {
    send(Op::getPayOrderWithOpenid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getWeChatWithOrderid(const std::string& orderid, const std::string& openid, Callback callback,
                                       Failure failed) {
    send(Op::getWeChatWithOrderid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::payWeChatWithOrderid(const std::string& orderid, Callback callback, Failure failed) {
    send(Op::payWeChatWithOrderid, {orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::getOrderInfoWithOrderid(const std::string& orderid, const std::string& openid, const std::string& deduct,
                                          Callback callback, Failure failed) {
    send(Op::getOrderInfoWithOrderid, {orderid, openid, deduct}, std::move(callback), std::move(failed));
}
void NetworkTool::getOrderForAlipayWithOpenid(const std::string& openid, const std::string& out_trade_no, Callback callback,
                                              Failure failed) {
    send(Op::getOrderForAlipayWithOpenid, {openid, out_trade_no}, std::move(callback), std::move(failed));
}

// --- orders ---

void NetworkTool::getTillageOrderWithOpenId(const std::string& openId, int page, Callback callback, Failure failed) {
    send(Op::getTillageOrderWithOpenId, {openId, page}, std::move(callback), std::move(failed));
}
void NetworkTool::getMyOrderWithOpenId(const std::string& openId, int page, Callback callback, Failure failed) {
    send(Op::getMyOrderWithOpenId, {openId, page}, std::move(callback), std::move(failed));
}
void NetworkTool::getMyOrderWithOpenId(const std::string& openId, int page, const std::string& status, Callback callback,
                                       Failure failed) {
    send(Op::getMyOrderWithOpenIdAndStatus, {openId, page, status}, std::move(callback), std::move(failed));
}
void NetworkTool::getMyOrderDetailWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                             Failure failed) {
    send(Op::getMyOrderDetailWithOpenid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::refundWithOrderid(const std::string& orderid, const std::string& openid, Callback callback, Failure failed) {
    send(Op::refundWithOrderid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmrefundWithOpenid(const std::string& openid, const std::string& orderid, const std::string& refundid,
                                          const Dictionary& data, Callback callback, Failure failed) {
    send(Op::confirmrefundWithOpenid, {openid, orderid, refundid, data}, std::move(callback), std::move(failed));
}
void NetworkTool::cancelrefundWithOpenid(const std::string& openid, const std::string& orderid, const std::string& refundid,
                                         Callback callback, Failure failed) {
    send(Op::cancelrefundWithOpenid, {openid, orderid, refundid}, std::move(callback), std::move(failed));
}
void NetworkTool::checkthelogisticsWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                              Failure failed) {
    send(Op::checkthelogisticsWithOpenid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmaccpectWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                           Failure failed) {
    send(Op::confirmaccpectWithOpenid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::getcommentWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                       Failure failed) {
    send(Op::getcommentWithOpenid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmEvaluationWithOpenid(const std::string& openid, const std::string& orderid,
                                              const std::string& comments, Callback callback, Failure failed) {
    send(Op::confirmEvaluationWithOpenid, {openid, orderid, comments}, std::move(callback), std::move(failed));
}

// --- delivery addresses ---

void NetworkTool::getaddressListWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getaddressListWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::editaddressWithOpenid(const std::string& openid, const std::string& aid, Callback callback, Failure failed) {
    send(Op::editaddressWithOpenid, {openid, aid}, std::move(callback), std::move(failed));
}
void NetworkTool::setupdefaultaddressWithOpenid(const std::string& openid, const std::string& aid, Callback callback,
                                                Failure failed) {
    send(Op::setupdefaultaddressWithOpenid, {openid, aid}, std::move(callback), std::move(failed));
}
void NetworkTool::saveaddressWithOpenid(const std::string& openid, const std::string& realName, const std::string& mobile,
                                        const std::string& address, const std::string& province, const std::string& city,
                                        const std::string& area, Callback callback, Failure failed) {
    send(Op::saveaddressWithOpenid, {openid, realName, mobile, address, province, city, area}, std::move(callback),
         std::move(failed));
}
void NetworkTool::saveEditAddressWithOpenid(const std::string& openid, const std::string& id, const std::string& realName,
                                            const std::string& mobile, const std::string& address,
                                            const std::string& province, const std::string& city, const std::string& area,
                                            Callback callback, Failure failed) {
    send(Op::saveEditAddressWithOpenid, {openid, id, realName, mobile, address, province, city, area}, std::move(callback),
         std::move(failed));
}
void NetworkTool::deleteAddressWithOpenid(const std::string& openid, const std::string& id, Callback callback, Failure failed) {
    send(Op::deleteAddressWithOpenid, {openid, id}, std::move(callback), std::move(failed));
}

// --- orchard ---

void NetworkTool::getMyFruitTreeWithOpenId(const std::string& openId, int page, Callback callback, Failure failed) {
    send(Op::getMyFruitTreeWithOpenId, {openId, page}, std::move(callback), std::move(failed));
}
void NetworkTool::delectFruitTreeListWithOpenid(const std::string& openid, const std::string& orderid, const std::string& dd,
                                                Callback callback, Failure failed) {
    send(Op::delectFruitTreeListWithOpenid, {openid, dd, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::getMyFruitWithOpenId(const std::string& openId, int page, Callback callback, Failure failed) {
    send(Op::getMyFruitWithOpenId, {openId, page}, std::move(callback), std::move(failed));
}
void NetworkTool::delectMyFruitFoodWithOpenid(const std::string& openid, const std::string& orderid, const std::string& dd,
                                              Callback callback, Failure failed) {
    send(Op::delectMyFruitFoodWithOpenid, {openid, orderid, dd}, std::move(callback), std::move(failed));
}
void NetworkTool::getOtherFruitTreeWithOpenId(const std::string& openId, int page, Callback callback, Failure failed) {
    send(Op::getOtherFruitTreeWithOpenId, {openId, page}, std::move(callback), std::move(failed));
}
void NetworkTool::getOtherFruittreeWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                              Failure failed) {
    send(Op::getOtherFruittreeWithOpenid, {openid, orderid}, std::move(callback), std::move(failed));
}
void NetworkTool::getFruitTreeWithFid(const std::string& fid, const std::string& openid, Callback callback, Failure failed) {
    send(Op::getFruitTreeWithFid, {fid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getToolBtnWithOrderid(const std::string& orderid, const std::string& openid, const std::string& act,
                                        Callback callback, Failure failed) {
    send(Op::getToolBtnWithOrderid, {orderid, act, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getPickBtnWithOpenid(const std::string& openid, const std::string& orderid, Callback callback,
                                       Failure failed) {
    send(Op::getPickBtnWithOpenid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getThiefWithOpenid(const std::string& openid, const std::string& orderid, Callback callback, Failure failed) {
    send(Op::getThiefWithOpenid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::checkFruitTreelostWithOrderid(const std::string& orderid, const std::string& openid, Callback callback,
                                                Failure failed) {
    send(Op::checkFruitTreelostWithOrderid, {orderid, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::tradingforFruitfoodWithOrderid(const std::string& orderid, const std::string& snum,
                                                 const std::string& openid, Callback callback, Failure failed) {
    send(Op::tradingforFruitfoodWithOrderid, {orderid, snum, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmDogToeatWithOpenid(const std::string& openid, const std::string& treeid, Callback callback,
                                            Failure failed) {
    send(Op::confirmDogToeatWithOpenid, {openid, treeid}, std::move(callback), std::move(failed));
}
void NetworkTool::getTagsWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getTagsWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmTagsWithOpenid(const std::string& openid, const std::string& money, Callback callback,
                                        Failure failed) {
    send(Op::confirmTagsWithOpenid, {openid, money}, std::move(callback), std::move(failed));
}

// --- wallet, team and profile ---

void NetworkTool::getCloudFruitNumberWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getCloudFruitNumberWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getwithdrawWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getwithdrawWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::checkOtherAccountWithOpenid(const std::string& openid, const std::string& password,
                                              const std::string& bianhao, Callback callback, Failure failed) {
    send(Op::checkOtherAccountWithOpenid, {openid, password, bianhao}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmTransferWithOpenid(const std::string& openid, const std::string& zhongzi, const std::string& bianhao,
                                            Callback callback, Failure failed) {
    send(Op::confirmTransferWithOpenid, {openid, zhongzi, bianhao}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmwithdrawWithOpenid(const std::string& openid, const std::string& password, const std::string& money,
                                            const std::string& applytype, const std::string& applynum,
                                            const std::string& applyname, Callback callback, Failure failed) {
    send(Op::confirmwithdrawWithOpenid, {openid, password, money, applytype, applynum, applyname}, std::move(callback),
         std::move(failed));
}
void NetworkTool::confirmwithdrawBankWithOpenid(const std::string& openid, const std::string& password,
                                                const std::string& money, const std::string& applytype,
                                                const std::string& bankname, const std::string& bankusername,
                                                const std::string& banknum, const std::string& bankaddress,
                                                Callback callback, Failure failed) {
    send(Op::confirmwithdrawBankWithOpenid,
         {openid, password, money, applytype, bankname, bankusername, banknum, bankaddress}, std::move(callback),
         std::move(failed));
}
void NetworkTool::getWithdrawrecordWithOpenid(const std::string& openid, const std::string& type, int page,
                                              Callback callback, Failure failed) {
    send(Op::getWithdrawrecordWithOpenid, {type, openid, page}, std::move(callback), std::move(failed));
}
void NetworkTool::getMyDateWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getMyDateWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::changeMyDateWithOpenid(const std::string& openid, const std::string& realname, const std::string& nickname,
                                         const std::string& mobile, const std::string& password,
                                         const std::string& applytype, const std::string& applynum,
                                         const std::string& applyname, const std::string& bankname,
                                         const std::string& bankusername, const std::string& banknum,
                                         const std::string& bankaddress, Callback callback, Failure failed) {
    send(Op::changeMyDateWithOpenid,
         {openid, realname, nickname, mobile, password, applytype, applynum, applyname, bankname, bankusername, banknum,
          bankaddress},
         std::move(callback), std::move(failed));
}
void NetworkTool::getMyFriendWithOpenid(const std::string& openid, int page, const std::string& level, Callback callback,
                                        Failure failed) {
    send(Op::getMyFriendWithOpenid, {openid, page, level}, std::move(callback), std::move(failed));
}
void NetworkTool::getpromoteWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getpromoteWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getcommissionWithOpenid(const std::string& openid, int page, const std::string& status, Callback callback,
                                          Failure failed) {
    send(Op::getcommissionWithOpenid, {status, page, openid}, std::move(callback), std::move(failed));
}
void NetworkTool::getIntergralWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getIntergralWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmintergralWithOpenid(const std::string& openid, const std::string& password, const std::string& money,
                                             const std::string& ylname, const std::string& ylnum,
                                             const std::string& ylphone, Callback callback, Failure failed) {
    send(Op::confirmintergralWithOpenid, {openid, password, money, ylname, ylnum, ylphone}, std::move(callback),
         std::move(failed));
}
void NetworkTool::getSubscribeWithOpenid(const std::string& openid, Callback callback, Failure failed) {
    send(Op::getSubscribeWithOpenid, {openid}, std::move(callback), std::move(failed));
}
void NetworkTool::confirmSubscribeWithOpenid(const std::string& openid, const std::string& money, Callback callback,
                                             Failure failed) {
    send(Op::confirmSubscribeWithOpenid, {openid, money}, std::move(callback), std::move(failed));
}
void NetworkTool::getgqfhlogWithOpenid(const std::string& openid, int page, Callback callback, Failure failed) {
    send(Op::getgqfhlogWithOpenid, {openid, page}, std::move(callback), std::move(failed));
}

std::string NetworkTool::loggableText(const nlohmann::json& answer) {
    return loggable(answer).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NetworkTool::refusedSettings() { return refusedNow(); }

std::string NetworkTool::notSentMessage(const std::string& settings) { return "请求未发送，缺少设置：" + settings; }
