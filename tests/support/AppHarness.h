#pragma once
// The base fixture of application tests. Each test gets:
//  - a fresh temporary home (Documents, preferences, keychain), removed afterwards;
//  - a clean main run loop on a manual clock, starting at kStart* local time (setNow moves it);
//  - the debug log captured in `log`;
//  - a LoopbackService, `service`, with the settings pointing at it through MIVO_<Name>
//    environment variables (ServiceBaseAddress, ServiceToken and the sign suffixes below); it stops
//    after the derived fixture's members are gone, so a fixture whose handlers read them calls
//    stopService() in its own destructor;
//  - the network reported as Wi-Fi, set by hand, with no status handler.
// At the end it waits for requests still under way and drops whatever they posted, so nothing of
// one test reaches the next.
//
// Derive a test's fixture from it: `class LoginTest : public support::AppHarness {};`.
#include "support/LoopbackService.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace support {

class AppHarness : public ::testing::Test {
public:
    // Settings values of every test (so tests can compute signs).
    static constexpr const char* kServiceToken = "testtok";
    static constexpr const char* kRegisterSignSuffix = "registerkey";
    static constexpr const char* kPasswordSignSuffix = "passwdkey";
    // The local date and time each test starts at.
    static constexpr int kStartYear = 2024, kStartMonth = 5, kStartDay = 20, kStartHour = 10;

protected:
    AppHarness();
    ~AppHarness() override;

    // Sets the manual clock to a local date and time.
    void setNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Sets a setting for this test (as the environment variable MIVO_<name>, which wins over the
    // settings file); unset again when the test ends.
    void setSetting(const std::string& name, const std::string& value);

    // Run the main loop until `done` holds / until it is idle (no task, no due timer, no request
    // under way), waiting in real time up to `timeout` for answers. Return whether that happened.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool pumpUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Moves the manual clock forward, firing the timers that fall due on the way.
    void advance(double seconds);
    // What the end of the test does to the service, done early: the requests under way are
    // dropped, then `service` stops, waiting for the answers it is giving. A fixture whose
    // handlers read its own members calls this in its destructor, before those members go.
    void stopService();

    const std::filesystem::path home;
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::LogCapture log;
    LoopbackService service;

private:
    std::vector<std::string> settings_;
};

}  // namespace support
