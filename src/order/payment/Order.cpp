#include "order/payment/Order.h"

#include "kit/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <map>

namespace {

const std::string& valueOr(const std::optional<std::string>& value, const std::string& fallback) {
    return value ? *value : fallback;
}

}  // namespace

std::string BizContent::description() const {
    static const std::string empty;
    static const std::string defaultProductCode = "QUICK_MSECURITY_PAY";
    nlohmann::json object = {
        {"subject", valueOr(subject, empty)},
        {"out_trade_no", valueOr(out_trade_no, empty)},
        {"total_amount", valueOr(total_amount, empty)},
        {"seller_id", valueOr(seller_id, empty)},
        {"product_code", valueOr(product_code, defaultProductCode)},
    };
    if (body && !body->empty()) object["body"] = *body;
    if (timeout_express && !timeout_express->empty()) object["timeout_express"] = *timeout_express;
    // Bytes that are not UTF-8 become U+FFFD rather than ending the text.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> Order::orderInfoEncoded(bool encoded) const {
    if (!app_id || app_id->empty()) return std::nullopt;

    std::map<std::string, std::string> pairs = {  // ascending by key, a plain text comparison
        {"app_id", *app_id},
        {"method", method.value_or("alipay.trade.app.pay")},
        {"charset", charset.value_or("utf-8")},
        {"timestamp", timestamp.value_or("")},
        {"version", version.value_or("1.0")},
        {"biz_content", biz_content ? biz_content->description() : std::string()},
        {"sign_type", sign_type.value_or("RSA")},
    };
    for (const auto& [key, value] : {std::pair{"format", &format}, std::pair{"return_url", &return_url},
                                     std::pair{"notify_url", &notify_url},
                                     std::pair{"app_auth_token", &app_auth_token}}) {
        if (*value && !(*value)->empty()) pairs[key] = **value;
    }

    std::string out;
    for (const auto& [key, value] : pairs) {
        if (key.empty() || value.empty()) continue;
        if (!out.empty()) out += '&';
        out += orderItemWithKey(key, value, encoded);
    }
    return out;
}

std::string Order::orderItemWithKey(const std::string& key, const std::string& value, bool encoded) const {
    return key + "=" + (encoded ? encodeValue(value) : value);
}

std::string Order::encodeValue(const std::string& value) const { return kit::net::HttpClient::percentEncode(value); }
