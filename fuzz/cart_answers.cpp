// The cart's answers: the lines of a cart answer as rows (GoodsInfoModel) with their totals, and
// whether the service took a cart change (an add, a quantity, a deletion).
#include "FuzzSupport.h"
#include "mall/CartRows.h"
#include "mall/GoodsInfoModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    fuzz::keep(cartRefusal(answer));
    fuzz::forEachNode(answer, [](const kit::Json& node) {
        fuzz::keep(cartRefusal(node));
        if (const auto row = GoodsInfoModel::fromCartLine(node)) {
            fuzz::keep(row->goodsid + row->cid + row->imageName + row->goodsTitle + row->goodsPrice);
            fuzz::keep(row->lineTotal().fixed2());
        }
    });
    return 0;
}
