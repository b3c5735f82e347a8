#pragma once
// One delivery option of a fruit order-confirmation preview.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue,
// kit::doubleValue or kit::equalsLiteral.
#include "common/Cents.h"
#include "kit/foundation/Json.h"

#include <optional>

struct DispatchlistModel {
    kit::Json dispatchlistid;     // "id"
    kit::Json dispatchlistprice;  // "price"
    kit::Json dispatchlistname;   // "dispatchname"

    // One entry of the preview's `dispatch_list`.
    static DispatchlistModel fromAnswer(const kit::Json& entry);
};

// A delivery fee an order can count: an amount that cents hold (Cents::exactly) and that is not
// below zero. Nothing for anything else (-3, 1e308, a text without digits, null): such a fee counts
// as none.
std::optional<Cents> deliveryFee(const kit::Json& fee);
