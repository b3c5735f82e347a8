#include "store/CommodityModel.h"

CommodityModel CommodityModel::fromGoods(const kit::Json& entry) {
    CommodityModel m;
    m.cid = kit::member(entry, "id");
    m.img = kit::member(entry, "img");
    m.goodid = kit::member(entry, "goodid");
    m.name = kit::member(entry, "name");
    m.priceold = kit::member(entry, "priceold");
    m.pricenow = kit::member(entry, "pricenow");
    return m;
}
