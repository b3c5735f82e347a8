/*
 * Turns a goods-detail answer into a seedling or dog record and applies the seedling purchase
 * rules. The fields both records share are read by one template. The seedling record adds its id,
 * allowance and growing days, and derives its stock and per-order bound. tillageRefusal checks the
 * rules in a fixed order and returns the first failure.
 */
#include "farm/TillageGoodsModels.h"

#include "store/ImageAddresses.h"

#include <algorithm>

namespace {

// The fields both records read the same way from `goods`.
template <class Record>
void fillCommon(Record& r, const kit::Json& goods) {
    using kit::member;
    r.title = member(goods, "title");
    r.marketprice = member(goods, "marketprice");
    r.sales = member(goods, "sales");
    r.deduct1 = member(goods, "deduct1");
    // Adds an entry only when `thumb` is present, so thumbImages holds at most one address.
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
    // seeddays sits beside `goods` in `result`, not inside it.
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

std::int64_t TillageCommodityDetailModel::stock() const {
    if (total.is_null()) return kUnlimited;
    const std::int64_t value = kit::intValue(total);
    // Any other value is kept as is, so 0 or a negative stock stays below 1 and is refused. For
    // example, "5" gives 5 and "-1" gives kUnlimited.
    return value == -1 ? kUnlimited : value;
}

std::int64_t TillageCommodityDetailModel::mostPerOrder() const {
    const std::int64_t perOrder = kit::intValue(maxbuy);
    // For example, maxbuy 10, canrg 3 and total -1 give min(10, 3, kUnlimited) = 3. With maxbuy 0,
    // canrg 50 and total 20, the per-order limit is ignored and the result is 20.
    return std::min({perOrder >= 1 ? perOrder : kUnlimited, std::int64_t{kit::intValue(canrg)}, stock()});
}

std::optional<std::string> tillageRefusal(const TillageCommodityDetailModel& m) {
    using kit::equalsLiteral;
    using kit::intValue;
    // canbuy must equal 1 exactly; anything else, including an absent value, is refused as off
    // sale.
    if (intValue(m.canbuy) != 1) return "商品已下架";
    // An exhausted purchase flag and an allowance below 1 give the same message.
    if (intValue(m.userbuy) == 0 || intValue(m.canrg) < 1) return "您已超出购买上限";
    if (equalsLiteral(m.groupbuy, "0") || equalsLiteral(m.levelbuy, "0")) return "您不能购买此商品，请联系客服";
    if (m.stock() < 1) return "库存不足，无法购买";
    // Refused only when both flags are "1"; a time-limited sale that is still running passes.
    if (equalsLiteral(m.istime, "1") && equalsLiteral(m.timebuy, "1")) return "限时购活动已经结束，请下次再来";
    return std::nullopt;
}
