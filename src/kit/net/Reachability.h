#pragma once
// The network-reachability monitor: one shared instance with one status handler. start() calls the
// handler at once with the current state, then again on every change, always on the main run loop.
#include <functional>

namespace kit::net {

enum class ReachabilityStatus { Unknown, NotReachable, ReachableViaWWAN, ReachableViaWiFi };

class Reachability {
public:
    using Handler = std::function<void(ReachabilityStatus)>;
    static Reachability& shared();

    // Replaces the one handler.
    void setStatusHandler(Handler handler);
    // (Re)starts monitoring: reports the current state to the handler at once, then every change.
    void startMonitoring();
    void stopMonitoring();
    ReachabilityStatus status() const;

    // Tests and the terminal driver set the state by hand; the machine is then no longer watched
    // until useMachineState().
    void setStatus(ReachabilityStatus status);
    void useMachineState();
};

}  // namespace kit::net
