#include "common/DispatchlistModel.h"

DispatchlistModel DispatchlistModel::fromAnswer(const kit::Json& entry) {
    DispatchlistModel m;
    m.dispatchlistid = kit::member(entry, "id");
    m.dispatchlistprice = kit::member(entry, "price");
    m.dispatchlistname = kit::member(entry, "dispatchname");
    return m;
}
