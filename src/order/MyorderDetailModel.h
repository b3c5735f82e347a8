#pragma once
// One shop order in detail, as the order-detail answer gives it: `result` holds the objects
// `address` and `order` and the array `goods`, whose first entry is the goods shown. Values are
// kept as the service sent them; a missing member stays empty (null).
#include "kit/foundation/Json.h"

struct MyorderDetailModel {
    kit::Json status, iscomment;  // kept, not shown
    kit::Json canrefund;          // as an integer: 1 gives the refund button its action
    kit::Json refundid;           // "0" when no refund request exists
    kit::Json orderid;            // `order`.id
    kit::Json address, mobile, realname;  // of `address`
    kit::Json price, thumb, title, total;  // of the first goods
    kit::Json deductprice;        // `order`.price: the amount of the order
    kit::Json deductcredit, deductcredit6, deductcredit11, deductcredit2;  // the four coin deductions

    // As my orders fills it: the consignee's address, phone and name only when they are texts.
    static MyorderDetailModel fromListAnswer(const kit::Json& answer);
    // As the payment-success page fills it: every member as it comes.
    static MyorderDetailModel fromPaymentAnswer(const kit::Json& answer);
};
