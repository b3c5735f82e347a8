/*
 * Builds fruit goods records from two answer shapes. The full goods-detail object is copied member
 * by member into the matching fields. A cart preview entry fills only id, title, count and price.
 * Both forms store the "thumb" text as the single element of thumbImages, and only the detail form
 * fills detailImages.
 */
#include "store/FruitCommodityDetailModel.h"

#include "store/ImageAddresses.h"

FruitCommodityDetailModel FruitCommodityDetailModel::fromGoodsDetail(const kit::Json& goods) {
    using M = FruitCommodityDetailModel;
    M m;
    // Each pair names a field and the answer key it takes. Several keys differ from the field
    // names: "marketprice" goes into costprice, "deduct" into fruitcoin and "sales" into
    // sale_state. So a key must be changed here, not by renaming the field.
    kit::copyMembers(m, goods,
                     {{&M::cid, "id"}, {&M::title, "title"}, {&M::costprice, "marketprice"},
                      {&M::fruitcoin, "deduct"}, {&M::deduct1, "deduct1"}, {&M::userbuy, "userbuy"},
                      {&M::groupbuy, "groupbuy"}, {&M::levelbuy, "levelbuy"}, {&M::total, "total"},
                      {&M::istime, "istime"}, {&M::timebuy, "timebuy"}, {&M::maxbuy, "maxbuy"},
                      {&M::pcate, "pcate"}, {&M::ccate, "ccate"}, {&M::rgmax, "rgmax"}, {&M::canbuy, "canbuy"},
                      {&M::sale_state, "sales"}});
    // thumbImages always gets exactly one element, even when the answer has no "thumb".
    m.thumbImages.push_back(kit::textOf(kit::member(goods, "thumb")));
    // An "images" member that is absent or not an array leaves detailImages empty.
    m.detailImages = store::imageAddresses(kit::member(goods, "images"));
    return m;
}

FruitCommodityDetailModel FruitCommodityDetailModel::fromPreviewGoods(const kit::Json& entry) {
    using M = FruitCommodityDetailModel;
    M m;
    // The preview names the id "goodsid", and its "total" is the count in the order rather than
    // the stock.
    kit::copyMembers(m, entry,
                     {{&M::cid, "goodsid"}, {&M::title, "title"}, {&M::total, "total"}, {&M::costprice, "marketprice"}});
    m.thumbImages.push_back(kit::textOf(kit::member(entry, "thumb")));
    return m;
}
