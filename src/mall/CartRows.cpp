#include "mall/CartRows.h"

#include "store/FMDBsqlite.h"

std::string addCartRow(const kit::Json& cid, const std::function<void()>& insert) {
    // The tab frame makes the table; a detail opened without it (a link, a test) makes it here.
    FMDBsqlite::openWithCartForSQLdate();
    bool found = false;
    FMDBsqlite::forinCommodityModelWithCId(cid, [&](const std::optional<std::string>& row) { found = row.has_value(); });
    if (found) return "已经添加过了";
    insert();
    return "添加成功";
}

std::optional<std::string> serviceRefusal(const kit::Json& answer) {
    const kit::Json& status = kit::member(answer, "status");
    const kit::Json& result = kit::member(answer, "result");
    if (!kit::isScalar(status) || kit::intValue(status) != 0 || !result.is_string()) return std::nullopt;
    return result.get<std::string>();
}
