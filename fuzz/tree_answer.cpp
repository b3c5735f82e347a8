// The tree answer (flag and tree object, or flag and message), the tree record read from it, the
// image addresses and care countdown made from it, and the tree page's information panel and grid
// header showing it.
#include "FuzzSupport.h"
#include "FuzzViews.h"
#include "farm/Countdown.h"
#include "farm/MyFruitTreeDetailReusableView.h"
#include "farm/MyTreeDetailModel.h"
#include "farm/OrchardImages.h"
#include "farm/TreeInformationView.h"

namespace {

void showTree(const std::shared_ptr<const MyTreeDetailModel>& tree) {
    using M = MyTreeDetailModel;
    fuzz::readFields(*tree, {&M::dog, &M::dogfoodimgs, &M::dogid, &M::dogstatus, &M::daynum, &M::level, &M::makenum,
                             &M::maketotal, &M::uniacid, &M::total, &M::grownname, &M::openid, &M::par,
                             &M::seedmoney3, &M::seedmoney4, &M::seedimg, &M::order_id, &M::isgrowned,
                             &M::isseedover, &M::order_openid, &M::seedday, &M::seednum, &M::seed_total});
    fuzz::keep(tree->isOwnTree());
    if (const kit::Json* stage = tree->currentStageImage()) fuzz::keep(orchard::stageImageAddress(*stage));
    for (auto image : {&M::dogfoodimg1, &M::dogfoodimg2, &M::rightimg, &M::leftimg, &M::eatimg})
        fuzz::keep(orchard::dogImageAddress((*tree).*image));

    auto panel = std::make_shared<TreeInformationView>(kit::ui::Rect{0, 0, 375, 150});
    panel->setModel(tree);
    panel->timerFireMethod();  // the countdown's tick, without waiting for it
    panel->stopCountdown();

    auto header = std::make_shared<MyFruitTreeDetailReusableView>();
    header->setModel(tree);
    header->moveBtn();
    header->stopWalk();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::setUpViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    const TreeAnswer read = TreeAnswer::read(answer);
    fuzz::keep(read.message);
    if (read.tree) showTree(read.tree);
    // A tree object wherever it stands in the answer.
    fuzz::forEachNode(
        answer,
        [](const kit::Json& node) {
            if (node.is_object()) showTree(std::make_shared<const MyTreeDetailModel>(MyTreeDetailModel::fromTree(node)));
        },
        8);
    fuzz::settle();
    return 0;
}
