#include "store/FruitCommodityDetailModel.h"

#include "store/ImageAddresses.h"

FruitCommodityDetailModel FruitCommodityDetailModel::fromGoodsDetail(const kit::Json& goods) {
    FruitCommodityDetailModel m;
    m.cid = kit::member(goods, "id");
    m.title = kit::member(goods, "title");
    m.costprice = kit::member(goods, "marketprice");
    m.fruitcoin = kit::member(goods, "deduct");
    m.deduct1 = kit::member(goods, "deduct1");
    m.thumbImages.push_back(kit::textOf(kit::member(goods, "thumb")));
    m.detailImages = store::imageAddresses(kit::member(goods, "images"));
    m.userbuy = kit::member(goods, "userbuy");
    m.groupbuy = kit::member(goods, "groupbuy");
    m.levelbuy = kit::member(goods, "levelbuy");
    m.total = kit::member(goods, "total");
    m.istime = kit::member(goods, "istime");
    m.timebuy = kit::member(goods, "timebuy");
    m.maxbuy = kit::member(goods, "maxbuy");
    m.pcate = kit::member(goods, "pcate");
    m.ccate = kit::member(goods, "ccate");
    m.rgmax = kit::member(goods, "rgmax");
    m.canbuy = kit::member(goods, "canbuy");
    m.sale_state = kit::member(goods, "sales");
    return m;
}

FruitCommodityDetailModel FruitCommodityDetailModel::fromPreviewGoods(const kit::Json& entry) {
    FruitCommodityDetailModel m;
    m.cid = kit::member(entry, "goodsid");
    m.title = kit::member(entry, "title");
    m.total = kit::member(entry, "total");
    m.costprice = kit::member(entry, "marketprice");
    m.thumbImages.push_back(kit::textOf(kit::member(entry, "thumb")));
    return m;
}
