// The orchard lists' rows (my trees, friends' trees, my fruit, my adoption orders) read from a list
// answer's elements, the paged list taking the answer as its first and its next page, and the list
// cells showing the rows, with the friends' ripening countdown.
#include "FuzzSupport.h"
#include "FuzzViews.h"
#include "farm/Countdown.h"
#include "farm/OrchardListCells.h"
#include "farm/OrchardListModels.h"
#include "common/PagedList.h"
#include "farm/UsertillageorderModel.h"

namespace {

// The list as the screens install it, each page answered with `answer` at once.
template <class Row>
void loadPages(const kit::Json& answer, typename PagedList<Row>::Read read) {
    auto host = std::make_shared<kit::ui::View>(kit::ui::Rect{0, 0, 375, 667});
    auto table = std::make_shared<kit::ui::TableView>(kit::ui::Rect{0, 0, 375, 667});
    host->addSubview(table);
    auto list = PagedList<Row>::install(
        table, host, [&answer](int, NetworkTool::Callback done, NetworkTool::Failure) { done(answer); }, read);
    fuzz::settle();  // the header's first page
    list->load(true);
    fuzz::keep(list->rowAt(0));
    fuzz::keep(list->rows.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::setUpViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto myTree = std::make_shared<MyTreeListCell>();
    const auto friendsTree = std::make_shared<OtherFruitFoodCell>();
    const auto myFruit = std::make_shared<MyFruitFoodCell>();
    const auto adoption = std::make_shared<UsertillageOrderCell>();

    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    loadPages<MyTreeModel>(answer, &MyTreeModel::fromJson);
    loadPages<OtherFruitFoodModel>(answer, &OtherFruitFoodModel::fromJson);
    loadPages<FruitFoodModel>(answer, &FruitFoodModel::fromJson);
    loadPages<UsertillageorderModel>(answer, &UsertillageorderModel::fromJson);
    // The lists read result.list; the walk tries each row on every object.
    fuzz::forEachNode(answer, [&](const kit::Json& node) {
        const auto tree = MyTreeModel::fromJson(node);
        fuzz::keep(tree.display());
        fuzz::keep(tree.deletionDd());
        fuzz::readFields(tree, {&MyTreeModel::fid});
        myTree->setModel(tree);

        const auto other = OtherFruitFoodModel::fromJson(node);
        fuzz::readFields(other, {&OtherFruitFoodModel::orderid, &OtherFruitFoodModel::acttime});
        friendsTree->setModel(other);
        friendsTree->timerFireMethod();  // the countdown's tick, without waiting for it
        fuzz::keep(countdown::localDateTime(kit::integerValue(other.acttime)));

        const auto fruit = FruitFoodModel::fromJson(node);
        fuzz::readFields(fruit, {&FruitFoodModel::orderid, &FruitFoodModel::seedmoney2, &FruitFoodModel::isseedover});
        myFruit->setModel(fruit);

        adoption->setModel(UsertillageorderModel::fromJson(node));
    });
    fuzz::settle();
    return 0;
}
