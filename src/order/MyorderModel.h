#pragma once
// One shop order of my orders, as a list answer's element gives it, and the action buttons its
// row offers. Values are kept as the service sent them (read them with kit::textOf, kit::intValue
// or kit::equalsLiteral); the goods fields come from the order's first `goods` entry and are
// empty when it has none.
#include "kit/foundation/Json.h"

#include <array>
#include <string>

// What a row's button does when tapped.
enum class OrderAction {
    None,        // the button has no action
    Comment,     // "评价": sends the comment request, shows nothing
    AddComment,  // "追加评价": does nothing
    Refund,      // "申请退款" (tag 2) or "退款申请中" (tag 1): the refund-state request, then a refund page
    Logistics,   // "查看物流"
    Receipt,     // "确认收货"
    Delete,      // "删除订单"
};

// One of a row's three buttons. A button no rule gives a title keeps its own (`title` empty) and
// has no action.
struct OrderRowButton {
    bool shown = false;
    std::string title{};
    OrderAction action = OrderAction::None;
    int tag = 0;  // the refund button: 2 for a new application, 1 for a request under way
};

struct MyorderModel {
    kit::Json orderid;    // the order's `id`
    kit::Json ordersn;    // the order number, shown as it is
    kit::Json statusstr;  // the service's status text, shown and handed to the refund change page
    kit::Json thumb, title, price, total;  // of the first goods: image address, title, price, quantity
    kit::Json payprice;   // the order's `price`: its amount
    kit::Json iscomment;  // "0" not evaluated, "1" evaluated
    kit::Json type;       // not filled
    kit::Json refundid;   // the refund request's id; "0" when there is none
    kit::Json canrefund;  // as an integer: 1 allows a refund action
    kit::Json pcate;      // of the first goods: "220" and "239" seedlings, "244" guard dogs, else mall goods
    kit::Json status;     // "1" awaiting shipment, "2" shipped, "3" completed; "-1" also offers deletion

    static MyorderModel fromJson(const kit::Json& element);

    // The row's buttons (iscommentBtn, checkemsBtn, refundBtn): the cell's rules by goods, comment
    // and refund state first, then the list's by status, each later title replacing an earlier
    // one together with its action.
    std::array<OrderRowButton, 3> buttons() const;
};
