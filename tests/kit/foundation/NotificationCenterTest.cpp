/*
 * Tests a registry that calls handlers by notification name: addObserver returns a token whose
 * lifetime is the registration, and post calls every observer of that name synchronously, in the
 * order added, passing the name and optional userInfo. The tests cover observers removed or added
 * while a post runs, a handler posting again, a token that outlives its center, the shared default
 * center and posts from several threads at once.
 */
#include "kit/foundation/NotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kit {
namespace {

using ::testing::ElementsAre;

TEST(NotificationCenterTest, ObserversAreCalledInTheOrderAddedWithTheUserInfo) {
    NotificationCenter center;
    std::vector<std::string> calls;
    auto a = center.addObserver("tillagenumberofbuy", [&](const Notification& n) {
        calls.push_back("a:" + n.name + ":" + n.userInfo.value("text", ""));
    });
    auto b = center.addObserver("tillagenumberofbuy", [&](const Notification& n) {
        calls.push_back("b:" + n.userInfo.value("text", ""));
    });
    auto other = center.addObserver("dog", [&](const Notification& n) {
        // userInfo is null when post is given no info.
        calls.push_back(std::string("dog:") + (n.userInfo.is_null() ? "null" : "info"));
    });
    center.post("tillagenumberofbuy", {{"text", "3"}});
    center.post("dog");
    EXPECT_THAT(calls, ElementsAre("a:tillagenumberofbuy:3", "b:3", "dog:null"));
    EXPECT_EQ(center.observerCount("tillagenumberofbuy"), 2u);
    EXPECT_EQ(center.observerCount("dog"), 1u);
    EXPECT_EQ(center.observerCount("nobody"), 0u);
    center.post("nobody");  // no observers: nothing happens
}

TEST(NotificationCenterTest, DestroyingTheTokenRemovesTheObserver) {
    NotificationCenter center;
    int calls = 0;
    auto token = center.addObserver("n", [&](const Notification&) { ++calls; });
    // The registration lasts until the last copy of the token is released.
    auto copy = token;  // the observer stays while any copy lives
    token.reset();
    center.post("n");
    EXPECT_EQ(calls, 1);
    copy.reset();
    EXPECT_EQ(center.observerCount("n"), 0u);
    center.post("n");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, ObserverRemovingItselfDuringAPost) {
    NotificationCenter center;
    std::vector<int> calls;
    std::shared_ptr<void> self;
    self = center.addObserver("n", [&](const Notification&) {
        calls.push_back(1);
        // The first post calls this handler, then the second; the next post calls only the second,
        // giving 1, 2, 2.
        self.reset();  // destroys this handler's registration while it runs
    });
    auto second = center.addObserver("n", [&](const Notification&) { calls.push_back(2); });
    center.post("n");
    center.post("n");
    EXPECT_THAT(calls, ElementsAre(1, 2, 2));
    EXPECT_EQ(center.observerCount("n"), 1u);
}

TEST(NotificationCenterTest, ObserverRemovingALaterOneDuringAPost) {
    NotificationCenter center;
    std::vector<int> calls;
    std::shared_ptr<void> second;
    auto first = center.addObserver("n", [&](const Notification&) {
        calls.push_back(1);
        // The second observer is dropped before its turn in this same post, so it is never called.
        second.reset();
    });
    second = center.addObserver("n", [&](const Notification&) { calls.push_back(2); });
    center.post("n");
    EXPECT_THAT(calls, ElementsAre(1));  // removed before its turn: not called
}

TEST(NotificationCenterTest, ObserverAddedDuringAPostIsCalledFromTheNextPost) {
    NotificationCenter center;
    std::vector<int> calls;
    std::vector<std::shared_ptr<void>> added;
    auto first = center.addObserver("n", [&](const Notification&) {
        calls.push_back(1);
        // The guard adds only once. The new observer misses the post that added it and joins the
        // next one, which gives 1 then 2.
        if (added.empty()) added.push_back(center.addObserver("n", [&](const Notification&) { calls.push_back(2); }));
    });
    center.post("n");
    EXPECT_THAT(calls, ElementsAre(1));
    center.post("n");
    EXPECT_THAT(calls, ElementsAre(1, 1, 2));
}

TEST(NotificationCenterTest, HandlerMayPostAgain) {
    NotificationCenter center;
    std::vector<std::string> calls;
    auto outer = center.addObserver("outer", [&](const Notification&) {
        calls.push_back("outer");
        // The inner post finishes before the outer handler returns, so "inner1" follows "outer";
        // dump() of the value 1 is "1".
        center.post("inner", {{"k", 1}});
    });
    auto inner = center.addObserver("inner", [&](const Notification& n) { calls.push_back("inner" + n.userInfo["k"].dump()); });
    center.post("outer");
    EXPECT_THAT(calls, ElementsAre("outer", "inner1"));
}

TEST(NotificationCenterTest, OwnerHoldingItsTokenIsRemovedWithIt) {
    NotificationCenter center;
    struct Screen {
        int received = 0;
        Observation token;
    };
    auto screen = std::make_unique<Screen>();
    Screen* raw = screen.get();
    // The handler holds a raw pointer. It is safe only because the token dies with the Screen,
    // which ends the registration.
    screen->token = center.addObserver("n", [raw](const Notification&) { ++raw->received; });
    center.post("n");
    EXPECT_EQ(screen->received, 1);
    screen.reset();
    center.post("n");  // must not reach the destroyed screen
    EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST(NotificationCenterTest, TokenMayOutliveItsCenter) {
    std::shared_ptr<void> token;
    {
        NotificationCenter center;
        token = center.addObserver("n", [](const Notification&) {});
    }
    // Releasing a token after its center is destroyed must do nothing.
    token.reset();  // the center is gone: nothing to do, no crash
    SUCCEED();
}

TEST(NotificationCenterTest, DefaultCenterIsShared) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    // The default center is shared by all tests, so the name is one no other test uses.
    auto token = NotificationCenter::defaultCenter().addObserver("kit.test.shared", [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("kit.test.shared");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, PostsFromSeveralThreads) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    // The counter is atomic because the handler can run on any of the four posting threads at
    // once.
    auto token = center.addObserver("n", [&](const Notification&) { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) center.post("n");
        });
    for (auto& th : threads) th.join();
    // 4 threads × 1000 posts = 4000 calls; none may be lost or doubled.
    EXPECT_EQ(calls.load(), 4000);
}

}  // namespace
}  // namespace kit
