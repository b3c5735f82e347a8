#pragma once
// The withdrawal rules of the cloud-fruit page, as its load answer gives them (number or text,
// shown by their text form).
#include "kit/foundation/Json.h"

struct CloudFruitModel {
    kit::Json zhouqi;                // the period, in days
    kit::Json cishu;                 // withdrawals the period allows
    kit::Json tax;                   // the service fee, in per cent
    kit::Json withdrawmoney_beishu;  // an amount must be a multiple of this
};
