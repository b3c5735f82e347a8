#pragma once
// A fruit goods' detail; also the row type of the local cart table (Cartcommodity).
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral. A record read back from the cart table holds texts in `cid`, `title`,
// `costprice`, `sale_state`, `stock_quantity` and one `thumbImages` element, and nothing else.
#include "kit/foundation/Json.h"

#include <string>
#include <vector>

struct FruitCommodityDetailModel {
    kit::Json cid;                         // goods detail "id"; preview "goodsid"
    kit::Json title;
    kit::Json costprice;                   // "marketprice"
    kit::Json deduct1;                     // seed coin per item
    kit::Json fruitcoin;                   // "deduct": fruit coin per item
    std::vector<std::string> thumbImages;  // "thumb" as element 0 ("" when absent); the cart's `img`
    std::vector<std::string> detailImages;  // "images"
    kit::Json sale_state;                  // "sales"
    kit::Json stock_quantity;              // never filled from an answer
    kit::Json total;                       // stock (detail) or count (preview); not read back from the cart
    kit::Json canbuy;
    kit::Json userbuy;
    kit::Json groupbuy;
    kit::Json levelbuy;
    kit::Json istime;
    kit::Json timebuy;
    kit::Json maxbuy;
    kit::Json pcate;
    kit::Json ccate;
    kit::Json rgmax;

    // The `goods` object of a goods-detail answer's `result`, as the fruit goods detail reads it.
    static FruitCommodityDetailModel fromGoodsDetail(const kit::Json& goods);
    // One entry of the `goods` list of a cart order-confirmation preview's `result`.
    static FruitCommodityDetailModel fromPreviewGoods(const kit::Json& entry);
};
