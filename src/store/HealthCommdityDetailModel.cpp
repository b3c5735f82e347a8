#include "store/HealthCommdityDetailModel.h"

#include "store/ImageAddresses.h"

HealthCommdityDetailModel HealthCommdityDetailModel::fromGoodsDetail(const kit::Json& goods) {
    HealthCommdityDetailModel m;
    m.cid = kit::member(goods, "id");
    m.title = kit::member(goods, "title");
    m.costprice = kit::member(goods, "marketprice");
    m.thumbImages.push_back(kit::textOf(kit::member(goods, "thumb")));
    m.detailImages = store::imageAddresses(kit::member(goods, "images"));
    return m;
}
