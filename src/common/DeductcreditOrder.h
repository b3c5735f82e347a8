#pragma once
// The order-confirmation preview shared by the fruit and the adoption order confirmations: the most
// of each coin the order may use, the amounts, the default delivery method and, for fruit orders,
// the delivery choices and the default address.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral: a coin maximum of 0 or "0" reads as 0 either way.
#include "common/DispatchlistModel.h"
#include "kit/foundation/Json.h"

#include <vector>

struct DeductcreditOrder {
    kit::Json deductcredit;    // fruit coin (水果币) maximum
    kit::Json deductcredit6;   // seed coin (种子币) maximum
    kit::Json deductcredit2;   // cloud fruit (云果) maximum
    kit::Json deductcredit11;  // preferential coin (惠币) maximum
    kit::Json totalprice;
    kit::Json weight;
    kit::Json addressid;       // `address`.id; fruit previews only
    kit::Json dispatchname;    // `dispatch`.dispatchname
    kit::Json price;           // `dispatch`.price: the default method's fee
    kit::Json dispathchid;     // `dispatch`.id: sent back when the order is created
    kit::Json realprice;
    kit::Json goods_price;
    kit::Json fromcart;        // sent back as it came
    std::vector<DispatchlistModel> listArr;  // `dispatch_list`; fruit previews only
    kit::Json dispatchlistid;
    kit::Json dispatchlistprice;
    kit::Json dispatchlistname;

    // The `result` of a preview answer as the adoption confirmation reads it: every field but
    // `addressid` and `listArr`.
    static DeductcreditOrder fromAdoptionPreview(const kit::Json& result);
    // As the fruit confirmation reads it: also `addressid` from `address` and one option per
    // entry of `dispatch_list`, in order, when that member is an array.
    static DeductcreditOrder fromFruitPreview(const kit::Json& result);
};
