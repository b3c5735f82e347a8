#pragma once
// A health goods' detail; also inserted into the local cart table (without a count).
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral.
#include "kit/foundation/Json.h"

#include <string>
#include <vector>

struct HealthCommdityDetailModel {
    kit::Json cid;                          // "id"
    kit::Json title;
    kit::Json costprice;                    // "marketprice"
    std::vector<std::string> thumbImages;   // "thumb" as element 0 ("" when absent); the cart's `img`
    std::vector<std::string> detailImages;  // "images"
    kit::Json sale_state;                   // never filled: NULL in the cart row
    kit::Json stock_quantity;               // never filled: NULL in the cart row

    // The `goods` object of a goods-detail answer's `result`, as the health goods detail reads it.
    static HealthCommdityDetailModel fromGoodsDetail(const kit::Json& goods);
};
