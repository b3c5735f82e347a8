#pragma once
// A short busy wait, for a thread that expects another thread's hand-over within microseconds and
// would otherwise pay a sleep and a wake-up for it. Never a replacement for a real wait: callers
// spin for a bounded moment, then sleep on their condition variable as before.
#include <chrono>

namespace kit {

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Polls `ready` until it holds or `limit` has passed; returns ready().
template <typename Ready>
bool spinUntil(Ready&& ready, std::chrono::steady_clock::time_point limit) {
    for (unsigned round = 0;; ++round) {
        if (ready()) return true;
        if (round % 64 == 63 && std::chrono::steady_clock::now() >= limit) return ready();
        cpuRelax();
    }
}

}  // namespace kit
