// Runs the built `mivo` executable on scripts, as a person on a fresh machine would use it.
#include "support/AppHarness.h"
#include "support/MivoProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class MivoScriptTest : public support::AppHarness {
protected:
    using Run = support::ProgramRun;

    // Runs mivo with the test's application folder and a script; standard input is empty.
    Run runMivo(const std::string& script) { return support::runMivoScript(MIVO_BINARY, appHome, script); }

    static Run runCommand(const std::string& commandLine) { return support::runCommand(commandLine); }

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
    // The first tap fails (see below): the run says so and ends with a failure status.
    EXPECT_EQ(first.status, 1) << first.output;
    EXPECT_NE(first.output.find("mivo: 1 of 6 commands failed"), std::string::npos) << first.output;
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

    const auto second = runMivo("help\ntype checkTF abc123\nquit\n");
    ASSERT_EQ(second.status, 0) << second.output;
    // The password field shows bullets; so does the echo of what was typed into it.
    EXPECT_NE(second.output.find("> type checkTF ••••••\n"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("abc123"), std::string::npos) << second.output;
    EXPECT_NE(screenAfter(second.output, "help").find("swipe left|right"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("phoneLoginBtn"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find(".jpg"), std::string::npos) << second.output;
}

TEST_F(MivoScriptTest, FailedCommandsAreCountedAndSetTheExitStatus) {
    const auto run = runMivo(
        "show\n"
        "tap\n"
        "wait 0\n"
        "dance\n"
        "quit\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("error: tap: missing HANDLE\nusage: tap HANDLE\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("error: unknown command 'dance'; help lists the commands"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("mivo: 2 of 5 commands failed\n"), std::string::npos) << run.output;

    const auto clean = runMivo("show\nwait 0\n");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_EQ(clean.output.find("failed"), std::string::npos) << clean.output;
}

// The README's command list is what `mivo --commands` prints from the driver's table.
TEST_F(MivoScriptTest, ReadmeListsTheCommandsOfTheTable) {
    const auto printed = runCommand(std::string("'") + MIVO_BINARY + "' --commands");
    ASSERT_EQ(printed.status, 0);
    EXPECT_NE(printed.output.find("- `tap HANDLE` — "), std::string::npos) << printed.output;

    // This file is tests/app/MivoScriptTest.cpp in the source tree.
    const auto readmePath = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
    std::ifstream file(readmePath);
    ASSERT_TRUE(file) << readmePath;
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    const std::string begin = "<!-- commands: the output of `mivo --commands` -->\n";
    const std::string end = "<!-- end of commands -->";
    const auto from = text.find(begin);
    const auto to = text.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    ASSERT_LT(from, to);
    EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), printed.output)
        << "README.md's command list differs from `mivo --commands`; paste the program's output in";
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
