// The tillage goods records (seedling and guard dog) read from a goods-detail answer, the purchase
// rules the detail page checks, and the detail page's views showing them: the price and quantity
// block with its stepper, the header, the detail images and the order confirmation's goods row.
#include "FuzzSupport.h"
#include "FuzzViews.h"
#include "common/Cents.h"
#include "farm/ProductDetailView.h"
#include "farm/TillageDetailViewController.h"
#include "farm/TillageDetailViews.h"
#include "farm/TillageGoodsModels.h"
#include "farm/TillageOrderCells.h"

namespace {

template <class Record>
void readGoods(const Record& r) {
    fuzz::readFields(r, {&Record::title, &Record::marketprice, &Record::sales, &Record::deduct1, &Record::userbuy,
                         &Record::groupbuy, &Record::levelbuy, &Record::total, &Record::istime, &Record::timebuy,
                         &Record::maxbuy, &Record::pcate, &Record::ccate, &Record::rgmax, &Record::canbuy});
    fuzz::keep((Cents::of(r.marketprice) * kit::integerValue(r.maxbuy)).fixed2());
}

// The stepper as a person would tap it: up, ten-fold, down.
void tapStepper(ProductDetailView& block) {
    for (int tag : {1, 1, 2, 2, 0, 2, 1, 0}) block.clickBtn(tag);
    fuzz::keep(block.numberTF->text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::setUpViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    // The detail page reads the answer's `result`; the walk also tries the records on every object.
    fuzz::forEachNode(
        answer,
        [](const kit::Json& node) {
            const auto seedling = TillageCommodityDetailModel::fromDetail(node);
            readGoods(*seedling);
            fuzz::readFields(*seedling, {&TillageCommodityDetailModel::cid, &TillageCommodityDetailModel::seeddays,
                                         &TillageCommodityDetailModel::canrg});
            fuzz::keep(tillageRefusal(*seedling));
            const auto dog = TillageDogModel::fromDetail(node);
            readGoods(*dog);

            auto header = std::make_shared<TillageHeaderView>(kit::ui::Rect{0, 0, 375, 575});
            header->setDetailModel(seedling);
            tapStepper(*header->itemDV);
            header->pcate = "244";
            header->setDogModel(dog);
            tapStepper(*header->itemDV);
            header->itemDV->layoutSubviews();

            auto images = std::make_shared<DetailViewCell>();
            images->setModel(*seedling);
            images->layoutSubviews();
            images->setDogmodel(*dog);
            images->layoutSubviews();

            auto row = std::make_shared<OrderCell>();
            row->setModel(seedling);
            row->layoutSubviews();
            row->setDogmodel(dog);
            row->layoutSubviews();
        },
        16);
    fuzz::settle();
    return 0;
}
