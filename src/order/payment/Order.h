#pragma once
// The order string of the Alipay open platform's app payment ("alipay.trade.app.pay"): an order
// record that writes itself as sorted key=value pairs, and the business content it carries as JSON.
// Nothing in the application builds these yet; the payment pages pay through the web service.
//
// A text member that is unset (nullopt) takes its default where one is given below; a member set to
// the empty text stays empty, and an empty pair is left out of the string.
#include <memory>
#include <optional>
#include <string>

struct BizContent {
    std::optional<std::string> subject;
    std::optional<std::string> out_trade_no;
    std::optional<std::string> total_amount;
    std::optional<std::string> seller_id;
    std::optional<std::string> product_code;
    std::optional<std::string> body;
    std::optional<std::string> timeout_express;

    // The record as compact JSON (UTF-8; the order of the members is not fixed): `subject`,
    // `out_trade_no`, `total_amount` and `seller_id` (the empty text when unset), `product_code`
    // ("QUICK_MSECURITY_PAY" when unset), and `body` and `timeout_express` only when not empty.
    std::string description() const;
};

struct Order {
    std::optional<std::string> app_id;
    std::optional<std::string> method;
    std::optional<std::string> format;
    std::optional<std::string> return_url;
    std::optional<std::string> charset;
    std::optional<std::string> timestamp;
    std::optional<std::string> version;
    std::optional<std::string> notify_url;
    std::optional<std::string> app_auth_token;
    std::optional<std::string> sign_type;
    std::shared_ptr<BizContent> biz_content;

    // The order string, or nullopt without an `app_id`. The pairs `app_id`, `method`
    // ("alipay.trade.app.pay" when unset), `charset` ("utf-8"), `timestamp`, `version` ("1.0"),
    // `biz_content` (its JSON), `sign_type` ("RSA"), and `format`, `return_url`, `notify_url` and
    // `app_auth_token` when not empty, sorted by key, as "key=value" joined with "&". A pair with an
    // empty value is left out. With `encoded` each value is percent-encoded first.
    std::optional<std::string> orderInfoEncoded(bool encoded) const;
    // "key=value", the value percent-encoded when `encoded`.
    std::string orderItemWithKey(const std::string& key, const std::string& value, bool encoded) const;
    // Percent-encoding of the UTF-8 bytes: only letters, digits and "-._~" stay as they are.
    std::string encodeValue(const std::string& value) const;
};
