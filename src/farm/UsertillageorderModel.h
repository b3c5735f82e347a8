#pragma once
// One adoption order of the user (a seedling order of the tillage mall), as the adoption-order list
// answer gives it; also the record the order evaluation reads (`thumb`, `title`, `price`, `total`).
// Values are kept as the service sent them; the goods fields come from the order's first `goods`
// entry and are empty when it has none.
#include "kit/foundation/Json.h"

struct UsertillageorderModel {
    kit::Json ordersn;
    kit::Json statusstr;  // the service's text of the order status
    kit::Json thumb, title, price, total;
    kit::Json iscomment;  // "0" while the order has no comment
    // The order's total: the order row's own `price` as the service gives it; without one, the
    // first goods' price times its quantity, to the cent ("198.00").
    kit::Json sumprice;

    static UsertillageorderModel fromJson(const kit::Json& element);
};
