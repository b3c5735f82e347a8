/*
 * Checks that sending the log to a file leaves it readable and writable by the owner alone, with
 * mode 0600, whatever the umask, the folder or the mode of a file already there. It also checks
 * that the log appends after any earlier content, and that a symlink or a folder at the path is
 * refused with an error naming it. The fixture takes the current sink out when it is built,
 * leaving an empty one, and puts it back in TearDown.
 */
#include "FoundationFixture.h"

#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public FoundationTest {
protected:
    void TearDown() override {
        setLogSink(std::move(previous_));
        FoundationTest::TearDown();
    }
    static unsigned modeOf(const fs::path& file) {
        struct stat st{};
        // lstat does not follow a symlink; masking with 07777 keeps the permission, setuid, setgid
        // and sticky bits, and a failed stat gives 0, so a missing file fails the 0600 check.
        return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static std::string contentOf(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs at construction, before SetUp, so each test starts with an empty sink and the earlier
    // sink is kept for TearDown.
    LogSink previous_ = setLogSink({});
};

// The log holds what the service answered about the user: nobody else may read it, whatever the
// umask, the folder it lands in or the mode of a file already there.
TEST_F(LogFileTest, FileIsTheUsersAlone) {
    struct Case {
        const char* name;
        bool folderExists;
        int existingMode;  // -1: no file yet
    };
    const Case cases[] = {
        {"new home", false, -1},
        {"existing open folder", true, -1},
        {"existing file readable by all", true, 0644},
        {"existing file writable by all", true, 0666},
    };
    // With umask 0 nothing is masked off, so any mode wider than 0600 would show unless logToFile
    // sets the mode itself.
    const mode_t oldMask = ::umask(0);  // the widest a process might run with
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = home_ / c.name;
        if (c.folderExists) {
            fs::create_directories(folder);
            // perms::all is 0777: open to everyone.
            fs::permissions(folder, fs::perms::all);
        } else {
            // The test makes no folder here; it only points the home at it.
            AppPaths::setHome(folder);
        }
        const fs::path file = folder / "debug.log";
        if (c.existingMode >= 0) {
            std::ofstream(file) << "earlier\n";
            fs::permissions(file, static_cast<fs::perms>(c.existingMode));
        }
        std::string error;
        ASSERT_TRUE(logToFile(file, &error)) << error;
        EXPECT_EQ(modeOf(file), 0600u);
        log("line one");
        log("line two");
        // Earlier content is kept and each logged line is appended with its own newline, e.g.
        // "earlier\nline one\nline two\n".
        EXPECT_EQ(contentOf(file), std::string(c.existingMode >= 0 ? "earlier\n" : "") + "line one\nline two\n");
    }
    ::umask(oldMask);
    AppPaths::setHome(home_);
}

TEST_F(LogFileTest, LinkOrFolderInItsPlaceIsRefused) {
    const fs::path target = home_ / "elsewhere";
    std::ofstream(target) << "kept\n";
    fs::create_symlink(target, home_ / "debug.log");
    fs::create_directories(home_ / "folder.log");
    std::vector<std::string> kept;
    // Captures lines, so the test can show that logging still reaches the sink after both
    // refusals.
    setLogSink([&kept](const std::string& line) { kept.push_back(line); });
    for (const char* name : {"debug.log", "folder.log"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(logToFile(home_ / name, &error));
        // The error must contain the refused name.
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    log("still here");
    EXPECT_EQ(kept, std::vector<std::string>{"still here"});
    // The symlink's target was neither written nor truncated.
    EXPECT_EQ(contentOf(target), "kept\n");
}

}  // namespace
}  // namespace kit::test
