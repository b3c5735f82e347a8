#include "mall/FruitMallViewController.h"

#include "common/TipAlert.h"

using kit::net::Reachability;
using kit::net::ReachabilityStatus;

void FruitMallViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    auto& reachability = Reachability::shared();
    reachability.setStatusHandler([self = kit::ui::sharedFrom(this)](ReachabilityStatus status) {
        self->networkStatusChanged(status);
    });
    reachability.startMonitoring();
}

void FruitMallViewController::networkStatusChanged(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::Unknown:
        presentTipAlert(*this, "未识别网络");
        break;
    case ReachabilityStatus::NotReachable:
        presentTipAlert(*this, "无网络连接");
        break;
    case ReachabilityStatus::ReachableViaWWAN:
    case ReachabilityStatus::ReachableViaWiFi:
        break;
    }
}
