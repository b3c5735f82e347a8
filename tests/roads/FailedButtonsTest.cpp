// A request that a person started fails: the service answers 500, drops the connection in the
// middle of the body, holds the answer past the time-out, or is not there at all. The screen ends
// its waiting, says "网络异常" once, and the same action works when the service answers again.
// Without a service address the request is not sent at all, and the screen says which setting is
// missing instead.
#include "roads/Roads.h"

#include <gtest/gtest.h>

#include <ostream>

namespace roads {
namespace {

constexpr const char* kNoService = "no_service";  // nothing listens at the service's address
constexpr const char* kNoAddress = "no_address";  // the service's address is not set

struct Case {
    const Road* road;
    const Break* at;
    std::string failure;  // a failing broken shape, or kNoService
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.road->name << " at " << c.at->name << ", " << c.failure; }

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const auto& road : allRoads()) {
        for (const auto& at : road.breaks) {
            if (!road.actions[at.action].personStarted || at.pageLoad) continue;
            for (const char* failure : {"html_500", "reset_mid_body", "stall"}) cases.push_back({&road, &at, failure});
            // Without a service every request fails, the kept ones too.
            if (at.keepGood.empty()) {
                cases.push_back({&road, &at, kNoService});
                // The SMS code check goes to the SMS layer alone, which has an address of its own.
                if (road.name != "sms_registration" || at.name != "verify") cases.push_back({&road, &at, kNoAddress});
            }
        }
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.road->name + "_" + info.param.at->name + "_" + info.param.failure;
}

class FailedButtons : public RoadFixture, public testing::WithParamInterface<Case> {};

TEST_P(FailedButtons, SayNetworkFailureOnceAndWorkAgain) {
    const Case& c = GetParam();
    const Action& action = c.road->actions[c.at->action];
    walkTo(*this, *c.road, *c.at);
    if (HasFatalFailure()) return;
    const std::size_t sent = service.requests().size();

    if (c.failure == kNoService) {
        setSetting("ServiceBaseAddress", "http://127.0.0.1:1");
        setSetting("SmsServiceAddress", "http://127.0.0.1:1");
    } else if (c.failure == kNoAddress) {
        setSetting("ServiceBaseAddress", "");
    } else {
        breakAnswers(*this, *c.at, support::brokenShape(c.failure));
    }
    action.perform(*this);
    EXPECT_EQ(waitingLeft(action.waitingButtons), std::vector<std::string>{}) << screenText();
    EXPECT_EQ(alertMessage(), c.failure == kNoAddress ? "请求未发送，缺少设置：ServiceBaseAddress" : "网络异常")
        << screenText();
    if (alert()) answerAlert("确定");
    EXPECT_FALSE(alert()) << "a second alert: " << alertMessage();
    EXPECT_FALSE(log.contains("already presents another")) << log.text();

    // The service answers again: the same action goes through.
    service.shapeAnswers({});
    setSetting("RequestTimeout", "");
    setSetting("ServiceBaseAddress", service.baseAddress());
    setSetting("SmsServiceAddress", service.baseAddress());
    action.perform(*this);
    EXPECT_GT(service.requests().size(), sent);
    EXPECT_TRUE(action.reached(*this)) << screenText();
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedButtons, testing::ValuesIn(everyCase()), caseName);

}  // namespace
}  // namespace roads
