// The cart's answers: the lines of a cart answer as rows (GoodsInfoModel) and their total, and
// whether the service took a cart change (an add, a quantity, a deletion).
#include "FuzzSupport.h"
#include "mall/CartRows.h"
#include "mall/GoodsInfoModel.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    fuzz::keep(cartRefusal(answer));
    std::vector<GoodsInfoModel> rows;
    fuzz::forEachNode(answer, [&rows](const kit::Json& node) {
        fuzz::keep(cartRefusal(node));
        if (auto row = GoodsInfoModel::fromCartLine(node)) {
            fuzz::keep(row->goodsid + row->cid + row->imageName + row->goodsTitle + row->goodsPrice);
            rows.push_back(std::move(*row));
        }
    });
    // The total of the lines does not depend on their order.
    CentsTotal forwards, backwards;
    for (auto row = rows.begin(); row != rows.end(); ++row) row->addTo(forwards);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) row->addTo(backwards);
    const Cents total = forwards.held();
    if (total != backwards.held()) std::abort();
    fuzz::keep(total.fixed2());
    return 0;
}
