/*
 * Sets up and tears down each application test's surroundings: a temporary home, settings passed
 * as MIVO_ environment variables, the main run loop on the fixture's manual clock, and
 * reachability forced to Wi-Fi. The destructor undoes these in turn: it cancels requests, waits
 * for outside work and resets the loop and clock. It then unsets each setting it set and removes
 * the home.
 */
#include "support/AppHarness.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/DateFormat.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/Reachability.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace support {
namespace {

fs::path makeTemporaryHome() {
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern becomes the created folder's path.
    std::string pattern = (fs::temp_directory_path() / "mivo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary home");
    return pattern;
}

void resetReachability() {
    auto& reachability = kit::net::Reachability::shared();
    // Monitoring stops before the handler is cleared and the status set, so no live update can
    // overwrite the Wi-Fi status afterwards.
    reachability.stopMonitoring();
    reachability.setStatusHandler(nullptr);
    reachability.setStatus(kit::net::ReachabilityStatus::ReachableViaWiFi);
}

}  // namespace

AppHarness::AppHarness() : home(makeTemporaryHome()) {
    kit::AppPaths::setHome(home);  // the user defaults follow the home: a fresh, empty store
    // The base address needs the service's bound port; service, being a member, is already built
    // when this body runs.
    setSetting("ServiceBaseAddress", service.baseAddress());
    setSetting("ServiceToken", kServiceToken);
    setSetting("RegisterSignSuffix", kRegisterSignSuffix);
    setSetting("PasswordSignSuffix", kPasswordSignSuffix);

    auto& loop = kit::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
    setNow(kStartYear, kStartMonth, kStartDay, kStartHour);
    resetReachability();
}

AppHarness::~AppHarness() {
    // The requests under way are dropped, their handlers unrun: the test that started them is
    // over. Other work under way elsewhere is let finish.
    kit::net::HttpClient::cancelAll();
    auto& loop = kit::RunLoop::main();
    // The wait is in real time and capped at ten seconds, so work that never ends cannot hang the
    // test run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loop.externalWork() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    resetReachability();
    // The reset comes only after the wait, so what the finished work posted is dropped with the
    // rest.
    loop.reset();
    loop.setClock(std::make_shared<kit::SystemClock>());
    // A name set more than once is unset more than once, which does no harm.
    for (const auto& name : settings_) unsetenv(("MIVO_" + name).c_str());
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when the folder cannot be removed.
    fs::remove_all(home, ec);
}

void AppHarness::setNow(int year, int month, int day, int hour, int minute, int second) {
    clock->set(kit::localDateTime(year, month, day, hour, minute, second));
}

void AppHarness::setSetting(const std::string& name, const std::string& value) {
    // With the overwrite flag at 1, a later call for the same name replaces the earlier value.
    setenv(("MIVO_" + name).c_str(), value.c_str(), 1);
    settings_.push_back(name);
}

bool AppHarness::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return kit::RunLoop::main().pumpUntil(done, timeout);
}

bool AppHarness::pumpUntilIdle(std::chrono::milliseconds timeout) {
    return kit::RunLoop::main().pumpUntilIdle(timeout);
}

void AppHarness::advance(double seconds) { kit::RunLoop::main().advance(seconds); }

void AppHarness::stopService() {
    kit::net::HttpClient::cancelAll();
    service.stop();
}

}  // namespace support
