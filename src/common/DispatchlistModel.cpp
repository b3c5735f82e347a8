/*
 * Reads one delivery option from its answer entry and checks a delivery fee, keeping it only when
 * cents hold it exactly and it is not negative.
 */
#include "common/DispatchlistModel.h"

DispatchlistModel DispatchlistModel::fromAnswer(const kit::Json& entry) {
    using M = DispatchlistModel;
    M m;
    kit::copyMembers(m, entry,
                     {{&M::dispatchlistid, "id"}, {&M::dispatchlistprice, "price"}, {&M::dispatchlistname, "dispatchname"}});
    return m;
}

std::optional<Cents> deliveryFee(const kit::Json& fee) {
    const auto amount = Cents::exactly(fee);
    if (!amount || *amount < Cents()) return std::nullopt;
    return amount;
}
