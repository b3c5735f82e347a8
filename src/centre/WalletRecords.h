#pragma once
// The rows of the wallet's record lists, each read from one element of the list answer's
// result.list and kept as the service sent it (read with kit::textOf or kit::equalsLiteral).
#include "kit/foundation/Json.h"

// A withdrawal record.
struct RecordModel {
    kit::Json createtime, money, status, type;

    static RecordModel fromJson(const kit::Json& element);
};

// A commission earned on an order. `commissioncount` (the accumulated earnings) is the answer's,
// not the row's.
struct MyCommissionModel {
    kit::Json commission, createtime, ordersn, status;
    kit::Json commissioncount;

    static MyCommissionModel fromJson(const kit::Json& element);
    // A row of "0.00" (that text) earned nothing and is left out of the list.
    bool earnsNothing() const { return commission.is_string() && commission.get_ref<const std::string&>() == "0.00"; }
};

// A dividend paid on equity.
struct SharebonusModel {
    kit::Json time;   // "createtime"
    kit::Json money;
    kit::Json gqnum;  // "guquan": the equity it was paid on

    static SharebonusModel fromJson(const kit::Json& element);
};
