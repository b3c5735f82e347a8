#pragma once
// The network-reachability monitor: one shared instance with one status handler. Use it on the main
// thread only; the handler is always called there.
//
// startMonitoring() calls the handler at once (synchronously, before it returns) with the current
// state, then again on every change. While the machine is watched, a 2-second repeating timer on the
// main run loop reads the default route: none is NotReachable; one through a mobile-data interface
// (wwan*, ppp*, or a device of type "wwan") is ReachableViaWWAN; any other (Wi-Fi or wired) is
// ReachableViaWiFi; Unknown when the routing table cannot be read.
#include "kit/foundation/RunLoop.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace kit::net {

enum class ReachabilityStatus { Unknown, NotReachable, ReachableViaWWAN, ReachableViaWiFi };

class Reachability {
public:
    using Handler = std::function<void(ReachabilityStatus)>;
    static Reachability& shared();

    // Replaces the one handler (and releases what the previous one captured).
    void setStatusHandler(Handler handler);
    // (Re)starts monitoring: reports the current state to the handler at once, then every change.
    void startMonitoring();
    void stopMonitoring();
    // The last state read or set; Unknown before the first.
    ReachabilityStatus status() const;

    // Tests and the terminal driver set the state by hand; the machine is then no longer watched
    // until useMachineState(). While monitoring, the handler is called when the state changes.
    void setStatus(ReachabilityStatus status);
    // Goes back to watching the machine (reading it at once when monitoring).
    void useMachineState();
    // Where /proc and /sys are read, "/" by default; tests point it at a made-up tree.
    void setMachineRoot(std::filesystem::path root);

private:
    Reachability() = default;
    void watchMachine();
    void stopWatching();
    void update(ReachabilityStatus status);

    Handler handler_;
    ReachabilityStatus status_ = ReachabilityStatus::Unknown;
    bool monitoring_ = false;
    bool setByHand_ = false;
    std::shared_ptr<Timer> poll_;
    std::filesystem::path root_ = "/";
};

}  // namespace kit::net
