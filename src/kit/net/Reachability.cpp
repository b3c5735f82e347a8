/*
 * Reads the machine's default IPv4 route from the routing table under a settable root, maps it to
 * a reachability status, and keeps the state of the one shared monitor. startMonitoring reads the
 * machine and starts a repeating timer on the main run loop, unless a status was set by hand.
 * setStatus stops the timer and pins a status until useMachineState. Every new status goes through
 * update, which stores it even when not monitoring but calls the handler only while monitoring,
 * and only when it differs from the last one.
 */
#include "kit/net/Reachability.h"

#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace kit::net {
namespace {

constexpr double kPollInterval = 2.0;  // seconds
// The bit in the table's Flags column that marks a route as up; a route without it is skipped even
// when it is the default one.
constexpr unsigned long kRouteUp = 0x1;

// The interface of the default IPv4 route that is up (the lowest metric wins): "" when there is
// none, nullopt when the routing table cannot be read.
std::optional<std::string> defaultRouteInterface(const fs::path& root) {
    std::ifstream table(root / "proc/net/route");
    if (!table) return std::nullopt;
    std::string line;
    std::getline(table, line);  // column titles
    std::string best;
    unsigned long bestMetric = ULONG_MAX;
    while (std::getline(table, line)) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        std::istringstream columns(line);
        std::string iface, destination, gateway, mask;
        unsigned long flags = 0, refCount = 0, use = 0, metric = 0;
        // Flags is written in hexadecimal in the table, so std::hex is switched on for it and back
        // off before the decimal RefCnt, Use and Metric columns. Destination and Mask stay text
        // and are compared as written.
        columns >> iface >> destination >> gateway >> std::hex >> flags >> std::dec >> refCount >> use >> metric >>
            mask;
        // A default route has both destination and mask 00000000. A short or malformed row leaves
        // the stream failed and is skipped, and so is the title row if it were ever read.
        if (!columns || destination != "00000000" || mask != "00000000" || !(flags & kRouteUp)) continue;
        // The first default route found is always taken; a later one replaces it only with a
        // strictly lower metric. With metrics 100 then 100, the first interface stays; with 600
        // then 100, the second wins.
        if (best.empty() || metric < bestMetric) {
            best = iface;
            bestMetric = metric;
        }
    }
    return best;
}

bool isMobileData(const fs::path& root, const std::string& iface) {
    if (iface.starts_with("wwan") || iface.starts_with("ppp")) return true;
    // A missing uevent file leaves the stream failed, so the loop reads nothing and the interface
    // counts as Wi-Fi or wired.
    std::ifstream uevent(root / "sys/class/net" / iface / "uevent");
    for (std::string line; std::getline(uevent, line);)
        if (line == "DEVTYPE=wwan") return true;
    return false;
}

ReachabilityStatus machineStatus(const fs::path& root) {
    const auto iface = defaultRouteInterface(root);
    if (!iface) return ReachabilityStatus::Unknown;
    if (iface->empty()) return ReachabilityStatus::NotReachable;
    return isMobileData(root, *iface) ? ReachabilityStatus::ReachableViaWWAN : ReachabilityStatus::ReachableViaWiFi;
}

}  // namespace

Reachability& Reachability::shared() {
    static Reachability instance;
    return instance;
}

void Reachability::setStatusHandler(Handler handler) { handler_ = std::move(handler); }

void Reachability::startMonitoring() {
    monitoring_ = true;
    // While the status is set by hand, this neither reads the machine nor starts the timer; it
    // only reports the pinned status.
    if (!setByHand_) {
        status_ = machineStatus(root_);
        watchMachine();
    }
    // A copy: the handler may replace itself while it runs.
    if (auto handler = handler_) handler(status_);
}

void Reachability::stopMonitoring() {
    monitoring_ = false;
    stopWatching();
}

ReachabilityStatus Reachability::status() const { return status_; }

void Reachability::setStatus(ReachabilityStatus status) {
    setByHand_ = true;
    stopWatching();
    update(status);
}

void Reachability::useMachineState() {
    setByHand_ = false;
    if (!monitoring_) return;
    watchMachine();
    update(machineStatus(root_));
}

void Reachability::setMachineRoot(fs::path root) { root_ = std::move(root); }

void Reachability::watchMachine() {
    // Stopping first means a second call never leaves two timers running.
    stopWatching();
    poll_ = RunLoop::main().addTimer(kPollInterval, true, [this](Timer&) { update(machineStatus(root_)); });
}

void Reachability::stopWatching() {
    RunLoop::main().invalidate(poll_);
    poll_.reset();
}

void Reachability::update(ReachabilityStatus status) {
    // Returning on an equal status keeps the handler to changes only, both for timer ticks and for
    // setStatus.
    if (status == status_) return;
    status_ = status;
    // The new status is stored before this check, so status() and the next startMonitoring report
    // it even when nothing is monitored.
    if (!monitoring_) return;
    if (auto handler = handler_) handler(status);
}

}  // namespace kit::net
