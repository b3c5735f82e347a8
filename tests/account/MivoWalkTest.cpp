// One walk through the built mivo program, as a person at the terminal: the intro pages, a login
// with a wrong password, then the right one, and the tab frame.
#include "AccountScreenTest.h"
#include "support/MivoProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class MivoWalkTest : public support::AppHarness {
protected:
    // Runs mivo on `script` with a home of its own; returns what it printed.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo-home";
        // The service settings reach the program through the MIVO_<Name> variables the harness set.
        const auto run = support::runMivoScript(MIVO_PROGRAM, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

TEST_F(MivoWalkTest, IntroThenWrongAndRightPasswordThenTabFrame) {
    service.on({.do_ = "login", .p = "app_login"}).handle([](const support::RecordedRequest& request) {
        const bool right = request.field("mobile") == "13800138000" && request.field("password") == "right1";
        const nlohmann::json answer = right ? withUser(200) : nlohmann::json{{"status", 108}};
        return support::Answer{.body = answer.dump()};
    });

    const std::string output = runMivo(
        "swipe left\n"
        "swipe left\n"
        "swipe left\n"
        "tap 立即体验\n"
        "type phoneNumberTF 13800138000\n"
        "type checkTF wrong1\n"
        "tap phoneLoginBtn\n"
        "alert 确定\n"
        "type checkTF right1\n"
        "tap phoneLoginBtn\n"
        "quit\n");

    const auto wrong = output.find("message \"密码错误\"");
    const auto frame = output.find("tab \"庄主府\" [selected]");
    ASSERT_NE(wrong, std::string::npos) << output;
    ASSERT_NE(frame, std::string::npos) << output;
    EXPECT_LT(wrong, frame);
    EXPECT_EQ(service.requestsTo("login", "app_login").size(), 2u);
}

}  // namespace
