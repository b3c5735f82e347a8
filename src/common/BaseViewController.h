#pragma once
// The common base of the tab screens, and the network-state rule they share with the tab frame.
#include "kit/net/Reachability.h"
#include "kit/ui/ViewController.h"

#include <functional>

// Writes the debug line of a network state: "未识别的网络", "无连接", "4g网络" or "wifi网络".
void logNetworkStatus(kit::net::ReachabilityStatus status);

// What one screen does on each network state, after logNetworkStatus():
//   unrecognised   the alert "未识别网络"
//   not reachable  `offline` (show the local copy), then the alert "无网络连接"
//   mobile data    the alert `mobileDataAlert` when there is one, then `online`
//   Wi-Fi          `online` (load from the service)
struct NetworkRule {
    std::function<void()> offline;
    std::function<void()> online;
    const char* mobileDataAlert = nullptr;
};
void applyNetworkStatus(kit::ui::ViewController& screen, kit::net::ReachabilityStatus status, const NetworkRule& rule);

// Makes `rule` of `screen` the shared network monitor's one handler (replacing the one installed
// before) and restarts monitoring, so that it runs at once with the current state and then on every
// change. The handler holds the screen weakly: once the screen is gone, nothing happens.
template <class Screen>
void watchNetworkOf(Screen& screen, NetworkRule (*ruleOf)(Screen&)) {
    auto& reachability = kit::net::Reachability::shared();
    reachability.setStatusHandler([weak = kit::ui::weakFrom(&screen), ruleOf](kit::net::ReachabilityStatus status) {
        if (auto self = weak.lock()) applyNetworkStatus(*self, status, ruleOf(*self));
    });
    reachability.startMonitoring();
}

class BaseViewController : public kit::ui::ViewController {
public:
    // The two loads the network states ask for; a tab screen overrides them.
    virtual void NotReachable() {}
    virtual void WiFiforPhone() {}

protected:
    // Installs this screen's rule: NotReachable() offline, WiFiforPhone() on mobile data and Wi-Fi.
    void watchNetwork();
};
