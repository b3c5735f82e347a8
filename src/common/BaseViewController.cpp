/*
 * Maps each network state to a debug line and to a screen's reaction, and installs the base
 * screen's reaction with the shared monitor. applyNetworkStatus logs first, then runs the rule's
 * callbacks and alerts in a fixed order per state; watchNetwork's rule is rebuilt from the screen
 * on every status change.
 */
#include "common/BaseViewController.h"

#include "common/TipAlert.h"
#include "kit/foundation/Log.h"

using kit::net::ReachabilityStatus;

void logNetworkStatus(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::Unknown:
        kit::log("未识别的网络");
        break;
    case ReachabilityStatus::NotReachable:
        kit::log("无连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
        kit::log("4g网络");
        break;
    case ReachabilityStatus::ReachableViaWiFi:
        kit::log("wifi网络");
        break;
    }
}

void applyNetworkStatus(kit::ui::ViewController& screen, ReachabilityStatus status, const NetworkRule& rule) {
    logNetworkStatus(status);
    switch (status) {
    case ReachabilityStatus::Unknown:
        presentTipAlert(screen, "未识别网络");
        break;
    case ReachabilityStatus::NotReachable:
        if (rule.offline) rule.offline();
        presentTipAlert(screen, "无网络连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
        if (rule.mobileDataAlert) presentTipAlert(screen, rule.mobileDataAlert, true);
        if (rule.online) rule.online();
        break;
    case ReachabilityStatus::ReachableViaWiFi:
        if (rule.online) rule.online();
        break;
    }
}

void BaseViewController::watchNetwork() {
    watchNetworkOf<BaseViewController>(*this, [](BaseViewController& self) {
        // The rule sets no mobile-data alert, so mobile data behaves like Wi-Fi and only
        // WiFiforPhone runs. The lambda captures nothing and so converts to the function pointer
        // watchNetworkOf takes; self is taken by reference, which holds while the handler keeps
        // its locked pointer.
        return NetworkRule{[&self] { self.NotReachable(); }, [&self] { self.WiFiforPhone(); }};
    });
}
