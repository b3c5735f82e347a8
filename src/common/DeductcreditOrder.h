#pragma once
// The order-confirmation preview shared by the fruit and the adoption order confirmations: the most
// of each coin the order may use, the amounts, the default delivery method and, for fruit orders,
// the delivery choices and the default address.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral: a coin maximum of 0 or "0" reads as 0 either way.
#include "common/Cents.h"
#include "common/DispatchlistModel.h"
#include "kit/foundation/Json.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The coins an order may be paid in part with, in the order the fruit confirmation lists and
// deducts them.
enum class Coin : std::size_t { fruit, seed, preferential, cloud };
inline constexpr std::size_t kCoinCount = 4;
template <class T>
using PerCoin = std::array<T, kCoinCount>;

struct DeductcreditOrder {
    kit::Json deductcredit;    // fruit coin (水果币) maximum
    kit::Json deductcredit6;   // seed coin (种子币) maximum
    kit::Json deductcredit2;   // cloud fruit (云果) maximum
    kit::Json deductcredit11;  // preferential coin (惠币) maximum
    kit::Json totalprice;
    kit::Json weight;
    kit::Json addressid;       // `address`.id; fruit previews only
    kit::Json dispatchname;    // `dispatch`.dispatchname
    kit::Json price;           // `dispatch`.price: the default method's fee
    kit::Json dispathchid;     // `dispatch`.id: sent back when the order is created
    kit::Json realprice;
    kit::Json goods_price;
    kit::Json fromcart;        // sent back as it came
    std::vector<DispatchlistModel> listArr;  // `dispatch_list`; fruit previews only
    kit::Json dispatchlistid;
    kit::Json dispatchlistprice;
    kit::Json dispatchlistname;

    // The `result` of a preview answer as the adoption confirmation reads it: every field but
    // `addressid` and `listArr`.
    static DeductcreditOrder fromAdoptionPreview(const kit::Json& result);
    // As the fruit confirmation reads it: also `addressid` from `address` and one option per
    // entry of `dispatch_list`, in order, when that member is an array.
    static DeductcreditOrder fromFruitPreview(const kit::Json& result);

    // The maximum of a coin as the service sent it (shown unchanged on the coin's row).
    const kit::Json& coinMaximum(Coin coin) const;
    // The four maxima in cents; a maximum below zero (or not a number) offers nothing: 0.
    PerCoin<Cents> coinMaxima() const;
};

// What the switched-on coins take off an amount, on the fruit order confirmation.
struct CoinDeductions {
    // The switches as they stand after the rule: a coin without a maximum is off, the seed coin
    // yields to the fruit coin, and a preferential coin that uses the amount up switches the
    // cloud fruit off.
    PerCoin<bool> on{};
    // For a coin that is on but takes less than its maximum (the amount ran out): what it takes.
    PerCoin<std::optional<Cents>> partial{};
    // What is left to pay; never below zero.
    Cents payable;
};

// The coin rule: the coins that are on take, in the order fruit or seed coin, preferential coin,
// cloud fruit, each its maximum while enough of `base` remains and otherwise what is left. Exact to
// the cent; a base below zero counts as zero. Which of fruit and seed coin was switched on last is
// the caller's to settle; when both are on, the fruit coin counts.
CoinDeductions deductCoins(const PerCoin<Cents>& maxima, PerCoin<bool> on, Cents base);
