// Malls and goods, the cart, order confirmation and creation, payment, orders and addresses.
//
// An order keeps: id, ordersn, status ("0" to pay, "1" to ship, "2" shipped, "3" completed, "-1"
// closed), createtime, price (the amount to pay), goodsprice, dispatchprice, the four deductions
// (deductcredit, deductcredit2, deductcredit6, deductcredit11), canrefund, refundid ("0": none),
// iscomment, address (realname, mobile, address; null for trees and dogs), goods (goodsid, title,
// thumb, price, total, pcate) and, once a refund is asked for, refund (createtime, reason, content).
#include "SampleState.h"

#include <algorithm>
#include <ctime>
#include <variant>

namespace sample {
namespace {

// Formats the current local time with strftime into a 32-byte buffer, so FORMAT must produce fewer
// than 32 characters; the order code uses "%Y%m%d" for order numbers and "%Y-%m-%d %H:%M:%S" for
// creation times.
std::string localTime(const char* format) {
    const std::time_t at = std::time(nullptr);
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// "a,b,c" split at the commas, empty parts left out.
std::vector<std::string> splitList(const std::string& text, char separator = ',') {
    // Walks the text one separator at a time; a part is kept only when it is non-empty. For
    // example, "a,,b" gives "a" then "b", and "" gives no parts at all.
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        // When no separator is left, find returns npos, which is clamped to the text's end, so the
        // last part is still taken and the loop ends once from passes the end.
        const std::size_t to = std::min(text.find(separator, from), text.size());
        if (to > from) parts.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// These three goods categories mark lines that need no delivery address or fee; once such an order
// is paid it completes at once and cannot be refunded.
bool isTreeOrDog(const std::string& pcate) { return pcate == "220" || pcate == "239" || pcate == "244"; }

// One line of an order being previewed or created.
struct Line {
    // Points into the catalogue held by the state, which no call here changes, so the pointer
    // stays valid for the whole answer.
    const Json* goods;  // the catalogue's goods record
    long long total;
    // Empty unless the line was named by cartids; it is the cart line's id, not the goods id.
    std::string cartLine;  // the cart line it comes from, if any
};

// The four coin maxima of a preview of `lines`.
struct Coins {
    // fruit and seed scale with the quantities of the lines; preferential and cloud are amounts
    // per order.
    Cents fruit = 0, seed = 0, preferential = 0, cloud = 0;
};

Coins coinMaxima(const std::vector<Line>& lines, const Json& shopFile, Cents cloudFruit) {
    Coins coins;
    for (const Line& line : lines) {
        // Goods "deduct" is the fruit-coin limit per unit and "deduct1" the seed-coin limit per
        // unit. For example, "2.50" on a line of 3 allows 750 cents.
        coins.fruit += centsOf(line.goods->value("deduct", Json())) * line.total;
        coins.seed += centsOf(line.goods->value("deduct1", Json())) * line.total;
    }
    const Json& fixed = shopFile.value("coins", Json::object());
    coins.preferential = centsOf(fixed.value("deductcredit11", Json()));
    // Cloud fruit is capped both by the shop's fixed maximum and by the current balance; a
    // negative balance counts as 0.
    coins.cloud = std::min(centsOf(fixed.value("deductcredit2", Json())), std::max(Cents(0), cloudFruit));
    return coins;
}

// What the switched-on coins take off `base`, as the confirmation screens show it: fruit coin or
// seed coin (not both), then the preferential coin, then cloud fruit, each its maximum or what is
// left.
Coins deductions(const Coins& maxima, bool fruit, bool seed, bool preferential, bool cloud, Cents base) {
    // The flags are applied in a fixed order, and each step takes from what is left of the base.
    // For example, with a base of 1000, a fruit maximum of 750, a preferential maximum of 500 and
    // cloud fruit on, fruit takes 750, preferential takes 250 and cloud takes 0.
    Coins taken;
    // Starting from a base of at least 0 keeps every part, and so the final price, from going
    // negative.
    Cents left = std::max(Cents(0), base);
    const auto take = [&left](Cents maximum) {
        const Cents part = std::min(left, std::max(Cents(0), maximum));
        left -= part;
        return part;
    };
    // When both fruit and seed are switched on, only the fruit coin is taken.
    if (fruit) taken.fruit = take(maxima.fruit);
    else if (seed) taken.seed = take(maxima.seed);
    if (preferential) taken.preferential = take(maxima.preferential);
    if (cloud) taken.cloud = take(maxima.cloud);
    return taken;
}

// The row used by the cart and by a preview from the cart. The quantity is sent as text.
Json goodsRow(const Line& line) {
    return {{"goodsid", line.goods->value("id", Json(""))},
            {"title", line.goods->value("title", Json(""))},
            {"thumb", line.goods->value("thumb", Json(""))},
            {"marketprice", line.goods->value("marketprice", Json("0.00"))},
            {"total", std::to_string(line.total)}};
}

}  // namespace

// --- malls and goods ---

Json SampleService::State::mallPage(const RecordedRequest& r) {
    // The malls file is keyed by page id. The stored page is sent as the whole answer, without
    // done's status wrapper.
    const auto page = mallsFile.find(r.field("pageid"));
    if (page == mallsFile.end()) return refused(0, "页面不存在");
    return *page;
}

Json SampleService::State::goodsDetail(const RecordedRequest& r) {
    // Catalogue entries are sent whole inside done; the goods record proper is their "goods"
    // member, which is what the other functions read.
    const auto entry = goodsFile.find(r.field("id"));
    if (entry == goodsFile.end()) return refused(0, "商品不存在");
    return done(*entry);
}

// --- cart ---

Json SampleService::State::cartList(const RecordedRequest&) {
    // Cart lines are stored with only id, goodsid and total; each row is rebuilt from the current
    // catalogue entry.
    Json rows = Json::array();
    for (const Json& line : cart) {
        const Json* entry = goods(textOf(line.value("goodsid", Json())));
        // A line whose goods are no longer in the catalogue is left out of the answer but stays in
        // the cart.
        if (!entry) continue;
        // A line without a total counts as 1.
        Json row = goodsRow({&entry->at("goods"), kit::integerValue(line.value("total", Json(1))), {}});
        row["id"] = line.value("id", Json(""));
        rows.push_back(std::move(row));
    }
    return done({{"list", rows}});
}

Json SampleService::State::addToCart(const RecordedRequest& r) {
    // id here is the goods id, not a cart line id.
    const std::string id = r.field("id");
    const long long total = wholeOr(r.field("total"), 0);
    // Unknown goods are refused before the quantity is checked, so a bad id with a bad total gets
    // the goods message.
    if (!goods(id)) return refused(0, "商品不存在");
    if (total < 1) return refused(0, "数量有误");
    // The cart holds at most one line per goods id: adding goods already in the cart raises that
    // line's total instead of adding a line.
    for (Json& line : cart) {
        if (textOf(line.value("goodsid", Json())) == id) {
            line["total"] = kit::integerValue(line.value("total", Json(0))) + total;
            return done("添加成功");
        }
    }
    // New cart line ids take the prefix "c" from newId.
    cart.push_back({{"id", newId("c")}, {"goodsid", id}, {"total", total}});
    return done("添加成功");
}

Json SampleService::State::changeCartLine(const RecordedRequest& r) {
    // A missing or non-numeric total reads as 0 and is refused. The quantity replaces the line's
    // total rather than adding to it.
    const long long total = wholeOr(r.field("total"), 0);
    if (total < 1) return refused(0, "数量有误");
    for (Json& line : cart) {
        // Matched against the cart line's own id, as cartList reports it.
        if (textOf(line.value("id", Json())) == r.field("id")) {
            line["total"] = total;
            return done("修改成功");
        }
    }
    return refused(0, "购物车中没有这件商品");
}

Json SampleService::State::removeCartLines(const RecordedRequest& r) {
    // Ids that match no cart line are ignored, and the answer is success even when nothing was
    // removed.
    const auto ids = splitList(r.field("ids"));
    removeIf(cart, [&](const Json& line) {
        return std::find(ids.begin(), ids.end(), textOf(line.value("id", Json()))) != ids.end();
    });
    return done("删除成功");
}

// --- confirmation and creation ---

namespace {

// The lines a preview or creation names, or an error text.
std::variant<std::vector<Line>, std::string> linesOf(SampleService::State& s, const RecordedRequest& r) {
    // Three request forms are checked in a fixed order: "goods" first, then "cartids", then a
    // single id and total. Any bad part rejects the whole request.
    std::vector<Line> lines;
    // The middle field of each entry is read but never used. Because splitList drops empty parts,
    // "5,,2" yields only two fields, so its total reads as 0 and the request is refused.
    if (r.has("goods")) {  // "id,option,total|id,option,total"
        for (const std::string& part : splitList(r.field("goods"), '|')) {
            const auto fields = splitList(part);
            const Json* entry = fields.empty() ? nullptr : s.goods(fields[0]);
            const long long total = fields.size() >= 3 ? wholeOr(fields[2], 0) : 0;
            // Returning a string selects the error alternative of the variant; callers turn it
            // into a refusal with their own status.
            if (!entry || total < 1) return std::string("商品不存在或数量有误");
            lines.push_back({&entry->at("goods"), total, {}});
        }
    } else if (r.has("cartids")) {
        // Quantities come from the cart lines, and each line remembers its cart id.
        for (const std::string& id : splitList(r.field("cartids"))) {
            const auto line = std::find_if(s.cart.begin(), s.cart.end(),
                                           [&](const Json& l) { return textOf(l.value("id", Json())) == id; });
            // A cart id that is missing, or whose goods have left the catalogue, refuses the whole
            // request.
            const Json* entry = line == s.cart.end() ? nullptr : s.goods(textOf(line->value("goodsid", Json())));
            if (!entry) return std::string("购物车中没有这件商品");
            lines.push_back({&entry->at("goods"), kit::integerValue(line->value("total", Json(1))), id});
        }
    } else {
        // The single-goods form always adds one line or fails, so only the first two forms can
        // reach the empty check below, for example "goods=" with no parts.
        const Json* entry = s.goods(r.field("id"));
        const long long total = wholeOr(r.field("total"), 0);
        if (!entry || total < 1) return std::string("商品不存在或数量有误");
        lines.push_back({&entry->at("goods"), total, {}});
    }
    // Ensures that every order created from these lines has at least one goods line, which
    // payWithCloudFruit relies on through at(0).
    if (lines.empty()) return std::string("没有选择商品");
    return lines;
}

bool delivered(const std::vector<Line>& lines) {
    // An order needs delivery when any line is ordinary goods. A mix of a tree and ordinary goods
    // therefore counts as delivered.
    return std::any_of(lines.begin(), lines.end(),
                       [](const Line& l) { return !isTreeOrDog(textOf(l.goods->value("pcate", Json()))); });
}

Cents goodsAmount(const std::vector<Line>& lines) {
    Cents sum = 0;
    // The goods amount uses marketprice times quantity. The delivery fee and coins are handled
    // separately.
    for (const Line& line : lines) sum += centsOf(line.goods->value("marketprice", Json())) * line.total;
    return sum;
}

const Json* defaultAddress(const Json& addresses) {
    // The first row marked "1" is used; otherwise the first address stands in. The result is null
    // only when there are no addresses.
    for (const Json& address : addresses)
        if (textOf(address.value("isdefault", Json())) == "1") return &address;
    return addresses.empty() ? nullptr : &addresses.front();
}

// Expects the shop file to have a "dispatch" array; at() throws if the member is absent.
const Json* dispatchOf(const Json& shopFile, const std::string& id) {
    const Json& list = shopFile.at("dispatch");
    for (const Json& option : list)
        if (textOf(option.value("id", Json())) == id) return &option;
    // An empty id selects the first option, as a chooser with no choice yet would. An unknown
    // non-empty id gives null.
    return id.empty() && !list.empty() ? &list.front() : nullptr;
}

}  // namespace

Json SampleService::State::preview(const RecordedRequest& r) {
    // Nothing is stored. The answer shows the coin maxima, not deductions, because the screen
    // switches coins on itself.
    auto named = linesOf(*this, r);
    if (auto* error = std::get_if<std::string>(&named)) return refused(0, *error);
    const auto& lines = std::get<std::vector<Line>>(named);
    // Cloud fruit is capped by the balance at the time of the preview.
    const Coins maxima = coinMaxima(lines, shopFile, cloudFruit);
    const Cents amount = goodsAmount(lines);
    double weight = 0;
    // centsOf reads the weight with two decimals, so dividing by 100 restores the unit. For
    // example, "1.5" gives 150, then 1.5, times the quantity.
    for (const Line& line : lines) weight += static_cast<double>(centsOf(line.goods->value("weight", Json()))) / 100 * line.total;

    Json result = {{"deductcredit", money(maxima.fruit)},   {"deductcredit6", money(maxima.seed)},
                   {"deductcredit11", money(maxima.preferential)}, {"deductcredit2", money(maxima.cloud)},
                   {"goods_price", money(amount)},          {"totalprice", money(amount)},
                   {"weight", weight},                      {"fromcart", r.has("cartids") ? 1 : 0}};
    // The fee stays 0 for orders that need no delivery.
    Cents fee = 0;
    if (delivered(lines)) {
        // A delivered preview always quotes the first dispatch option and needs at least one in
        // the shop file.
        const Json& first = shopFile.at("dispatch").at(0);
        fee = centsOf(first.value("price", Json()));
        result["dispatch"] = first;
        result["dispatch_list"] = shopFile.at("dispatch");
        // Only the default address's id is sent; when there are no addresses, the member is left
        // out.
        if (const Json* address = defaultAddress(addresses)) result["address"] = {{"id", address->value("id", Json(""))}};
    } else {
        // The shop file may supply its own "no dispatch" entry; otherwise a free one with id "0"
        // is used.
        result["dispatch"] = shopFile.value("noDispatch", Json{{"id", "0"}, {"dispatchname", "无需配送"}, {"price", "0.00"}});
    }
    // realprice is the goods amount plus the fee, before any coin is taken off.
    result["realprice"] = money(amount + fee);
    // Goods rows are added only for a preview from the cart.
    if (r.has("cartids")) {
        Json rows = Json::array();
        for (const Line& line : lines) rows.push_back(goodsRow(line));
        result["goods"] = rows;
    }
    return done(std::move(result));
}

Json SampleService::State::deliveryFee(const RecordedRequest& r) {
    // An empty dispatchid falls back to the first option, as in dispatchOf.
    const Json* option = dispatchOf(shopFile, r.field("dispatchid"));
    if (!option) return refused(0, "配送方式不存在");
    // The chooser takes a fee only as a number.
    return done({{"price", static_cast<double>(centsOf(option->value("price", Json()))) / 100}});
}

// Refusals here carry status 205 rather than the 0 used by the other operations.
Json SampleService::State::createOrder(const RecordedRequest& r) {
    auto named = linesOf(*this, r);
    if (auto* error = std::get_if<std::string>(&named)) return refused(205, *error);
    const auto& lines = std::get<std::vector<Line>>(named);

    Json address = nullptr;
    Cents fee = 0;
    // An address given on an order that needs no delivery is still recorded, but no fee is charged
    // for it.
    if (r.has("addressid")) {
        const auto found = std::find_if(addresses.begin(), addresses.end(), [&](const Json& a) {
            return textOf(a.value("id", Json())) == r.field("addressid");
        });
        if (found == addresses.end()) return refused(205, "收货地址不存在");
        // The stored address joins province, city, area and street into one text with no
        // separators.
        address = {{"realname", found->value("realname", Json(""))},
                   {"mobile", found->value("mobile", Json(""))},
                   {"address", textOf(found->value("province", Json())) + textOf(found->value("city", Json())) +
                                   textOf(found->value("area", Json())) + textOf(found->value("address", Json()))}};
        if (delivered(lines)) {
            const Json* option = dispatchOf(shopFile, r.field("dispatchid"));
            if (!option) return refused(205, "配送方式不存在");
            fee = centsOf(option->value("price", Json()));
        }
    } else if (delivered(lines)) {
        return refused(205, "请选择收货地址");
    }

    const Cents amount = goodsAmount(lines);
    // A coin counts as switched on only when its flag is exactly "1".
    const auto on = [&](const char* flag) { return r.field(flag) == "1"; };
    // Coins are taken off the goods amount plus the fee, so they can cover the delivery fee too.
    // Cloud fruit is only reserved as a deduction here; payWithCloudFruit takes it from the
    // balance.
    const Coins taken = deductions(coinMaxima(lines, shopFile, cloudFruit), on("deduct"), on("deduct6"), on("deduct11"),
                                   on("deduct2"), amount + fee);
    // price cannot go below 0, because deductions never take more than the base.
    const Cents price = amount + fee - taken.fruit - taken.seed - taken.preferential - taken.cloud;

    Json goodsLines = Json::array();
    for (const Line& line : lines)
        goodsLines.push_back({{"goodsid", line.goods->value("id", Json(""))},
                              {"title", line.goods->value("title", Json(""))},
                              {"thumb", line.goods->value("thumb", Json(""))},
                              {"price", line.goods->value("marketprice", Json("0.00"))},
                              {"total", std::to_string(line.total)},
                              {"pcate", line.goods->value("pcate", Json(""))}});
    // One new id serves as both the order's id and the tail of its order number.
    const std::string id = newId("");
    // Orders needing no delivery get the prefix "RG" and the others "SH", followed by today's date
    // and the id.
    const bool adoption = !delivered(lines);
    // New orders go to the front, which keeps the list newest first.
    orders.insert(orders.begin(), Json{{"id", id},
                                       {"ordersn", (adoption ? "RG" : "SH") + localTime("%Y%m%d") + id},
                                       {"status", "0"},
                                       {"createtime", localTime("%Y-%m-%d %H:%M:%S")},
                                       {"price", money(price)},
                                       {"goodsprice", money(amount)},
                                       {"dispatchprice", money(fee)},
                                       {"deductcredit", money(taken.fruit)},
                                       {"deductcredit6", money(taken.seed)},
                                       {"deductcredit11", money(taken.preferential)},
                                       {"deductcredit2", money(taken.cloud)},
                                       {"canrefund", 0},
                                       {"refundid", "0"},
                                       {"iscomment", "0"},
                                       {"address", address},
                                       {"goods", goodsLines}});
    // Cart lines are removed only for the cart form, and only after the order exists, so a refused
    // creation leaves the cart as it was.
    if (r.has("cartids")) {
        const auto ids = splitList(r.field("cartids"));
        removeIf(cart, [&](const Json& line) {
            return std::find(ids.begin(), ids.end(), textOf(line.value("id", Json()))) != ids.end();
        });
    }
    return done({{"orderid", id}});
}

// --- payment ---

Json SampleService::State::orderToPay(const RecordedRequest& r) {
    // Both branches refuse an unknown order.
    const Json* found = order(r.field("orderid"));
    // Without an openid it is the web payment page's poll of the payment state.
    if (!r.has("openid")) {
        if (!found) return refused(0, "订单不存在");
        // paid is true for any status other than "0", including a closed order.
        return done({{"paid", textOf(found->value("status", Json())) != "0"}});
    }
    if (!found) return refused(0, "订单不存在");
    // The "current" member shows the cloud fruit balance; every payment method is reported as
    // available.
    return done({{"order", {{"ordersn", found->value("ordersn", Json(""))}, {"price", found->value("price", Json("0.00"))}}},
                 {"credit", {{"success", 1}, {"current", money(cloudFruit)}}},
                 {"wechat", {{"success", 1}}},
                 {"alipay", {{"success", 1}}}});
}

// The refusal statuses 103, 104 and 108 differ from the 0 used by the other payment calls.
Json SampleService::State::payWithCloudFruit(const RecordedRequest& r) {
    Json* found = order(r.field("orderid"));
    if (!found) return refused(103, "订单数据不存在");
    if (textOf(found->value("status", Json())) != "0") return refused(104, "订单已支付");
    const Cents price = centsOf(found->value("price", Json()));
    const Cents cloudDeduction = centsOf(found->value("deductcredit2", Json()));
    // The balance must cover the price and the cloud deduction fixed at creation. For example, a
    // price of "10.00" with "3.00" deducted needs 13.00: a balance of 12.00 is refused and nothing
    // changes.
    if (price + cloudDeduction > cloudFruit) return refused(108, "余额不足,请充值");
    cloudFruit -= price + cloudDeduction;

    // The first goods line decides how the whole order proceeds after payment.
    const Json& first = found->at("goods").at(0);
    const std::string pcate = textOf(first.value("pcate", Json()));
    (*found)["status"] = isTreeOrDog(pcate) ? "3" : "1";
    (*found)["canrefund"] = isTreeOrDog(pcate) ? 0 : 1;
    // Only category "220" plants a tree. The order must already hold its paid status when plant
    // receives it.
    if (pcate == "220") plant(*found);

    Json address = found->value("address", Json());
    if (!address.is_object()) address = {{"realname", profile.value("realname", Json(""))}, {"mobile", account.mobile}, {"address", ""}};
    return done({{"order", {{"id", found->value("id", Json(""))}, {"openid", openid}, {"price", found->value("price", Json(""))}}},
                 {"address", address}});
}

// Only the Alipay type is told apart; any other type gets the "wx" answer.
Json SampleService::State::startPayment(const RecordedRequest& r) {
    const Json* found = order(r.field("orderid"));
    if (!found) return refused(0, "订单不存在");
    if (r.field("type") == "alipay")
        return done({{"alipay", {{"url", "{{base}}/alipay/pay.php?ordersn=" + textOf(found->value("ordersn", Json()))}}}});
    return done({{"to", "wx" + r.field("orderid")}});
}

// --- orders ---

namespace {

Json firstGoods(const Json& order) {
    // An order with no goods lines yields an empty object, so the list rows still carry one goods
    // entry.
    const Json& goods = order.value("goods", Json::array());
    return goods.empty() ? Json::object() : goods.at(0);
}

}  // namespace

// Three statuses are handed to the orchard lists before any orders are read.
Json SampleService::State::orderList(const RecordedRequest& r) {
    const std::string status = r.field("status");
    if (status == "gs") return treeList(r);
    if (status == "gshi") return fruitList(r);
    if (status == "othergs") return friendTreeList(r);
    // statusText maps each status code to its label; an unknown status gets "".
    const Json& texts = shopFile.value("statusText", Json::object());
    Json rows = Json::array();
    for (const Json& o : orders) {
        const std::string state = textOf(o.value("status", Json()));
        const Json first = firstGoods(o);
        const bool tree = isTreeOrDog(textOf(first.value("pcate", Json())));
        // "rg" keeps every tree or dog order whatever its status, an empty status keeps all
        // orders, and any other value must match the status exactly.
        if (status == "rg" ? !tree : (!status.empty() && state != status)) continue;
        Json row = {{"id", o.value("id", Json(""))},
                    {"ordersn", o.value("ordersn", Json(""))},
                    {"price", o.value("price", Json(""))},
                    {"status", state},
                    {"statusstr", o.value("refundid", Json("0")) != "0" ? Json("退款申请中") : texts.value(state, Json(""))},
                    {"iscomment", o.value("iscomment", Json("0"))},
                    {"canrefund", o.value("canrefund", Json(0))},
                    {"refundid", o.value("refundid", Json("0"))},
                    {"createtime", o.value("createtime", Json(""))},
                    {"goods", Json::array({first})}};
        // Only the first goods line of each order goes into the row.
        rows.push_back(std::move(row));
    }
    // listPage sends the rows on page 1 (or with no page) only, so a paged list ends after one
    // page.
    return listPage(r, std::move(rows));
}

Json SampleService::State::orderDetail(const RecordedRequest& r) {
    const Json* found = order(r.field("id"));
    if (!found) return refused(0, "订单不存在");
    Json address = found->value("address", Json());
    if (!address.is_object())
        address = {{"realname", profile.value("realname", Json(""))}, {"mobile", account.mobile}, {"address", "认养果树，无需配送"}};
    Json orderPart = Json::object();
    // Every listed key is present in the answer; a key the order lacks is sent as "".
    for (const char* key : {"id", "ordersn", "price", "status", "canrefund", "refundid", "iscomment", "deductcredit",
                            "deductcredit2", "deductcredit6", "deductcredit11", "dispatchprice", "goodsprice", "createtime"})
        orderPart[key] = found->value(key, Json(""));
    return done({{"address", address}, {"order", orderPart}, {"goods", found->value("goods", Json::array())}});
}

// One route with three modes: "cancel" withdraws a request, POST files one and anything else shows
// it.
Json SampleService::State::refund(const RecordedRequest& r) {
    Json* found = order(r.field("orderid"));
    if (!found) return refused(0, "订单不存在");
    // Cancel does not check whether a refund was ever asked for; it clears the request either way.
    if (r.has("cancel")) {  // the change page withdraws the request
        (*found)["refundid"] = "0";
        found->erase("refund");
        return done("取消成功");
    }
    if (r.method == "POST") {  // the application: refunddata[reason], refunddata[content]
        // canrefund is 1 only for paid orders of delivered goods, and confirming receipt clears it
        // again.
        if (kit::integerValue(found->value("canrefund", Json(0))) != 1) return refused(0, "该订单不能退款");
        if (r.field("refunddata[reason]").empty()) return refused(0, "请选择退款原因");
        (*found)["refund"] = {{"createtime", localTime("%Y-%m-%d %H:%M:%S")},
                              {"reason", r.field("refunddata[reason]")},
                              {"content", r.field("refunddata[content]")}};
        (*found)["refundid"] = newId("r");
        return done("申请退款成功");
    }
    // Without a stored request, empty fields are shown. The refund amount is the whole order price
    // as a number.
    return done({{"refund", found->value("refund", Json{{"createtime", ""}, {"reason", ""}, {"content", ""}})},
                 {"order", {{"id", found->value("id", Json(""))},
                            {"refundid", found->value("refundid", Json("0"))},
                            {"refundprice", centsOf(found->value("price", Json())) / 100.0}}}});
}

Json SampleService::State::confirmReceipt(const RecordedRequest& r) {
    Json* found = order(r.field("orderid"));
    if (!found) return refused(0, "订单不存在");
    // Only a shipped order ("2") can be received; this sets it to completed and ends refunds.
    if (textOf(found->value("status", Json())) != "2") return refused(0, "订单尚未发货");
    (*found)["status"] = "3";
    (*found)["canrefund"] = 0;
    return done("确认收货成功");
}

Json SampleService::State::comment(const RecordedRequest& r) {
    Json* found = order(r.field("orderid"));
    if (!found) return refused(0, "订单不存在");
    // The comment text itself is not kept, only the flag that the order has one.
    if (r.method == "POST") {
        if (r.field("comments").empty()) return refused(0, "评价内容不能为空");
        (*found)["iscomment"] = "1";
        return done("评价成功");
    }
    return done({{"order", {{"id", found->value("id", Json(""))}, {"iscomment", found->value("iscomment", Json("0"))}}},
                 {"goods", found->value("goods", Json::array())}});
}

Json SampleService::State::deleteRow(const RecordedRequest& r) {
    // Trees and orders share their ids (a tree is its adoption order): the row goes from both.
    const std::string id = r.field("orderid");
    // Both lists are always searched, and the sum is 0 only when neither held the id. Any status
    // of order can be deleted.
    const auto removed = removeIf(trees, [&](const Json& t) { return textOf(t.value("id", Json())) == id; }) +
                         removeIf(orders, [&](const Json& o) { return textOf(o.value("id", Json())) == id; });
    if (removed == 0) return refused(0, "订单不存在");
    return done("删除成功");
}

// --- addresses ---

Json SampleService::State::addressList(const RecordedRequest& r) {
    // With an id this answers one address; without one it answers the list.
    if (r.has("id")) {  // one address
        for (const Json& address : addresses)
            if (textOf(address.value("id", Json())) == r.field("id")) return done({{"address", address}});
        return refused(0, "地址不存在");
    }
    // An empty list gets status 2 and no list member.
    if (addresses.empty()) return refused(2, "暂无收货地址");
    return done({{"list", addresses}});
}

Json SampleService::State::setDefaultAddress(const RecordedRequest& r) {
    const auto found = std::find_if(addresses.begin(), addresses.end(),
                                    [&](const Json& a) { return textOf(a.value("id", Json())) == r.field("id"); });
    if (found == addresses.end()) return refused(0, "地址不存在");
    // Clearing every flag before setting one leaves exactly one default address.
    for (Json& address : addresses) address["isdefault"] = "0";
    (*found)["isdefault"] = "1";
    return done("设置成功");
}

Json SampleService::State::saveAddress(const RecordedRequest& r) {
    // Name, mobile and address are required; province, city and area may be empty.
    for (const char* key : {"realname", "mobile", "address"})
        if (r.field(key).empty()) return refused(0, "请填写完整的收货信息");
    Json fields = Json::object();
    for (const char* key : {"realname", "mobile", "address", "province", "city", "area"}) fields[key] = r.field(key);
    if (r.has("id")) {
        for (Json& address : addresses) {
            if (textOf(address.value("id", Json())) == r.field("id")) {
                // update overwrites all six fields and keeps the row's id and isdefault.
                address.update(fields);
                return done("保存成功");
            }
        }
        return refused(0, "地址不存在");
    }
    fields["id"] = newId("");
    // The first address saved becomes the default.
    fields["isdefault"] = addresses.empty() ? "1" : "0";
    addresses.push_back(std::move(fields));
    return done("保存成功");
}

Json SampleService::State::removeAddress(const RecordedRequest& r) {
    // Read before removal, because the row is gone afterwards.
    const bool wasDefault = std::any_of(addresses.begin(), addresses.end(), [&](const Json& a) {
        return textOf(a.value("id", Json())) == r.field("id") && textOf(a.value("isdefault", Json())) == "1";
    });
    if (removeIf(addresses, [&](const Json& a) { return textOf(a.value("id", Json())) == r.field("id"); }) == 0)
        return refused(0, "地址不存在");
    // When the default is removed, the first remaining address takes its place, so a non-empty
    // list keeps a default.
    if (wasDefault && !addresses.empty()) addresses.front()["isdefault"] = "1";
    return done("删除成功");
}

}  // namespace sample
