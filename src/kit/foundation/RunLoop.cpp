#include "kit/foundation/RunLoop.h"

#include <algorithm>

namespace kit {

void Timer::invalidate() { valid_ = false; }

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()) {}

RunLoop& RunLoop::main() {
    // Never destroyed: worker threads may still be handing their last result over while the
    // process exits.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

TimePoint RunLoop::now() const {
    std::lock_guard lock(mutex_);
    return clock_->now();
}

std::shared_ptr<ManualClock> RunLoop::manualClock() const {
    std::lock_guard lock(mutex_);
    return std::dynamic_pointer_cast<ManualClock>(clock_);
}

// Every change that may end the loop's wait bumps wakeups_ under the lock, then wakes the loop
// after the lock is let go (so that the woken loop does not at once wait for the lock again):
// through the source when the loop sleeps there.
void RunLoop::wakeUp(LoopSource* waiting) {
    wake_.notify_all();
    if (waiting) waiting->wake();
}

void RunLoop::post(std::function<void()> task) {
    LoopSource* waiting;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ++wakeups_;
        waiting = sleepingIn();
    }
    wakeUp(waiting);
}

std::shared_ptr<Timer> RunLoop::postAfter(double seconds, std::function<void()> task) {
    return addTimer(seconds, false, [task = std::move(task)](Timer&) { task(); });
}

std::shared_ptr<Timer> RunLoop::addTimer(double interval, bool repeats, Timer::Callback fn) {
    std::shared_ptr<Timer> timer;
    LoopSource* waiting;
    {
        std::lock_guard lock(mutex_);
        timer.reset(new Timer(interval, repeats, std::move(fn), clock_->now() + seconds(interval)));
        timer->order_ = nextOrder_++;
        timers_.push_back(timer);
        ++wakeups_;
        waiting = sleepingIn();
    }
    wakeUp(waiting);
    return timer;
}

void RunLoop::invalidate(const std::shared_ptr<Timer>& timer) {
    if (!timer) return;
    timer->invalidate();
    std::lock_guard lock(mutex_);
    std::erase(timers_, timer);
}

void RunLoop::setSource(LoopSource* source) {
    std::lock_guard lock(mutex_);
    source_ = source;
}

void RunLoop::beginExternalWork() {
    std::lock_guard lock(mutex_);
    ++external_;
}

// The loop outlives every thread that ends work (main() is never destroyed), so touching it after
// a waiter may have returned is safe.
void RunLoop::endExternalWork() {
    LoopSource* waiting;
    {
        std::lock_guard lock(mutex_);
        --external_;
        ++wakeups_;
        waiting = sleepingIn();
    }
    wakeUp(waiting);
}

void RunLoop::endExternalWork(std::function<void()> result) {
    LoopSource* waiting;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(result));
        --external_;
        ++wakeups_;
        waiting = sleepingIn();
    }
    wakeUp(waiting);
}

int RunLoop::externalWork() const {
    std::lock_guard lock(mutex_);
    return external_;
}

std::size_t RunLoop::runTasks(std::size_t most) {
    std::size_t ran = 0;
    for (; ran < most;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return ran;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Set first: a loop pumped from inside the task (a command settling) calls the hook too.
        worked_ = true;
        task();
        ++ran;
    }
    return ran;
}

// Fires the earliest timer due at `at`, or else now on the clock (ties in the order the timers
// were made).
bool RunLoop::runOneDueTimer(std::optional<TimePoint> at) {
    std::shared_ptr<Timer> timer;
    {
        std::lock_guard lock(mutex_);
        if (timers_.empty()) return false;  // the common case: no clock to read
        const TimePoint now = at ? *at : clock_->now();
        std::erase_if(timers_, [](const auto& t) { return !t->valid_; });
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
            return a->fireDate_ != b->fireDate_ ? a->fireDate_ < b->fireDate_ : a->order_ < b->order_;
        });
        if (due == timers_.end() || (*due)->fireDate_ > now) return false;
        timer = *due;
        if (timer->repeats_ && timer->interval_ > 0) {
            // Like a platform timer: the next fire is one interval after the planned one, and
            // fires missed while the loop was busy collapse into one.
            // At least one tick, so that a tiny interval cannot stall the loop.
            auto step = std::max(seconds(timer->interval_), Duration(1));
            timer->fireDate_ += step;
            if (timer->fireDate_ <= now && !clock_->isManual()) timer->fireDate_ = now + step;
            timer->order_ = nextOrder_++;
        } else {
            timers_.erase(due);
            timer->valid_ = false;
        }
    }
    worked_ = true;
    timer->fn_(*timer);
    return true;
}

std::size_t RunLoop::runBatch() {
    std::size_t queued;
    {
        std::lock_guard lock(mutex_);
        queued = tasks_.size();
    }
    std::size_t ran = runTasks(queued);
    while (runOneDueTimer()) ++ran;
    return ran;
}

std::size_t RunLoop::runPending() {
    std::size_t ran = runTasks();
    while (runOneDueTimer()) {
        ++ran;
        ran += runTasks();
    }
    return ran;
}

void RunLoop::advance(Duration d) {
    if (d < Duration::zero()) d = Duration::zero();
    auto manual = manualClock();
    if (!manual) {
        auto end = std::chrono::steady_clock::now() + d;
        pumpUntil([&] { return std::chrono::steady_clock::now() >= end; },
                  std::chrono::duration_cast<std::chrono::milliseconds>(d) + std::chrono::milliseconds(1));
        return;
    }
    const TimePoint target = manual->now() + d;
    runTasks();
    for (;;) {
        TimePoint next;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(timers_, [](const auto& t) { return !t->valid_; });
            auto due = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
                return a->fireDate_ < b->fireDate_;
            });
            if (due == timers_.end() || (*due)->fireDate_ > target) break;
            next = (*due)->fireDate_;
        }
        if (next > manual->now()) manual->set(next);
        runOneDueTimer(manual->now());
        runTasks();
    }
    manual->set(target);
    runPending();
}

bool RunLoop::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // done() may watch state that another thread changes without waking the loop: look again
    // every few milliseconds.
    return pump(done, timeout, std::chrono::milliseconds(5));
}

bool RunLoop::pump(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                   std::chrono::milliseconds poll, bool batches) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Taken before the work and done() run: anything that happens after (a post, the end of
        // external work, quit) bumps it, so the wait below cannot miss it.
        std::uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            seen = wakeups_;
        }
        if (batches)
            runBatch();
        else
            runPending();
        if (worked_) {
            worked_ = false;
            std::shared_ptr<const std::function<void()>> hook;
            {
                std::lock_guard lock(mutex_);
                hook = afterWork_;
            }
            if (hook) (*hook)();
        }
        if (done()) return true;
        const auto steadyNow = std::chrono::steady_clock::now();
        if (steadyNow >= deadline) return false;
        std::unique_lock lock(mutex_);
        // No busy wait for an answer under way: it would burn as much CPU time as the exchange
        // takes, on a busy machine at the expense of the thread that makes the answer.
        const bool ready = !tasks_.empty() || wakeups_ != seen;
        // A source with work under way is serviced on every round, and waited on when nothing
        // else is ready, so that its work goes on while the loop is busy too.
        LoopSource* source = source_ && source_->busy() ? source_ : nullptr;
        if (ready && !source) continue;
        auto wakeAt = ready ? steadyNow : poll > poll.zero() ? std::min(deadline, steadyNow + poll) : deadline;
        if (!ready && !clock_->isManual()) {
            bool any = false;
            TimePoint first{};
            for (const auto& t : timers_) {
                if (!t->valid_) continue;
                if (!any || t->fireDate_ < first) first = t->fireDate_;
                any = true;
            }
            if (any) {
                auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(first - clock_->now());
                wakeAt = std::min(wakeAt, steadyNow + std::max(wait, decltype(wait){}));
            }
        }
        if (source) {
            // Set under the lock that saw nothing ready: whatever comes after wakes the source.
            inSource_ = true;
            lock.unlock();
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - std::chrono::steady_clock::now());
            source->poll(std::max(wait, std::chrono::milliseconds::zero()));
            lock.lock();
            inSource_ = false;
            continue;
        }
        wake_.wait_until(lock, wakeAt, [&] { return wakeups_ != seen || !tasks_.empty(); });
    }
}

bool RunLoop::pumpUntilIdle(std::chrono::milliseconds timeout) {
    return pumpUntil([this] {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty() || external_ > 0) return false;
        const TimePoint t = clock_->now();
        return std::none_of(timers_.begin(), timers_.end(),
                            [&](const auto& timer) { return timer->valid_ && timer->fireDate_ <= t; });
    }, timeout);
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    for (;;) {
        // No polling: quit() and every post wake the loop, timers set its sleep. Batches: quit()
        // is seen even while some thread keeps posting (a screen asking for one redraw after
        // another), where draining the queue first would never end.
        pump([this] {
            std::lock_guard lock(mutex_);
            return quit_;
        }, std::chrono::hours(24), std::chrono::milliseconds::zero(), true);
        std::lock_guard lock(mutex_);
        if (quit_) return;
    }
}

void RunLoop::quit() {
    LoopSource* waiting;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        ++wakeups_;
        waiting = sleepingIn();
    }
    wakeUp(waiting);
}

void RunLoop::setAfterWork(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    afterWork_ = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

std::size_t RunLoop::pendingTasks() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::size_t RunLoop::activeTimers() const {
    std::lock_guard lock(mutex_);
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid_.load(); });
}

void RunLoop::reset() {
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        quit_ = false;
    }
    for (auto& t : timers) t->valid_ = false;
    // Destroyed here, outside the lock: their captures may post or invalidate.
}

}  // namespace kit
