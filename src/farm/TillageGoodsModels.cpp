#include "farm/TillageGoodsModels.h"

#include "store/ImageAddresses.h"

namespace {

// The fields both records read the same way from `goods`.
template <class Record>
void fillCommon(Record& r, const kit::Json& goods) {
    using kit::member;
    r.title = member(goods, "title");
    r.marketprice = member(goods, "marketprice");
    r.sales = member(goods, "sales");
    r.deduct1 = member(goods, "deduct1");
    if (const auto& thumb = member(goods, "thumb"); !thumb.is_null()) r.thumbImages.push_back(kit::textOf(thumb));
    r.detailImages = store::imageAddresses(member(goods, "images"));
    r.userbuy = member(goods, "userbuy");
    r.groupbuy = member(goods, "groupbuy");
    r.levelbuy = member(goods, "levelbuy");
    r.total = member(goods, "total");
    r.istime = member(goods, "istime");
    r.timebuy = member(goods, "timebuy");
    r.maxbuy = member(goods, "maxbuy");
    r.pcate = member(goods, "pcate");
    r.ccate = member(goods, "ccate");
    r.rgmax = member(goods, "rgmax");
    r.canbuy = member(goods, "canbuy");
}

}  // namespace

std::shared_ptr<TillageCommodityDetailModel> TillageCommodityDetailModel::fromDetail(const kit::Json& result) {
    const auto& goods = kit::member(result, "goods");
    auto r = std::make_shared<TillageCommodityDetailModel>();
    fillCommon(*r, goods);
    r->cid = kit::member(goods, "id");
    r->canrg = kit::member(goods, "canrg");
    r->seeddays = kit::member(result, "seeddays");
    return r;
}

std::shared_ptr<TillageDogModel> TillageDogModel::fromDetail(const kit::Json& result) {
    const auto& goods = kit::member(result, "goods");
    auto r = std::make_shared<TillageDogModel>();
    fillCommon(*r, goods);
    r->dogid = kit::member(goods, "id");
    return r;
}
