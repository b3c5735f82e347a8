#pragma once
// The common base of the tab screens, and the network-state rule they share.
#include "kit/net/Reachability.h"
#include "kit/ui/ViewController.h"

// Writes the debug line of a network state: "未识别的网络", "无连接", "4g网络" or "wifi网络".
void logNetworkStatus(kit::net::ReachabilityStatus status);

class BaseViewController : public kit::ui::ViewController {
public:
    // The two loads the network states ask for; a tab screen overrides them.
    virtual void NotReachable() {}
    virtual void WiFiforPhone() {}

protected:
    // Makes this screen's handler the shared network monitor's one handler (replacing the one
    // installed before) and restarts monitoring, so that it runs at once with the current state
    // and then on every change, while the screen lives. By state, after logNetworkStatus():
    //   unrecognised   the alert "未识别网络"; nothing is loaded
    //   not reachable  NotReachable() (show the local copy), then the alert "无网络连接"
    //   mobile data    WiFiforPhone() (load from the service)
    //   Wi-Fi          WiFiforPhone()
    void watchNetwork();

private:
    void networkStatusChanged(kit::net::ReachabilityStatus status);
};
