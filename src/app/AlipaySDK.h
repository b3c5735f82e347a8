#pragma once
// Our Alipay client layer: the Alipay app returns to this application with a "safepay" link that
// carries the payment's outcome, and this layer reads it.
//
// The link's query is the percent-encoded JSON text of an object, for example
//   mivo://safepay/?%7B%22resultStatus%22%3A%229000%22%2C%22memo%22%3A%22%22%2C%22result%22%3A%22...%22%7D
// The result handed on is an object with two texts: `resultStatus` (the outcome code, "9000" for
// a payment made) and `memo` (Alipay's note), each "" when the link does not carry it. The
// `result` member (the signed order text, which names the seller's account) is not handed on, so
// that it cannot reach a log.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class AlipaySDK {
public:
    using CompletionBlock = std::function<void(const nlohmann::json& resultDic)>;

    // Reads the result the link carries and calls `standbyCallback` with it, at once.
    static void processOrderWithPaymentResult(const std::string& url, const CompletionBlock& standbyCallback);
};
