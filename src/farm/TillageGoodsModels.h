#pragma once
// One goods detail of the tillage mall, as the goods-detail answer gives it: a fruit-tree seedling
// (category "220") or a guard dog (category "244"). The detail page fills exactly one of them and
// shares that object with its views and with the adoption order confirmation.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when absent). Read them with kit::textOf, kit::intValue or kit::equalsLiteral.
#include "kit/foundation/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TillageCommodityDetailModel {
    kit::Json cid;          // "id": the goods id
    kit::Json title;
    kit::Json marketprice;  // unit price as shown
    kit::Json sales;        // how many were adopted
    kit::Json production;   // nothing fills it
    kit::Json seeddays;     // `result`.seeddays: growing days
    kit::Json deduct1;      // seed coins one unit may deduct
    std::vector<std::string> thumbImages;   // the one `thumb` address, when there is one
    std::vector<std::string> detailImages;  // `images`
    kit::Json canrg;        // how many the user may still adopt; below 1: over the limit
    kit::Json userbuy;      // 0: the user may buy no more
    kit::Json groupbuy;     // "0": the user's group may not buy
    kit::Json levelbuy;     // "0": the user's level may not buy
    kit::Json total;        // stock: "-1" (or absent) unlimited, below 1 none
    kit::Json istime;       // "1": a time-limited sale
    kit::Json timebuy;      // "1" with istime "1": the sale has ended
    kit::Json maxbuy;       // most units per order; below 1: no limit
    kit::Json pcate;        // "220"
    kit::Json ccate;
    kit::Json rgmax;        // most seedlings per person; "1" stops the ten-fold step
    kit::Json canbuy;       // 1: on sale

    // From a detail answer's `result` (its `goods` member, and `seeddays` beside it).
    static std::shared_ptr<TillageCommodityDetailModel> fromDetail(const kit::Json& result);

    // The stock as a bound: kUnlimited when `total` is absent or -1.
    std::int64_t stock() const;
    // The most seedlings one order may hold: the least of the per-order maximum (`maxbuy`, when 1
    // or more), the user's remaining allowance (`canrg`) and the stock. Below 1 when the user may
    // order none at all.
    std::int64_t mostPerOrder() const;

    static constexpr std::int64_t kUnlimited = INT32_MAX;
};

// The first purchase rule a seedling fails, as the alert's message; none when it may be bought.
// An allowance or a stock below 1 counts as none left.
std::optional<std::string> tillageRefusal(const TillageCommodityDetailModel& model);

struct TillageDogModel {
    kit::Json dogid;  // "id": the goods id
    kit::Json title;
    kit::Json marketprice;
    kit::Json sales;
    kit::Json production;  // nothing fills the next three
    kit::Json day;
    kit::Json deduction;
    kit::Json deduct1;
    std::vector<std::string> thumbImages;
    std::vector<std::string> detailImages;
    kit::Json userbuy;  // the next eight are kept; nothing tests them for dogs
    kit::Json groupbuy;
    kit::Json levelbuy;
    kit::Json total;
    kit::Json istime;
    kit::Json timebuy;
    kit::Json maxbuy;  // most dogs per order
    kit::Json pcate;   // "244"
    kit::Json ccate;
    kit::Json rgmax;
    kit::Json canbuy;

    // From a detail answer's `result` (its `goods` member).
    static std::shared_ptr<TillageDogModel> fromDetail(const kit::Json& result);
};
