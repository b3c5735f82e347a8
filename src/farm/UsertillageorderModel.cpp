#include "farm/UsertillageorderModel.h"

UsertillageorderModel UsertillageorderModel::fromJson(const kit::Json& element) {
    using M = UsertillageorderModel;
    M m;
    kit::copyMembers(m, element, {{&M::ordersn, "ordersn"}, {&M::statusstr, "statusstr"}, {&M::iscomment, "iscomment"}});
    kit::copyMembers(m, kit::element(kit::member(element, "goods"), 0),
                     {{&M::thumb, "thumb"}, {&M::title, "title"}, {&M::price, "price"}, {&M::total, "total"}});
    return m;
}
