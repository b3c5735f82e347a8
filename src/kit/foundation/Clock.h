#pragma once
// Wall-clock time as the application sees it. The application runs on the real clock; tests install
// a ManualClock that moves only when the test advances it, so timers, countdowns, date stamps and
// animation completions are exact and instant.
#include <chrono>
#include <memory>
#include <mutex>

namespace kit {

using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::system_clock::duration;

// Seconds as a double, the unit the screens think in, turned into a clock duration. Rounded to the
// nearest tick (not truncated), so that 0.1 + 0.1 + 0.1 and 0.3 land on the same instant; NaN reads
// as zero and values beyond the clock's range saturate.
inline Duration seconds(double s) {
    if (!(s == s)) return Duration::zero();
    constexpr double limit = 3.0e9;  // about 95 years: beyond any timer, and now + limit still fits
    if (s > limit) s = limit;
    if (s < -limit) s = -limit;
    return std::chrono::round<Duration>(std::chrono::duration<double>(s));
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // A manual clock never moves by itself: the run loop must not sleep waiting for it.
    virtual bool isManual() const { return false; }
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{} + std::chrono::hours(24 * 365 * 56))
        : now_(start) {}
    TimePoint now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    bool isManual() const override { return true; }
    void set(TimePoint t) {
        std::lock_guard lock(mutex_);
        now_ = t;
    }
    void advance(Duration d) {
        std::lock_guard lock(mutex_);
        now_ += d;
    }

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

}  // namespace kit
