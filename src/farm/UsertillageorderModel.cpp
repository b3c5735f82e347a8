/*
 * Parses one order element of the adoption-order list answer.
 */
#include "farm/UsertillageorderModel.h"

#include "common/Cents.h"

#include <algorithm>

UsertillageorderModel UsertillageorderModel::fromJson(const kit::Json& element) {
    using M = UsertillageorderModel;
    M m;
    kit::copyMembers(m, element, {{&M::ordersn, "ordersn"}, {&M::statusstr, "statusstr"}, {&M::iscomment, "iscomment"}});
    kit::copyMembers(m, kit::element(kit::member(element, "goods"), 0),
                     {{&M::thumb, "thumb"}, {&M::title, "title"}, {&M::price, "price"}, {&M::total, "total"}});
    m.sumprice = kit::member(element, "price");
    // Used only when the row has no scalar price: unit price times total, with a negative total
    // taken as zero. For example, 99 × 2 gives "198.00" and a total of "-1" gives "0.00".
    if (!kit::isScalar(m.sumprice) && kit::isScalar(m.price)) {
        m.sumprice = (Cents::of(m.price) * std::max(kit::integerValue(m.total), std::int64_t{0})).fixed2();
    }
    return m;
}
