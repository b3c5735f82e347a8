#include "common/DispatchlistModel.h"

DispatchlistModel DispatchlistModel::fromAnswer(const kit::Json& entry) {
    using M = DispatchlistModel;
    M m;
    kit::copyMembers(m, entry,
                     {{&M::dispatchlistid, "id"}, {&M::dispatchlistprice, "price"}, {&M::dispatchlistname, "dispatchname"}});
    return m;
}
