#include "farm/OrchardListModels.h"

using kit::equalsLiteral;
using kit::member;

namespace {

const kit::Json& firstGoods(const kit::Json& element) { return kit::element(member(element, "goods"), 0); }

}  // namespace

std::optional<MyTreeModel::Display> MyTreeModel::display() const {
    const auto is = [](const kit::Json& value, const char* literal) { return equalsLiteral(value, literal); };
    if (is(isseeding, "0")) return Display{"可种植", "立即种植"};
    if (is(isseeding, "1") && is(isgrowned, "0") && is(iskw, "0") && is(isseedover, "0")) {
        return Display{"正在生长中", "果树养护"};
    }
    if (is(isgrowned, "1") && is(iskw, "0") && is(isseedover, "0")) return Display{"已成熟", "立即采摘"};
    if (is(isseedover, "1")) return Display{"已结期", "删除订单"};
    if (is(iskw, "1")) return Display{"已枯萎", "删除订单"};
    return std::nullopt;
}

std::optional<std::string> MyTreeModel::deletionDd() const {
    if (!equalsLiteral(isseeding, "1")) return std::nullopt;
    if (equalsLiteral(isseedover, "1")) return "1";
    if (equalsLiteral(iskw, "1")) return "0";
    return std::nullopt;
}

MyTreeModel MyTreeModel::fromJson(const kit::Json& element) {
    const kit::Json& goods = firstGoods(element);
    MyTreeModel m;
    m.thumb = member(goods, "thumb");
    m.title = member(goods, "title");
    m.isseeding = member(element, "isseeding");
    m.iskw = member(element, "iskw");
    m.isgrowned = member(element, "isgrowned");
    m.isseedover = member(element, "isseedover");
    m.total = member(goods, "total");
    m.seedmoney1 = member(goods, "seedmoney1");
    m.seedmoney2 = member(goods, "seedmoney2");
    m.fid = member(element, "id");
    return m;
}

OtherFruitFoodModel OtherFruitFoodModel::fromJson(const kit::Json& element) {
    const kit::Json& goods = firstGoods(element);
    OtherFruitFoodModel m;
    m.orderid = member(element, "id");
    m.userinfo = member(element, "userinfo");
    m.thumb = member(goods, "thumb");
    m.title = member(goods, "title");
    m.total = member(goods, "total");
    m.seedmoney1 = member(element, "seedmoney1");
    m.seedmoney2 = member(element, "seedmoney2");
    m.acttime = member(element, "acttime");
    return m;
}

FruitFoodModel FruitFoodModel::fromJson(const kit::Json& element) {
    const kit::Json& goods = firstGoods(element);
    FruitFoodModel m;
    m.ordersn = member(element, "ordersn");
    m.goodsprice = member(element, "goodsprice");
    m.orderid = member(element, "id");
    m.seedmoney1 = member(element, "seedmoney1");
    m.seedmoney2 = member(element, "seedmoney2");
    m.isseedover = member(element, "isseedover");
    m.thumb = member(goods, "thumb");
    m.title = member(goods, "title");
    m.total = member(goods, "total");
    return m;
}
