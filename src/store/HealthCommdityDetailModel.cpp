/*
 * Builds a health goods record from a goods-detail object, filling only id, title, price, the
 * single thumb element and the detail images.
 */
#include "store/HealthCommdityDetailModel.h"

#include "store/ImageAddresses.h"

HealthCommdityDetailModel HealthCommdityDetailModel::fromGoodsDetail(const kit::Json& goods) {
    using M = HealthCommdityDetailModel;
    M m;
    kit::copyMembers(m, goods, {{&M::cid, "id"}, {&M::title, "title"}, {&M::costprice, "marketprice"}});
    m.thumbImages.push_back(kit::textOf(kit::member(goods, "thumb")));
    m.detailImages = store::imageAddresses(kit::member(goods, "images"));
    return m;
}
