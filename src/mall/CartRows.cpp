/*
 * Checks a goods id against the local cart table before an insert, and reads whether the service
 * refused a cart change.
 */
#include "mall/CartRows.h"

#include "common/RequestFailure.h"
#include "store/FMDBsqlite.h"

std::string addCartRow(const kit::Json& cid, const std::function<void()>& insert) {
    // The tab frame makes the table; a detail opened without it (a link, a test) makes it here.
    FMDBsqlite::openWithCartForSQLdate();
    bool found = false;
    // `found` keeps what the last callback call reported, and only a present row blocks the
    // insert.
    FMDBsqlite::forinCommodityModelWithCId(cid, [&](const std::optional<std::string>& row) { found = row.has_value(); });
    if (found) return "已经添加过了";
    insert();
    return "添加成功";
}

std::optional<std::string> cartRefusal(const kit::Json& answer) {
    if (answer.is_null()) return std::string(kNetworkFailureMessage);
    const kit::Json& status = kit::member(answer, "status");
    // A status that is not a scalar, or that reads anything but 0, means the change was taken;
    // status 1, for example, gives nothing.
    if (!kit::isScalar(status) || kit::integerValue(status) != 0) return std::nullopt;
    const kit::Json& result = kit::member(answer, "result");
    const std::string text = result.is_string() ? result.get<std::string>() : std::string();
    return text.empty() ? std::string(kNetworkFailureMessage) : text;
}
