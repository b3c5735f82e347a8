/*
 * Tests the shared reachability monitor. It keeps a status, calls its handler once when monitoring
 * starts and afterwards only when the status changes, and releases a replaced handler. It can also
 * derive the status from a made-up /proc/net/route and /sys/class/net placed under a chosen root.
 * The fixture installs a handler that records every call. MachineStateTest writes those files and
 * then points the monitor at them. Because the monitor is one shared object, the destructor sets
 * its root back to "/" for the tests that follow.
 */
#include "kit/net/Reachability.h"

#include "support/AppHarness.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using kit::net::Reachability;
using kit::net::ReachabilityStatus;
using ::testing::ElementsAre;
using enum kit::net::ReachabilityStatus;

class ReachabilityTest : public support::AppHarness {
protected:
    ReachabilityTest() {
        reachability.setStatusHandler([this](ReachabilityStatus s) { calls.push_back(s); });
    }
    ~ReachabilityTest() override {
        // Reachability::shared() is process-wide, so a root left pointing into this test's home
        // would leak into later tests.
        reachability.setMachineRoot("/");
    }

    Reachability& reachability = Reachability::shared();
    std::vector<ReachabilityStatus> calls;
};

TEST_F(ReachabilityTest, StartCallsTheHandlerAtOnceThenOnlyOnChange) {
    reachability.setStatus(ReachableViaWWAN);  // not monitoring yet: stored only
    EXPECT_TRUE(calls.empty());

    reachability.startMonitoring();
    EXPECT_THAT(calls, ElementsAre(ReachableViaWWAN));

    // Four sets but three calls. The first WWAN repeats the status stored before start, and the
    // second NotReachable repeats the first.
    for (auto s : {ReachableViaWWAN, NotReachable, NotReachable, ReachableViaWiFi}) reachability.setStatus(s);
    EXPECT_THAT(calls, ElementsAre(ReachableViaWWAN, NotReachable, ReachableViaWiFi));

    reachability.stopMonitoring();
    // After stopMonitoring the status is still stored but the handler is not called.
    reachability.setStatus(NotReachable);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(reachability.status(), NotReachable);
}

TEST_F(ReachabilityTest, ReplacedHandlerIsReleasedAndNoLongerCalled) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> watched = owner;
    // Once owner is reset, the handler's captured copy is the only reference, so the int lives
    // exactly as long as the handler.
    reachability.setStatusHandler([owner](ReachabilityStatus) { ++*owner; });
    reachability.startMonitoring();
    EXPECT_EQ(*owner, 1);
    owner.reset();
    EXPECT_FALSE(watched.expired());  // the handler holds what it captured

    reachability.setStatusHandler([this](ReachabilityStatus s) { calls.push_back(s); });
    // Setting a new handler destroys the old one together with what it captured.
    EXPECT_TRUE(watched.expired());
    reachability.setStatus(NotReachable);
    EXPECT_THAT(calls, ElementsAre(NotReachable));
}

// One line of /proc/net/route (the gateway and the other columns are fixed).
struct RouteLine {
    std::string iface, destination, flags, metric, mask;
};

// A made-up /proc/net/route and /sys/class/net under the test's home.
class MachineStateTest : public ReachabilityTest {
protected:
    void writeRoutes(const std::vector<RouteLine>& routes) {
        std::filesystem::create_directories(root / "proc/net");
        std::ofstream out(root / "proc/net/route");
        // Fields are tab-separated under this header. Gateway, RefCnt, Use, MTU, Window and IRTT
        // get fixed values, so only the fields of RouteLine vary between cases.
        out << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (const auto& r : routes)
            out << r.iface << '\t' << r.destination << "\t0102A8C0\t" << r.flags << "\t0\t0\t" << r.metric << '\t'
                << r.mask << "\t0\t0\t0\n";
    }
    void writeUevent(const std::string& iface, const std::string& text) {
        std::filesystem::create_directories(root / "sys/class/net" / iface);
        // uevent holds KEY=VALUE lines. DEVTYPE=wwan is what makes usb0 count as WWAN in the
        // WwanDeviceType case.
        std::ofstream(root / "sys/class/net" / iface / "uevent") << text;
    }
    // The order matters: the root and the switch to machine state come before startMonitoring, so
    // its first handler call already reflects the files.
    void watch() {
        reachability.setMachineRoot(root);
        reachability.useMachineState();
        reachability.startMonitoring();
    }

    const std::filesystem::path root = home / "machine";
};

struct MachineCase {
    const char* name;
    std::vector<RouteLine> routes;  // none: no routing table at all
    ReachabilityStatus expected;
    friend void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
};

class MachineStateCases : public MachineStateTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(MachineStateCases, ReadsTheDefaultRouteAndItsInterface) {
    writeUevent("usb0", "DEVTYPE=wwan\nINTERFACE=usb0\n");
    writeUevent("eth0", "INTERFACE=eth0\n");
    // An empty list writes no route file at all, which the NoRoutingTable case expects to give
    // Unknown.
    if (!GetParam().routes.empty()) writeRoutes(GetParam().routes);

    watch();

    EXPECT_EQ(reachability.status(), GetParam().expected);
    EXPECT_THAT(calls, ElementsAre(GetParam().expected));
}

// A route whose destination and mask are not 00000000, that is, not a default route. On its own it
// gives NotReachable.
const RouteLine kLocalNet{"eth0", "0002A8C0", "0001", "100", "00FFFFFF"};

// A default route has destination and mask 00000000. Flags 0003 count as up, while 0002 alone
// (DefaultRouteDown) does not. wlan0 and eth0 count as WiFi, and wwan0 by name or usb0 by its
// DEVTYPE count as WWAN. With two default routes the lower metric wins: ppp0 at 50 beats eth0 at
// 600, giving WWAN.
INSTANTIATE_TEST_SUITE_P(
    Routes, MachineStateCases,
    ::testing::Values(
        MachineCase{"NoRoutingTable", {}, Unknown},
        MachineCase{"NoDefaultRoute", {kLocalNet}, NotReachable},
        MachineCase{"DefaultRouteDown", {kLocalNet, {"eth0", "00000000", "0002", "100", "00000000"}}, NotReachable},
        MachineCase{"WiFi", {{"wlan0", "00000000", "0003", "600", "00000000"}}, ReachableViaWiFi},
        MachineCase{"WiredCountsAsWiFi", {kLocalNet, {"eth0", "00000000", "0003", "100", "00000000"}}, ReachableViaWiFi},
        MachineCase{"WwanName", {{"wwan0", "00000000", "0003", "700", "00000000"}}, ReachableViaWWAN},
        MachineCase{"WwanDeviceType", {{"usb0", "00000000", "0003", "700", "00000000"}}, ReachableViaWWAN},
        MachineCase{"LowestMetricWins",
                    {{"eth0", "00000000", "0003", "600", "00000000"}, {"ppp0", "00000000", "0003", "50", "00000000"}},
                    ReachableViaWWAN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineStateTest, WatchesTheMachineUntilTheStateIsSetByHand) {
    const RouteLine wifi{"wlan0", "00000000", "0003", "600", "00000000"};
    writeRoutes({wifi});
    watch();
    // The routes are emptied after start, and the advances of the clock let the monitor read the
    // files again and report NotReachable.
    writeRoutes({});
    advance(2);
    advance(2);
    EXPECT_THAT(calls, ElementsAre(ReachableViaWiFi, NotReachable));

    // A status set by hand ends the watching of the machine. The WiFi route written back and ten
    // more seconds bring no further call, and the status stays WWAN.
    reachability.setStatus(ReachableViaWWAN);
    writeRoutes({wifi});
    advance(10);
    EXPECT_THAT(calls, ElementsAre(ReachableViaWiFi, NotReachable, ReachableViaWWAN));
    EXPECT_EQ(reachability.status(), ReachableViaWWAN);
}

}  // namespace
