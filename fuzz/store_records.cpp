// The records of the local store as the screens fill them from answers: mall and tillage goods
// tiles, the fruit and health goods details, a cart preview's goods and the owner's centre; and a
// goods tile shown in its cell.
#include "FuzzSupport.h"
#include "FuzzViews.h"
#include "common/ShowItemCell.h"
#include "store/CommodityModel.h"
#include "store/FruitCommodityDetailModel.h"
#include "store/HealthCommdityDetailModel.h"
#include "store/ImageAddresses.h"
#include "store/UserInfoModel.h"

// Runs once before any input: logging is quieted and view support is set up so that cells can lay
// out their subviews.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::setUpViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A single cell is shared by every node, so each setCommodity replaces the previous node's
    // tile before the layout runs again.
    const auto cell = std::make_shared<ShowItemCell>();
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    fuzz::forEachNode(answer, [&](const kit::Json& node) {
        using C = CommodityModel;
        const C tile = C::fromGoods(node);
        fuzz::readFields(tile, {&C::cid, &C::img, &C::goodid, &C::name, &C::priceold, &C::pricenow});
        cell->setCommodity(tile);
        cell->layoutSubviews();

        using F = FruitCommodityDetailModel;
        // The same node is read both as a goods detail and as a preview's goods, and both records
        // go through one field list.
        for (const F& fruit : {F::fromGoodsDetail(node), F::fromPreviewGoods(node)}) {
            fuzz::readFields(fruit, {&F::cid, &F::title, &F::costprice, &F::deduct1, &F::fruitcoin, &F::sale_state,
                                     &F::total, &F::canbuy, &F::userbuy, &F::groupbuy, &F::levelbuy, &F::istime,
                                     &F::timebuy, &F::maxbuy, &F::pcate, &F::ccate, &F::rgmax});
            fuzz::keep(fruit.thumbImages);
            fuzz::keep(fruit.detailImages);
        }

        using H = HealthCommdityDetailModel;
        // Only three fields of the health detail are read back.
        const H health = H::fromGoodsDetail(node);
        fuzz::readFields(health, {&H::cid, &H::title, &H::costprice});

        using U = UserInfoModel;
        // The owner's-centre record is read from every node, not only from a centre answer.
        const U owner = U::fromCentre(node);
        fuzz::readFields(owner, {&U::levelname, &U::avatar, &U::nickname, &U::credit1, &U::credit2, &U::credit6,
                                 &U::credit7, &U::credit11, &U::credit12, &U::credit9, &U::credit16, &U::guquan,
                                 &U::uid, &U::createtime, &U::allmoney, &U::toplevename, &U::city});

        // The image addresses are built from the raw node, separately from any record.
        fuzz::keep(store::imageAddresses(node));
    });
    // Runs once after the walk has visited every node.
    fuzz::settle();
    return 0;
}
