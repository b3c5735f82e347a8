/*
 * Builds an order row's model from one element of the order-list answer and decides its three
 * buttons. fromJson copies the order's own members and then those of its first goods entry, so
 * every field buttons() reads (pcate, status, iscomment, canrefund, refundid) is in place before
 * any button is decided.
 */
#include "order/MyorderModel.h"

using kit::equalsLiteral;

MyorderModel MyorderModel::fromJson(const kit::Json& element) {
    using M = MyorderModel;
    M m;
    // The order's `price` goes into payprice and the goods' `price` into price, so neither
    // overwrites the other.
    kit::copyMembers(m, element,
                     {{&M::orderid, "id"}, {&M::ordersn, "ordersn"}, {&M::statusstr, "statusstr"}, {&M::payprice, "price"},
                      {&M::iscomment, "iscomment"}, {&M::refundid, "refundid"}, {&M::canrefund, "canrefund"},
                      {&M::status, "status"}});
    kit::copyMembers(m, kit::element(kit::member(element, "goods"), 0),
                     {{&M::thumb, "thumb"}, {&M::title, "title"}, {&M::price, "price"}, {&M::total, "total"},
                      {&M::pcate, "pcate"}});
    return m;
}

std::array<OrderRowButton, 3> MyorderModel::buttons() const {
    std::array<OrderRowButton, 3> b{};
    auto& [first, second, third] = b;
    first.shown = true;
    const auto give = [](OrderRowButton& button, const char* title, OrderAction action, int tag = 0) {
        button.title = title;
        button.action = action;
        button.tag = tag;
    };

    // The cell's rules.
    if (equalsLiteral(pcate, "220") || equalsLiteral(pcate, "239")) {
        // With iscomment "0" these goods get no title here, so the first button shows its own
        // title and has no action.
        if (!equalsLiteral(iscomment, "0")) give(first, "追加评论", OrderAction::None);
    } else {
        if (equalsLiteral(status, "3") && equalsLiteral(iscomment, "0")) {
            give(first, "评价", OrderAction::Comment);
            if (!equalsLiteral(pcate, "244")) {
                third.shown = true;
                give(third, "评价", OrderAction::Comment);
            }
        }
        if (equalsLiteral(status, "3") && equalsLiteral(iscomment, "1")) give(first, "追加评价", OrderAction::AddComment);
        if (kit::intValue(canrefund) == 1) {
            if (equalsLiteral(refundid, "0")) {
                give(first, "申请退款", OrderAction::Refund, 2);
            } else {
                give(first, "退款申请中", OrderAction::Refund, 1);
            }
        }
    }

    // The list's rules.
    if (equalsLiteral(status, "2")) {
        second.shown = true;
        give(second, "查看物流", OrderAction::Logistics);
        // This replaces whatever the cell's rules put in first, tag included, since give resets
        // it. For example, status "2" with canrefund 1 and refundid "0" first gives "申请退款" with
        // tag 2, then ends as "确认收货" with tag 0, and "查看物流" shows beside it.
        give(first, "确认收货", OrderAction::Receipt);
    }
    if (equalsLiteral(status, "3") || equalsLiteral(status, "-1")) {
        second.shown = true;
        give(second, "删除订单", OrderAction::Delete);
    }
    return b;
}
