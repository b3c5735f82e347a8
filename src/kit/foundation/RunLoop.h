#pragma once
// The main run loop: one thread runs everything the screens do. Other threads hand work to it with
// post(); timers fire on it; "now" is read from its clock.
//
// Driving it:
//  - the application calls run(), which sleeps until a task is posted, a timer is due or the
//    source (below) has something ready;
//  - tests drive it by hand: runPending() runs what is ready, advance() moves a manual clock and
//    fires the timers that fall due on the way, in order, and pumpUntil() waits (in real time) for
//    work from other threads, such as an HTTP answer.
#include "kit/foundation/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kit {

class RunLoop;

// Work the loop watches besides its tasks and timers: the HTTP client's exchanges, whose sockets
// the loop waits on while it sleeps, so that an answer reaches the loop with no thread between.
// Called on the loop's thread, except wake().
class LoopSource {
public:
    virtual ~LoopSource() = default;
    // Whether the source has work under way; the loop waits on it only then.
    virtual bool busy() const = 0;
    // Waits up to `timeout` for something to be ready (zero: does not wait), then handles what
    // is. Results for the loop are posted to it as tasks, never run here.
    virtual void poll(std::chrono::milliseconds timeout) = 0;
    // Ends a wait in poll() at once; called from any thread.
    virtual void wake() = 0;
};

class Timer {
public:
    using Callback = std::function<void(Timer&)>;
    // Stops the timer: called on the main thread (inside its own callback too), it never fires
    // again. Safe from other threads as well, where a fire already under way still completes.
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    TimePoint fireDate() const { return fireDate_; }

private:
    friend class RunLoop;
    Timer(double interval, bool repeats, Callback fn, TimePoint fire)
        : interval_(interval), repeats_(repeats), fn_(std::move(fn)), fireDate_(fire) {}
    double interval_;
    bool repeats_;
    Callback fn_;
    TimePoint fireDate_;
    std::atomic<bool> valid_{true};
    std::uint64_t order_ = 0;
};

class RunLoop {
public:
    static RunLoop& main();

    // The clock. Replacing it resets nothing else. Read and replaced under the loop's lock, so any
    // thread may ask for the time while a test installs another clock.
    void setClock(std::shared_ptr<Clock> clock);
    std::shared_ptr<Clock> clock() const;
    std::shared_ptr<ManualClock> manualClock() const;  // null unless a manual clock is installed
    TimePoint now() const;

    // Queue a task; safe from any thread. Tasks run in the order they were posted.
    void post(std::function<void()> task);
    // Run a task once after a delay on the clock (a one-shot timer).
    std::shared_ptr<Timer> postAfter(double seconds, std::function<void()> task);

    // A timer firing every `interval` seconds (or once). The run loop keeps it until it is
    // invalidated or, for a one-shot timer, until it has fired.
    std::shared_ptr<Timer> addTimer(double interval, bool repeats, Timer::Callback fn);
    void invalidate(const std::shared_ptr<Timer>& timer);

    // The one source the loop watches (it must outlive the loop's use of it); null for none.
    void setSource(LoopSource* source);

    // Work begun elsewhere whose result will be posted here (an HTTP exchange). Counted so that
    // "idle" means no task, no due timer and nothing under way.
    void beginExternalWork();
    void endExternalWork();
    // Posts the work's result and ends the work in one step (one wake-up of the loop).
    void endExternalWork(std::function<void()> result);
    int externalWork() const;

    // --- driving ---
    // Run every task that is ready and every timer that is due now; returns how many ran.
    std::size_t runPending();
    // Manual clock: move time forward by `d`, firing each timer at its own time, in order (the clock
    // reads each timer's fire date while it runs). Real clock: run pending work for `d` of real
    // time. A negative `d` counts as zero.
    void advance(Duration d);
    void advance(double seconds) { advance(kit::seconds(seconds)); }
    // Run until `done()` holds, waiting in real time up to `timeout` for work from other threads.
    // Timers fire only when due on the clock (a manual clock does not move). Returns done().
    // `done()` is checked after each batch of work and at least every few milliseconds, so it may
    // also watch state that another thread changes without posting.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Run until nothing is ready and no external work is under way (or the timeout passes).
    bool pumpUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The application's loop: runs until quit() is called.
    void run();
    void quit();

    // Called on the loop once it has run tasks or timers and nothing more is ready, in run() and
    // the pump calls (what advance() ran included): a screen drawn elsewhere, such as the web
    // screen, draws again only when something may have changed. One hook at a time; an empty
    // function removes it.
    void setAfterWork(std::function<void()> hook);

    std::size_t pendingTasks() const;
    std::size_t activeTimers() const;
    // Drop every task and timer (tests start each case from a clean loop).
    void reset();

private:
    RunLoop();
    bool runOneDueTimer(std::optional<TimePoint> at = std::nullopt);
    // pumpUntil's loop; `poll` > 0 bounds each sleep between two checks of done(). With `batches`,
    // done() is checked after each batch (runBatch) instead of after all the work ready.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds timeout,
              std::chrono::milliseconds poll, bool batches = false);
    // The source the loop sleeps in now, if it does (under mutex_).
    LoopSource* sleepingIn() const { return inSource_ ? source_ : nullptr; }
    // Wakes the loop's wait: its condition variable, and `waiting` when it sleeps in a source.
    void wakeUp(LoopSource* waiting);
    // Runs up to `most` of the queued tasks, in order (tasks posted meanwhile count too).
    std::size_t runTasks(std::size_t most = SIZE_MAX);
    // The tasks queued when it starts, then the timers due; what they post waits for the next batch.
    std::size_t runBatch();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::shared_ptr<Clock> clock_;
    std::uint64_t nextOrder_ = 0;
    // Bumped (under mutex_) by everything that may end a wait.
    std::atomic<std::uint64_t> wakeups_{0};
    int external_ = 0;
    bool quit_ = false;
    LoopSource* source_ = nullptr;
    bool inSource_ = false;  // the loop waits in source_->poll(): a post wakes it there
    std::shared_ptr<const std::function<void()>> afterWork_;
    bool worked_ = false;  // the loop's thread only: work ran since the hook was last called
};

}  // namespace kit
