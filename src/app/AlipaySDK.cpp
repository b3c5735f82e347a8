/*
 * Turns a safepay link's query back into its JSON object and passes on only the resultStatus and
 * memo texts.
 */
#include "app/AlipaySDK.h"

#include "app/AppLink.h"
#include "kit/foundation/Json.h"

void AlipaySDK::processOrderWithPaymentResult(const std::string& url, const CompletionBlock& standbyCallback) {
    // The query is percent-decoded before it is parsed.
    const kit::Json carried = kit::parseJson(percentDecode(AppLink::parse(url).query));
    const nlohmann::json result = {
        {"resultStatus", kit::textOf(kit::member(carried, "resultStatus"))},
        {"memo", kit::textOf(kit::member(carried, "memo"))},
    };
    if (standbyCallback) standbyCallback(result);
}
