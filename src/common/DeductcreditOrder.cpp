/*
 * Reads an order preview's coin maxima, prices and dispatch into DeductcreditOrder, and shares an
 * amount out among the chosen coins. fromFruitPreview adds the address id and the dispatch list to
 * what fromAdoptionPreview copies; coinMaxima turns each coin's maximum into cents, and
 * deductCoins takes those maxima in a fixed order from the base amount.
 */
#include "common/DeductcreditOrder.h"

#include <algorithm>

DeductcreditOrder DeductcreditOrder::fromAdoptionPreview(const kit::Json& result) {
    using O = DeductcreditOrder;
    O o;
    kit::copyMembers(o, result,
                     {{&O::deductcredit, "deductcredit"}, {&O::deductcredit6, "deductcredit6"},
                      {&O::deductcredit2, "deductcredit2"}, {&O::deductcredit11, "deductcredit11"},
                      {&O::totalprice, "totalprice"}, {&O::weight, "weight"}, {&O::fromcart, "fromcart"},
                      {&O::realprice, "realprice"}, {&O::goods_price, "goods_price"}});
    // The id, name and price come from the nested dispatch member, not from result itself.
    kit::copyMembers(o, kit::member(result, "dispatch"),
                     {{&O::dispathchid, "id"}, {&O::dispatchname, "dispatchname"}, {&O::price, "price"}});
    return o;
}

DeductcreditOrder DeductcreditOrder::fromFruitPreview(const kit::Json& result) {
    DeductcreditOrder o = fromAdoptionPreview(result);
    o.addressid = kit::member(kit::member(result, "address"), "id");
    if (const kit::Json& list = kit::member(result, "dispatch_list"); list.is_array())
        for (const auto& entry : list) o.listArr.push_back(DispatchlistModel::fromAnswer(entry));
    return o;
}

const kit::Json& DeductcreditOrder::coinMaximum(Coin coin) const {
    switch (coin) {
        case Coin::fruit: return deductcredit;
        case Coin::seed: return deductcredit6;
        case Coin::preferential: return deductcredit11;
        case Coin::cloud: return deductcredit2;
    }
    // Reached only by a value outside the four coins, such as a cast from an out-of-range index.
    return kit::nullJson();
}

PerCoin<Cents> DeductcreditOrder::coinMaxima() const {
    PerCoin<Cents> maxima;
    for (std::size_t i = 0; i < kCoinCount; ++i)
        maxima[i] = std::max(Cents(), Cents::of(coinMaximum(static_cast<Coin>(i))));
    return maxima;
}

CoinDeductions deductCoins(const PerCoin<Cents>& maxima, PerCoin<bool> on, Cents base) {
    const auto at = [](Coin coin) { return static_cast<std::size_t>(coin); };
    CoinDeductions d;
    for (std::size_t i = 0; i < kCoinCount; ++i) d.on[i] = on[i] && maxima[i] > Cents();
    // Fruit and seed coins are never used together; when both are chosen, fruit wins.
    if (d.on[at(Coin::fruit)]) d.on[at(Coin::seed)] = false;

    Cents left = std::max(Cents(), base);
    // Takes the coin's share; true when it used the amount up.
    const auto take = [&](Coin coin) {
        if (!d.on[at(coin)]) return false;
        const Cents maximum = maxima[at(coin)];
        // A coin whose whole maximum fits is taken in full and leaves its partial unset; only the
        // coin that uses the rest up gets a partial share.
        if (left < maximum) {
            d.partial[at(coin)] = left;
            left = Cents();
            return true;
        }
        left = left - maximum;
        return false;
    };
    take(Coin::fruit);
    take(Coin::seed);
    // Example: base 10.00, fruit maximum 3.00, preferential maximum 20.00. Fruit takes 3.00,
    // leaving 7.00; preferential takes the 7.00 as a partial share, which switches cloud off, and
    // payable is 0.
    if (take(Coin::preferential)) d.on[at(Coin::cloud)] = false;
    take(Coin::cloud);
    d.payable = left;
    return d;
}
