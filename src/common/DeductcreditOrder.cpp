#include "common/DeductcreditOrder.h"

DeductcreditOrder DeductcreditOrder::fromAdoptionPreview(const kit::Json& result) {
    const kit::Json& dispatch = kit::member(result, "dispatch");
    DeductcreditOrder o;
    o.deductcredit = kit::member(result, "deductcredit");
    o.deductcredit6 = kit::member(result, "deductcredit6");
    o.deductcredit2 = kit::member(result, "deductcredit2");
    o.deductcredit11 = kit::member(result, "deductcredit11");
    o.totalprice = kit::member(result, "totalprice");
    o.weight = kit::member(result, "weight");
    o.fromcart = kit::member(result, "fromcart");
    o.dispathchid = kit::member(dispatch, "id");
    o.dispatchname = kit::member(dispatch, "dispatchname");
    o.price = kit::member(dispatch, "price");
    o.realprice = kit::member(result, "realprice");
    o.goods_price = kit::member(result, "goods_price");
    return o;
}

DeductcreditOrder DeductcreditOrder::fromFruitPreview(const kit::Json& result) {
    DeductcreditOrder o = fromAdoptionPreview(result);
    o.addressid = kit::member(kit::member(result, "address"), "id");
    if (const kit::Json& list = kit::member(result, "dispatch_list"); list.is_array())
        for (const auto& entry : list) o.listArr.push_back(DispatchlistModel::fromAnswer(entry));
    return o;
}
