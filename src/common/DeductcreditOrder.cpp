#include "common/DeductcreditOrder.h"

DeductcreditOrder DeductcreditOrder::fromAdoptionPreview(const kit::Json& result) {
    using O = DeductcreditOrder;
    O o;
    kit::copyMembers(o, result,
                     {{&O::deductcredit, "deductcredit"}, {&O::deductcredit6, "deductcredit6"},
                      {&O::deductcredit2, "deductcredit2"}, {&O::deductcredit11, "deductcredit11"},
                      {&O::totalprice, "totalprice"}, {&O::weight, "weight"}, {&O::fromcart, "fromcart"},
                      {&O::realprice, "realprice"}, {&O::goods_price, "goods_price"}});
    kit::copyMembers(o, kit::member(result, "dispatch"),
                     {{&O::dispathchid, "id"}, {&O::dispatchname, "dispatchname"}, {&O::price, "price"}});
    return o;
}

DeductcreditOrder DeductcreditOrder::fromFruitPreview(const kit::Json& result) {
    DeductcreditOrder o = fromAdoptionPreview(result);
    o.addressid = kit::member(kit::member(result, "address"), "id");
    if (const kit::Json& list = kit::member(result, "dispatch_list"); list.is_array())
        for (const auto& entry : list) o.listArr.push_back(DispatchlistModel::fromAnswer(entry));
    return o;
}
