#pragma once
// One line of the shop cart: the goods, its unit price, the quantity and whether the person has
// selected it for the order.
#include "common/Cents.h"
#include "kit/foundation/Json.h"
#include "store/FruitCommodityDetailModel.h"

#include <cstdint>
#include <optional>
#include <string>

struct GoodsInfoModel {
    std::string goodsid;     // the goods id
    std::string cid;         // the service's cart line id (a row of the local table: the goods id)
    std::string imageName;   // image address
    std::string goodsTitle;
    std::string goodsPrice;  // unit price, as the service wrote it
    std::int32_t goodsNum = 0;
    bool selectState = false;

    // Every field from the member of the same name: texts as their text form, `goodsNum` as its
    // integer value (never below 0), `selectState` as its boolean value.
    static GoodsInfoModel initWithDict(const kit::Json& dict);
    // One line of the service's cart (`list` of the cart answer's `result`); no value for a line
    // without a cart line id or a goods id, which can be neither changed, deleted nor ordered.
    static std::optional<GoodsInfoModel> fromCartLine(const kit::Json& line);
    // A row of the local cart table: quantity 1, not selected.
    static GoodsInfoModel fromLocalRow(const FruitCommodityDetailModel& row);

    // Adds the line, unit price × quantity, to a total of lines.
    void addTo(CentsTotal& total) const { total.add(Cents::of(goodsPrice), goodsNum); }
};
