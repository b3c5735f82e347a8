/*
 * Turns an order-detail answer into a MyorderDetailModel. Order fields come from result.order,
 * goods fields from the first entry of result.goods, and the consignee from result.address. The
 * two public factories differ only in how they take the address values.
 */
#include "order/MyorderDetailModel.h"

namespace {

MyorderDetailModel fromAnswer(const kit::Json& answer, bool addressTextsOnly) {
    using M = MyorderDetailModel;
    M m;
    const auto& result = kit::member(answer, "result");
    // The order's "price" goes into deductprice (the amount paid) and its "id" into orderid, while
    // the goods' "price" fills price.
    kit::copyMembers(m, kit::member(result, "order"),
                     {{&M::status, "status"}, {&M::iscomment, "iscomment"}, {&M::canrefund, "canrefund"},
                      {&M::refundid, "refundid"}, {&M::orderid, "id"}, {&M::deductprice, "price"},
                      {&M::deductcredit, "deductcredit"}, {&M::deductcredit6, "deductcredit6"},
                      {&M::deductcredit11, "deductcredit11"}, {&M::deductcredit2, "deductcredit2"}});
    kit::copyMembers(m, kit::element(kit::member(result, "goods"), 0),
                     {{&M::price, "price"}, {&M::thumb, "thumb"}, {&M::title, "title"}, {&M::total, "total"}});
    const auto& address = kit::member(result, "address");
    for (auto [field, key] : {std::pair{&M::address, "address"}, {&M::mobile, "mobile"}, {&M::realname, "realname"}}) {
        const auto& value = kit::member(address, key);
        // On the list path, an address value that is not a string leaves the field at its default;
        // on the payment path, any value is copied.
        if (!addressTextsOnly || value.is_string()) m.*field = value;
    }
    return m;
}

}  // namespace

MyorderDetailModel MyorderDetailModel::fromListAnswer(const kit::Json& answer) { return fromAnswer(answer, true); }

MyorderDetailModel MyorderDetailModel::fromPaymentAnswer(const kit::Json& answer) { return fromAnswer(answer, false); }
