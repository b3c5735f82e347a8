/*
 * Builds the three orchard row records from one element of a list answer and works out what a tree
 * row shows. Each fromJson copies the element's own fields first, then the goods fields from its
 * first `goods` entry. display and deletionDd read the tree's four state flags in a fixed order,
 * so the first rule that matches decides.
 */
#include "farm/OrchardListModels.h"

using kit::copyMembers;
using kit::equalsLiteral;

namespace {

// Only entry 0 is read, so every fromJson below ignores any later goods entries.
const kit::Json& firstGoods(const kit::Json& element) { return kit::element(kit::member(element, "goods"), 0); }

}  // namespace

std::optional<MyTreeModel::Display> MyTreeModel::display() const {
    const auto is = [](const kit::Json& value, const char* literal) { return equalsLiteral(value, literal); };
    // A tree with isseeding "0" shows the planting state whatever its other flags say.
    if (is(isseeding, "0")) return Display{"可种植", "立即种植"};
    // The growing state needs all three other flags at "0". A value outside these rules, such as
    // isseeding "2" with every other flag "0", falls through to nullopt.
    if (is(isseeding, "1") && is(isgrowned, "0") && is(iskw, "0") && is(isseedover, "0")) {
        return Display{"正在生长中", "果树养护"};
    }
    if (is(isgrowned, "1") && is(iskw, "0") && is(isseedover, "0")) return Display{"已成熟", "立即采摘"};
    // Finished is checked before withered, so a tree flagged as both shows the finished state.
    if (is(isseedover, "1")) return Display{"已结期", "删除订单"};
    if (is(iskw, "1")) return Display{"已枯萎", "删除订单"};
    return std::nullopt;
}

std::optional<std::string> MyTreeModel::deletionDd() const {
    // A delete `dd` comes only for a planted tree. It follows display's order: finished gives "1",
    // then withered gives "0".
    if (!equalsLiteral(isseeding, "1")) return std::nullopt;
    if (equalsLiteral(isseedover, "1")) return "1";
    if (equalsLiteral(iskw, "1")) return "0";
    return std::nullopt;
}

MyTreeModel MyTreeModel::fromJson(const kit::Json& element) {
    MyTreeModel m;
    // The service's "id" goes to fid.
    copyMembers(m, element,
                {{&MyTreeModel::isseeding, "isseeding"},
                 {&MyTreeModel::iskw, "iskw"},
                 {&MyTreeModel::isgrowned, "isgrowned"},
                 {&MyTreeModel::isseedover, "isseedover"},
                 {&MyTreeModel::fid, "id"}});
    copyMembers(m, firstGoods(element),
                {{&MyTreeModel::thumb, "thumb"},
                 {&MyTreeModel::title, "title"},
                 {&MyTreeModel::total, "total"},
                 {&MyTreeModel::seedmoney1, "seedmoney1"},
                 {&MyTreeModel::seedmoney2, "seedmoney2"}});
    return m;
}

OtherFruitFoodModel OtherFruitFoodModel::fromJson(const kit::Json& element) {
    OtherFruitFoodModel m;
    // Here the element's "id" becomes orderid.
    copyMembers(m, element,
                {{&OtherFruitFoodModel::orderid, "id"},
                 {&OtherFruitFoodModel::userinfo, "userinfo"},
                 {&OtherFruitFoodModel::seedmoney1, "seedmoney1"},
                 {&OtherFruitFoodModel::seedmoney2, "seedmoney2"},
                 {&OtherFruitFoodModel::acttime, "acttime"}});
    copyMembers(m, firstGoods(element),
                {{&OtherFruitFoodModel::thumb, "thumb"},
                 {&OtherFruitFoodModel::title, "title"},
                 {&OtherFruitFoodModel::total, "total"}});
    return m;
}

FruitFoodModel FruitFoodModel::fromJson(const kit::Json& element) {
    FruitFoodModel m;
    copyMembers(m, element,
                {{&FruitFoodModel::ordersn, "ordersn"},
                 {&FruitFoodModel::goodsprice, "goodsprice"},
                 {&FruitFoodModel::orderid, "id"},
                 {&FruitFoodModel::seedmoney1, "seedmoney1"},
                 {&FruitFoodModel::seedmoney2, "seedmoney2"},
                 {&FruitFoodModel::isseedover, "isseedover"}});
    copyMembers(m, firstGoods(element),
                {{&FruitFoodModel::thumb, "thumb"}, {&FruitFoodModel::title, "title"}, {&FruitFoodModel::total, "total"}});
    return m;
}
