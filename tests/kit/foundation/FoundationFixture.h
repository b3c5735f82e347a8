#pragma once
// The fixture of the foundation tests (independent of tests/support): a fresh temporary home for
// every test, a clean main run loop on a manual clock, and helpers for the time zone.
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kit::test {

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-foundation-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        AppPaths::setHome(home_);
        RunLoop::main().reset();
        clock_ = std::make_shared<ManualClock>();
        RunLoop::main().setClock(clock_);
    }

    void TearDown() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(std::make_shared<SystemClock>());
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    std::filesystem::path home_;
    std::shared_ptr<ManualClock> clock_;
};

// Sets TZ for the life of the object (and calls tzset), then puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// China Standard Time (UTC+8, no daylight saving): the named zone when the system has its data,
// else the same rule written out, so the tests need no time-zone package.
inline std::string shanghaiZone() {
    return std::filesystem::exists("/usr/share/zoneinfo/Asia/Shanghai") ? "Asia/Shanghai" : "CST-8";
}

// A time given in UTC.
inline TimePoint utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    namespace c = std::chrono;
    return c::sys_days{c::year{year} / month / day} + c::hours{hour} + c::minutes{minute} + c::seconds{second};
}

}  // namespace kit::test
