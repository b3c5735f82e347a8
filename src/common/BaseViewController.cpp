#include "common/BaseViewController.h"

#include "common/TipAlert.h"
#include "kit/foundation/Log.h"

using kit::net::Reachability;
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

void BaseViewController::watchNetwork() {
    auto& reachability = Reachability::shared();
    reachability.setStatusHandler([weak = kit::ui::weakFrom(this)](ReachabilityStatus status) {
        if (auto self = weak.lock()) self->networkStatusChanged(status);
    });
    reachability.startMonitoring();
}

void BaseViewController::networkStatusChanged(ReachabilityStatus status) {
    logNetworkStatus(status);
    switch (status) {
    case ReachabilityStatus::Unknown:
        presentTipAlert(*this, "未识别网络");
        break;
    case ReachabilityStatus::NotReachable:
        NotReachable();
        presentTipAlert(*this, "无网络连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
    case ReachabilityStatus::ReachableViaWiFi:
        WiFiforPhone();
        break;
    }
}
