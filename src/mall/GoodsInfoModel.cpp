/*
 * Builds cart lines from three sources: a plain dictionary, a line of the service's cart, and a
 * row of the local cart table. The last two rename their fields to the dictionary's keys and go
 * through initWithDict, so the reading of texts and the clamping of the quantity happen in one
 * place.
 */
#include "mall/GoodsInfoModel.h"

#include <algorithm>

GoodsInfoModel GoodsInfoModel::initWithDict(const kit::Json& dict) {
    const auto text = [&](const char* key) { return kit::textOf(kit::member(dict, key)); };
    GoodsInfoModel m;
    m.goodsid = text("goodsid");
    m.cid = text("cid");
    m.imageName = text("imageName");
    m.goodsTitle = text("goodsTitle");
    m.goodsPrice = text("goodsPrice");
    // A negative quantity becomes 0, e.g. -3 gives 0.
    m.goodsNum = std::max(0, kit::intValue(kit::member(dict, "goodsNum")));
    m.selectState = kit::intValue(kit::member(dict, "selectState")) != 0;
    return m;
}

std::optional<GoodsInfoModel> GoodsInfoModel::fromCartLine(const kit::Json& line) {
    const auto& value = [&](const char* key) -> const kit::Json& { return kit::member(line, key); };
    // Both ids must have a non-empty text form, and the check runs before any other field is read.
    if (kit::textOf(value("id")).empty() || kit::textOf(value("goodsid")).empty()) return std::nullopt;
    return initWithDict({{"goodsid", value("goodsid")},
                         {"cid", value("id")},
                         {"imageName", value("thumb")},
                         {"goodsTitle", value("title")},
                         {"goodsPrice", value("marketprice")},
                         {"goodsNum", value("total")},
                         {"selectState", false}});
}

GoodsInfoModel GoodsInfoModel::fromLocalRow(const FruitCommodityDetailModel& row) {
    // goodsid is not set here, so a local row's line keeps an empty goodsid and carries the row's
    // cid; a row without thumbnails gets an empty imageName.
    return initWithDict({{"cid", row.cid},
                         {"imageName", row.thumbImages.empty() ? std::string() : row.thumbImages.front()},
                         {"goodsTitle", row.title},
                         {"goodsPrice", row.costprice},
                         {"goodsNum", 1},
                         {"selectState", false}});
}
