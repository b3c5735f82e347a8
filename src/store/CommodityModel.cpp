#include "store/CommodityModel.h"

CommodityModel CommodityModel::fromGoods(const kit::Json& entry) {
    using M = CommodityModel;
    M m;
    kit::copyMembers(m, entry,
                     {{&M::cid, "id"}, {&M::img, "img"}, {&M::goodid, "goodid"}, {&M::name, "name"},
                      {&M::priceold, "priceold"}, {&M::pricenow, "pricenow"}});
    return m;
}
