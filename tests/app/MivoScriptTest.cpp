// Runs the built `mivo` executable on scripts, as a person on a fresh machine would use it.
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class MivoScriptTest : public support::AppHarness {
protected:
    struct Run {
        int status = -1;
        std::string output;
    };

    // Runs mivo with the test's application folder and a script; standard input is empty.
    Run runMivo(const std::string& script) {
        const auto scriptFile = home / "script.txt";
        std::ofstream(scriptFile) << script;
        const std::string commandLine = std::string("'") + MIVO_BINARY + "' --home '" + appHome.string() +
                                        "' --script '" + scriptFile.string() + "' </dev/null 2>&1";
        Run run;
        FILE* pipe = popen(commandLine.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        run.status = pclose(pipe);
        return run;
    }

    const std::filesystem::path appHome = home / "mivo";
};

// What was printed after the `occurrence`-th run of `command` (its answer and the screen, up to
// the next command), or "" when the command does not appear in the output.
std::string screenAfter(const std::string& output, const std::string& command, std::size_t occurrence = 1) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < occurrence; ++i) {
        at = output.find("> " + command + "\n", i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return {};
    }
    const auto start = at + command.size() + 3;
    const auto end = output.find("\n> ", start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(MivoScriptTest, FirstRunIntroToLoginThenStraightToLogin) {
    const auto first = runMivo(
        "tap 立即体验\n"
        "swipe left\n"
        "swipe left\n"
        "swipe left\n"
        "tap 立即体验\n"
        "quit\n");
    ASSERT_EQ(first.status, 0) << first.output;
    const auto start = first.output.substr(0, first.output.find("\n> "));
    EXPECT_NE(start.find("\"4.jpg\""), std::string::npos) << first.output;

    // Not tappable before the last page: its page is transparent.
    EXPECT_NE(screenAfter(first.output, "tap 立即体验").find("error: "), std::string::npos) << first.output;
    EXPECT_EQ(screenAfter(first.output, "swipe left", 2).find("立即体验"), std::string::npos) << first.output;
    const auto lastPage = screenAfter(first.output, "swipe left", 3);
    EXPECT_NE(lastPage.find("\"2.jpg\""), std::string::npos) << first.output;
    EXPECT_NE(lastPage.find("button \"立即体验\""), std::string::npos) << first.output;

    const auto login = screenAfter(first.output, "tap 立即体验", 2);
    EXPECT_EQ(login.find("error: "), std::string::npos) << first.output;
    EXPECT_NE(login.find("phoneLoginBtn"), std::string::npos) << first.output;
    EXPECT_EQ(login.find("立即体验"), std::string::npos) << first.output;

    EXPECT_TRUE(std::filesystem::exists(appHome / "debug.log"));

    const auto second = runMivo("help\nquit\n");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(screenAfter(second.output, "help").find("swipe left|right"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("phoneLoginBtn"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find(".jpg"), std::string::npos) << second.output;
}

TEST_F(MivoScriptTest, DebugLogIsTheUsersAlone) {
    const auto modeOf = [](const std::filesystem::path& file) {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    ASSERT_FALSE(std::filesystem::exists(appHome));
    ASSERT_EQ(runMivo("quit\n").status, 0);
    EXPECT_EQ(modeOf(appHome / "debug.log"), perms::owner_read | perms::owner_write);

    // An existing folder of the user's choice, and a log that an older build left readable by all.
    std::filesystem::permissions(appHome, perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec);
    std::filesystem::permissions(appHome / "debug.log",
                                 perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    ASSERT_EQ(runMivo("quit\n").status, 0);
    EXPECT_EQ(modeOf(appHome / "debug.log"), perms::owner_read | perms::owner_write);
}

}  // namespace
