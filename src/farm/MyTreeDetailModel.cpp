/*
 * Turns a tree answer into a MyTreeDetailModel and answers the questions the tree page asks of it.
 * One table ties each stage key to its member, so the same eight entries drive both the reading of
 * the seed images and the choice of the one `seedimg` names. Reading copies the top-level fields
 * first, then the guard dog and food, then the order and the seed, each from its own sub-object of
 * the tree.
 */
#include "farm/MyTreeDetailModel.h"

#include "kit/foundation/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

using Field = kit::Json MyTreeDetailModel::*;

// A new stage needs a member in the header and an entry here, and the array's size must equal its
// number of entries.
constexpr std::array<std::pair<std::string_view, Field>, 8> kStageImages{{
    {"seedimg01", &MyTreeDetailModel::seedimg01},
    {"seedimg02", &MyTreeDetailModel::seedimg02},
    {"seedimg03", &MyTreeDetailModel::seedimg03},
    {"seedimg04", &MyTreeDetailModel::seedimg04},
    {"seedimg05", &MyTreeDetailModel::seedimg05},
    {"seedimg06", &MyTreeDetailModel::seedimg06},
    {"seedimg07", &MyTreeDetailModel::seedimg07},
    {"seedimg08", &MyTreeDetailModel::seedimg08},
}};

void readGuardDog(MyTreeDetailModel& m, const kit::Json& tree) {
    const kit::Json& dog = kit::member(tree, "dog");
    // Without a dog object every dog field keeps its empty value and `dog` stays unset, which is
    // how a tree without a dog is told apart.
    if (dog.is_object()) {
        m.dogid = kit::member(dog, "id");
        m.dogstatus = kit::member(dog, "status");
        m.daynum = kit::member(dog, "daynum");
        m.level = kit::member(dog, "level");
        m.makenum = kit::member(dog, "makenum");
        m.maketotal = kit::member(dog, "maketotal");
        m.uniacid = kit::member(dog, "uniacid");
        m.dog = "1";
    }
    m.total = kit::member(kit::member(tree, "dogfood"), "total");

    const kit::Json& dogimgs = kit::member(tree, "dogimgs");
    // Images are taken by position in `dogimgs`: 0 for the walking dog, 1 for `leftimg` and 7 for
    // the eating dog; no other position is read.
    m.rightimg = kit::element(dogimgs, 0);
    m.leftimg = kit::element(dogimgs, 1);
    m.eatimg = kit::element(dogimgs, 7);

    m.dogfoodimgs = kit::member(tree, "dogfoodimgs");
    m.dogfoodimg1 = kit::element(m.dogfoodimgs, 0);
    m.dogfoodimg2 = kit::element(m.dogfoodimgs, 1);
}

}  // namespace

int MyTreeDetailModel::treeCells() const {
    // Example: a `seed_total` of 1500 gives 1000 cells, -3 gives 0 and 12 gives 12.
    return static_cast<int>(std::clamp<std::int64_t>(kit::integerValue(seed_total), 0, kMaxTreeCells));
}

bool MyTreeDetailModel::isOwnTree() const {
    // Only scalar ids are compared, so missing or structured values never count as a match through
    // their text.
    return kit::equalsLiteral(par, "default") && kit::isScalar(openid) && kit::isScalar(order_openid) &&
           kit::textOf(openid) == kit::textOf(order_openid);
}

const kit::Json* MyTreeDetailModel::currentStageImage() const {
    for (const auto& [key, field] : kStageImages) {
        // The pointer points into this record and is valid only as long as the record is.
        if (kit::equalsLiteral(seedimg, key)) return &(this->*field);
    }
    return nullptr;
}

MyTreeDetailModel MyTreeDetailModel::fromTree(const kit::Json& tree) {
    MyTreeDetailModel m;
    using M = MyTreeDetailModel;
    kit::copyMembers(m, tree, {{&M::openid, "openid"}, {&M::par, "par"}, {&M::seedmoney3, "seedmoney3"},
                               {&M::seedmoney4, "seedmoney4"}, {&M::times_d, "times_d"}, {&M::times_m, "times_m"},
                               {&M::times_his, "times_his"}, {&M::times_y, "times_y"}, {&M::seedimg, "seedimg"},
                               {&M::grownname, "grownname"}});
    readGuardDog(m, tree);

    const kit::Json& order = kit::member(tree, "order");
    m.isgrowned = kit::member(order, "isgrowned");
    m.order_openid = kit::member(order, "openid");
    m.isseedover = kit::member(order, "isseedover");
    m.order_id = kit::member(order, "id");
    m.seedday = kit::member(order, "seedday");
    m.seednum = kit::member(order, "seednum");

    const kit::Json& seed = kit::member(tree, "seed");
    for (const auto& [key, field] : kStageImages) m.*field = kit::member(seed, key);
    m.seed_total = kit::member(seed, "total");
    return m;
}

TreeAnswer TreeAnswer::read(const kit::Json& answer) {
    const int flag = kit::intValue(kit::element(answer, 0));
    kit::log("tree answer: flag " + std::to_string(flag));
    const kit::Json& second = kit::element(answer, 1);
    // A flag of 0 gives no tree and takes the second element's text as the message; every other
    // flag value reads the second element as a tree.
    if (flag == 0) return {nullptr, kit::textOf(second)};
    return {std::make_shared<const MyTreeDetailModel>(MyTreeDetailModel::fromTree(second)), {}};
}
