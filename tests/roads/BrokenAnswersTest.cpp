// Every road under every broken answer: from each break point on the service answers in one
// broken shape. Whatever comes, nothing crashes, nothing is left waiting (an overlay, a refresh
// header or footer, a switched-off button), no stored copy is lost, and a failed request that a
// person started says "网络异常", once.
#include "roads/Roads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <optional>
#include <ostream>

namespace roads {

void PrintTo(const StoredCopies& copies, std::ostream* out) {
    *out << (copies.user ? "a user record" : "no user record")
         << ", tillage copy " << copies.banners << " banners, " << copies.titles << " titles, " << copies.goods << " goods"
         << ", fruit copy " << copies.fruitBanners << " banners, " << copies.fruitGoods << " goods"
         << ", owner's copy " << copies.owners << " rows";
}

namespace {

struct Case {
    const Road* road;
    const Break* at;
    const support::BrokenShape* shape;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.road->name << " from " << c.at->name << ", " << c.shape->name; }

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const auto& road : allRoads())
        for (const auto& at : road.breaks)
            for (const auto& shape : support::brokenShapes()) cases.push_back({&road, &at, &shape});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.road->name + "_" + info.param.at->name + "_" + info.param.shape->name;
}

class BrokenAnswers : public RoadFixture, public testing::WithParamInterface<Case> {};

TEST_P(BrokenAnswers, NothingCrashesWaitsOrIsLost) {
    const Case& c = GetParam();
    walkTo(*this, *c.road, *c.at);
    if (HasFatalFailure()) return;
    const StoredCopies before = storedCopies();

    const Walk walk = walkBroken(*this, *c.road, *c.at, *c.shape);
    const StoredCopies after = storedCopies();
    EXPECT_TRUE(after.keeps(before)) << testing::PrintToString(before) << "\n  became " << testing::PrintToString(after);

    for (const Step& step : walk) {
        const Action& action = c.road->actions[step.action];
        const bool pageLoad = step.action == c.at->action && c.at->pageLoad;
        if (c.shape->fails && action.personStarted && !pageLoad) {
            EXPECT_EQ(step.alerts, std::vector<std::string>{"网络异常"}) << action.name;
        }
    }
    EXPECT_FALSE(log.contains("already presents another")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Roads, BrokenAnswers, testing::ValuesIn(everyCase()), caseName);

}  // namespace
}  // namespace roads
