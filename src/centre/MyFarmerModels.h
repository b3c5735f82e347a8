#pragma once
// One member of the owner's referral team, as a row of the team answer gives it.
#include "kit/foundation/Json.h"

struct MyFarmerModel {
    kit::Json image;             // "avatar": image address
    kit::Json name;              // "nickname"
    kit::Json time;              // "agenttime"
    kit::Json earning;           // not filled
    kit::Json commission_total;  // "commission_total": number or text, as it comes
    kit::Json total;             // not filled
    kit::Json level1, level2, level3;  // not filled
    kit::Json agentcount;        // "agentcount": the member's own team size

    static MyFarmerModel fromJson(const kit::Json& row);
};
