#include "farm/UsertillageorderModel.h"

UsertillageorderModel UsertillageorderModel::fromJson(const kit::Json& element) {
    using kit::member;
    const kit::Json& goods = kit::element(member(element, "goods"), 0);
    UsertillageorderModel m;
    m.ordersn = member(element, "ordersn");
    m.statusstr = member(element, "statusstr");
    m.thumb = member(goods, "thumb");
    m.title = member(goods, "title");
    m.price = member(goods, "price");
    m.total = member(goods, "total");
    m.iscomment = member(element, "iscomment");
    return m;
}
