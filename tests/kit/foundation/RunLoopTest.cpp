#include "FoundationFixture.h"

#include "kit/foundation/RunLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kit::test {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

class RunLoopTest : public FoundationTest {
protected:
    RunLoop& loop() { return RunLoop::main(); }
    // Seconds since the test began, on the manual clock.
    double elapsed() const { return std::chrono::duration<double>(clock_->now() - start_).count(); }
    TimePoint start_{};

    void SetUp() override {
        FoundationTest::SetUp();
        start_ = clock_->now();
    }
};

TEST_F(RunLoopTest, TasksRunInPostingOrder) {
    std::vector<int> order;
    loop().post([&] {
        order.push_back(1);
        loop().post([&] { order.push_back(4); });  // posted while running: after the others
    });
    loop().post([&] { order.push_back(2); });
    loop().post([&] { order.push_back(3); });
    EXPECT_EQ(loop().pendingTasks(), 3u);
    EXPECT_EQ(loop().runPending(), 4u);
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(loop().pendingTasks(), 0u);
}

TEST_F(RunLoopTest, TimersFireInOrderAtTheirOwnTimesDuringAdvance) {
    std::vector<std::pair<int, double>> fired;
    auto record = [&](int id) { return [&, id](Timer&) { fired.emplace_back(id, elapsed()); }; };
    auto t3 = loop().addTimer(3, false, record(3));
    auto t1 = loop().addTimer(1, false, record(1));
    auto t2a = loop().addTimer(2, false, record(20));
    auto t2b = loop().addTimer(2, false, record(21));  // same time: in the order made
    loop().advance(0.999);
    EXPECT_TRUE(fired.empty());
    loop().advance(5.0 - 0.999);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0], std::make_pair(1, 1.0));
    EXPECT_EQ(fired[1], std::make_pair(20, 2.0));
    EXPECT_EQ(fired[2], std::make_pair(21, 2.0));
    EXPECT_EQ(fired[3], std::make_pair(3, 3.0));
    EXPECT_DOUBLE_EQ(elapsed(), 5.0);
    EXPECT_EQ(loop().activeTimers(), 0u);
    EXPECT_FALSE(t1->isValid());  // a one-shot timer is done once it has fired
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalAndKeepsItsSchedule) {
    std::vector<double> ticks;
    auto timer = loop().addTimer(1, true, [&](Timer&) { ticks.push_back(elapsed()); });
    loop().advance(3.5);
    EXPECT_THAT(ticks, ElementsAre(1.0, 2.0, 3.0));
    EXPECT_EQ(timer->fireDate(), start_ + seconds(4));
    loop().advance(0.5);
    EXPECT_THAT(ticks, ElementsAre(1.0, 2.0, 3.0, 4.0));
    EXPECT_TRUE(timer->isValid());
    EXPECT_EQ(loop().activeTimers(), 1u);
}

TEST_F(RunLoopTest, TenthOfASecondTimerTicksThreeTimesInThreeTenths) {
    // 0.1 + 0.1 + 0.1 must land on the same instant as 0.3.
    int ticks = 0;
    auto timer = loop().addTimer(0.1, true, [&](Timer&) { ++ticks; });
    loop().advance(0.3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(seconds(0.1) * 3, seconds(0.3));
}

TEST_F(RunLoopTest, TimerInvalidatedFromInsideItsCallbackStops) {
    int ticks = 0;
    auto timer = loop().addTimer(1, true, [&](Timer& t) {
        if (++ticks == 2) t.invalidate();
    });
    loop().advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop().activeTimers(), 0u);
}

TEST_F(RunLoopTest, TimerInvalidatedThroughTheLoopFromInsideItsCallbackStops) {
    int ticks = 0;
    std::shared_ptr<Timer> timer;
    timer = loop().addTimer(1, true, [&](Timer&) {
        ++ticks;
        loop().invalidate(timer);
    });
    loop().advance(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(loop().activeTimers(), 0u);
}

TEST_F(RunLoopTest, ATimerCanStopAnotherDueAtTheSameTime) {
    std::vector<int> fired;
    std::shared_ptr<Timer> second;
    auto first = loop().addTimer(1, false, [&](Timer&) {
        fired.push_back(1);
        second->invalidate();
    });
    second = loop().addTimer(1, false, [&](Timer&) { fired.push_back(2); });
    loop().advance(2);
    EXPECT_THAT(fired, ElementsAre(1));
}

TEST_F(RunLoopTest, PostAfterRunsOnceAfterTheDelay) {
    int runs = 0;
    loop().postAfter(2, [&] { ++runs; });
    loop().advance(1);
    EXPECT_EQ(runs, 0);
    loop().advance(1);
    EXPECT_EQ(runs, 1);
    loop().advance(10);
    EXPECT_EQ(runs, 1);

    auto cancelled = loop().postAfter(1, [&] { ++runs; });
    loop().invalidate(cancelled);
    loop().advance(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(RunLoopTest, TimerAddedByATimerFiresWithinTheSameAdvance) {
    std::vector<double> fired;
    loop().postAfter(1, [&] {
        fired.push_back(elapsed());
        loop().postAfter(1, [&] { fired.push_back(elapsed()); });
        loop().post([&] { fired.push_back(-elapsed()); });  // a task runs before the clock moves on
    });
    loop().advance(3);
    EXPECT_THAT(fired, ElementsAre(1.0, -1.0, 2.0));
}

TEST_F(RunLoopTest, NegativeAdvanceDoesNotMoveTheClockBack) {
    const TimePoint before = clock_->now();
    loop().advance(-5);
    EXPECT_EQ(clock_->now(), before);
}

TEST_F(RunLoopTest, PumpUntilRunsATaskPostedFromAnotherThreadOnTheCallingThread) {
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        loop().post([&] {
            ranOn = std::this_thread::get_id();
            done = true;
        });
    });
    EXPECT_TRUE(loop().pumpUntil([&] { return done.load(); }, 5s));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, PumpUntilSeesStateChangedByAnotherThreadWithoutAPost) {
    std::atomic<bool> flag{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        flag = true;
    });
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(loop().pumpUntil([&] { return flag.load(); }, 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    worker.join();
}

TEST_F(RunLoopTest, PumpUntilGivesUpAfterTheTimeout) {
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop().pumpUntil([] { return false; }, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 50ms);
}

TEST_F(RunLoopTest, PumpDoesNotMoveTheManualClock) {
    int runs = 0;
    loop().postAfter(1, [&] { ++runs; });
    EXPECT_TRUE(loop().pumpUntilIdle(1s));  // a timer due later does not keep the loop busy
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock_->now(), start_);
}

TEST_F(RunLoopTest, PumpUntilIdleWaitsForExternalWorkAndItsResult) {
    std::atomic<int> results{0};
    loop().beginExternalWork();
    std::thread worker([&] {
        std::this_thread::sleep_for(30ms);
        loop().post([&] { ++results; });
        loop().endExternalWork();
    });
    EXPECT_TRUE(loop().pumpUntilIdle(5s));
    EXPECT_EQ(results.load(), 1);
    EXPECT_EQ(loop().externalWork(), 0);
    worker.join();
}

TEST_F(RunLoopTest, RunEndsOnQuitWhileTasksKeepComing) {
    // Each task posts the next, as a screen that asks for one redraw after another does: the loop
    // never runs dry, and quit() must still end run().
    std::atomic<int> ran{0};
    std::function<void()> again = [&] {
        ++ran;
        loop().post(again);
    };
    loop().post(again);
    std::thread quitter([&] {
        while (ran < 100) std::this_thread::yield();
        loop().quit();
    });
    loop().run();
    quitter.join();
    EXPECT_GE(ran.load(), 100);
    loop().reset();
}

TEST_F(RunLoopTest, PumpUntilIdleNoticesExternalWorkEndingWithoutAPost) {
    // Many rounds, so that the end often falls between the loop's check and its sleep (or spin),
    // the end sometimes handing over a result and sometimes not.
    int results = 0;
    for (int round = 0; round < 50; ++round) {
        loop().beginExternalWork();
        std::thread worker([&, round] {
            if (round % 2) loop().endExternalWork([&] { ++results; });
            else loop().endExternalWork();
        });
        const auto began = std::chrono::steady_clock::now();
        EXPECT_TRUE(loop().pumpUntilIdle(5s));
        EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
        worker.join();
    }
    EXPECT_EQ(results, 25);
    EXPECT_EQ(loop().externalWork(), 0);
}

// A source with work under way whose wait ends only when it is woken (a wake-up before the wait
// counts, as an eventfd's does), or after a long bound that a loop which failed to wake it hits.
class WakeOnlySource : public LoopSource {
public:
    bool busy() const override { return true; }
    void poll(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        if (timeout > 0ms && !woken_.wait_for(lock, std::min<std::chrono::milliseconds>(timeout, 2s),
                                             [&] { return wakeups_ > 0; }))
            ++missed;
        wakeups_ = 0;
    }
    void wake() override {
        {
            std::lock_guard lock(mutex_);
            ++wakeups_;
        }
        woken_.notify_one();
    }
    std::atomic<int> missed{0};  // waits that ended at the bound

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakeups_ = 0;
};

TEST_F(RunLoopTest, RunWaitingOnASourceWakesForWorkFromOtherThreads) {
    // run() has no polling of its own, so only a wake-up of the source ends its wait. Many rounds,
    // so that the post often falls between the loop's last look and its wait.
    WakeOnlySource source;
    loop().setSource(&source);
    int ran = 0;
    for (int round = 0; round < 50; ++round) {
        std::thread poster([&, round] {
            if (round % 2) std::this_thread::sleep_for(1ms);
            loop().post([&] {
                ++ran;
                loop().quit();
            });
        });
        loop().run();
        poster.join();
    }
    loop().setSource(nullptr);
    EXPECT_EQ(ran, 50);
    EXPECT_EQ(source.missed.load(), 0);
}

TEST_F(RunLoopTest, PumpUntilIdleTimesOutWhileExternalWorkIsUnderWay) {
    loop().beginExternalWork();
    EXPECT_FALSE(loop().pumpUntilIdle(30ms));
    loop().endExternalWork();
    EXPECT_TRUE(loop().pumpUntilIdle(1s));
}

TEST_F(RunLoopTest, ResetDropsTasksAndTimers) {
    int runs = 0;
    loop().post([&] { ++runs; });
    auto timer = loop().addTimer(1, true, [&](Timer&) { ++runs; });
    loop().reset();
    EXPECT_EQ(loop().pendingTasks(), 0u);
    EXPECT_EQ(loop().activeTimers(), 0u);
    EXPECT_FALSE(timer->isValid());
    loop().advance(5);
    EXPECT_EQ(runs, 0);
}

TEST_F(RunLoopTest, RealClockTimersFireInRealTime) {
    loop().setClock(std::make_shared<SystemClock>());
    EXPECT_EQ(loop().manualClock(), nullptr);
    std::atomic<bool> fired{false};
    loop().postAfter(0.02, [&] { fired = true; });
    EXPECT_TRUE(loop().pumpUntil([&] { return fired.load(); }, 5s));
}

TEST_F(RunLoopTest, RunReturnsAfterQuitFromAnotherThread) {
    int runs = 0;
    loop().post([&] { ++runs; });
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        loop().post([&] { ++runs; });
        loop().quit();
    });
    loop().run();
    worker.join();
    loop().runPending();
    EXPECT_EQ(runs, 2);
}

// A worker reads "now" while the main thread keeps installing new clocks: every read sees one of
// the clocks whole. (A read outside the loop's lock may use a clock just released; a
// thread-sanitizer build of this test reports that race.)
TEST_F(RunLoopTest, NowFromAnotherThreadWhileTheClockIsReplaced) {
    const TimePoint first = clock_->now();
    constexpr int kClocks = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> outside{0};
    std::thread reader([&] {
        while (!done) {
            const TimePoint t = loop().now();
            if (t < first || t > first + std::chrono::seconds(kClocks)) ++outside;
        }
    });
    for (int i = 1; i <= kClocks; ++i)
        loop().setClock(std::make_shared<ManualClock>(first + std::chrono::seconds(i)));
    done = true;
    reader.join();
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(loop().now(), first + std::chrono::seconds(kClocks));
    EXPECT_EQ(loop().clock()->now(), loop().now());
}

TEST_F(RunLoopTest, SecondsRoundsToTheNearestTick) {
    EXPECT_EQ(seconds(1), std::chrono::seconds(1));
    EXPECT_EQ(seconds(0.3), std::chrono::milliseconds(300));
    EXPECT_EQ(seconds(std::nan("")), Duration::zero());
    EXPECT_GT(seconds(1e300), std::chrono::hours(24 * 365 * 90));  // saturates instead of overflowing
}

}  // namespace
}  // namespace kit::test
