/*
 * Exercises the one UserDefaults::standard() store under the fixture's home_. The typed setters
 * change memory only, synchronize() writes everything as a binary property list under
 * Library/Preferences, and reload() drops memory and reads that file back as a restart would. Most
 * tests therefore go set, synchronize, reload, read. Later tests check the file's form, mode and
 * atomic replacement, conversions between value kinds, switching homes through AppPaths::setHome,
 * recovery from unreadable or damaged files, a failed write, and the cleanup of a leftover
 * temporary file.
 */
#include "FoundationFixture.h"

#include "kit/foundation/Files.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <sys/stat.h>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public FoundationTest {
protected:
    // Every call reaches the same shared store, so each step acts on the state the earlier steps
    // of the same test left.
    UserDefaults& defaults() { return UserDefaults::standard(); }
};

TEST_F(UserDefaultsTest, StartsEmptyInAFreshHome) {
    EXPECT_FALSE(defaults().hasKey("usermodel"));
    // Missing keys read as false, 0, 0.0 or an empty optional, depending on the getter, and never
    // as an error.
    EXPECT_FALSE(defaults().boolForKey("firstLaunch"));
    EXPECT_EQ(defaults().integerForKey("n"), 0);
    EXPECT_EQ(defaults().doubleForKey("d"), 0.0);
    EXPECT_EQ(defaults().stringForKey("s"), std::nullopt);
    EXPECT_EQ(defaults().dataForKey("usermodel"), std::nullopt);
    EXPECT_EQ(defaults().objectForKey("x"), std::nullopt);
    EXPECT_EQ(defaults().file(), home_ / "Library" / "Preferences" / "mivo.plist");
}

TEST_F(UserDefaultsTest, ValuesSurviveARestartOnceSynchronized) {
    // Zero bytes and 0xff in the middle and at the end show that data is kept as bytes, not as
    // text cut at a NUL.
    const Bytes data = {0, 1, 2, 0xff, 0};
    defaults().setBool("firstLaunch", true);
    defaults().setInteger("count", -5);
    defaults().setInteger("big", std::numeric_limits<std::int64_t>::min());
    // 0.1 has no exact binary form, so equality after the reload shows the double is written with
    // its full precision.
    defaults().setDouble("ratio", 0.1);
    defaults().setString("WXSaveOpenid", "o6_bmjrPTlm6_2sgVt7hMZOPfL2M");
    defaults().setString("name", "果园 ✓");
    defaults().setString("empty", "");
    defaults().setData("usermodel", data);
    // Empty data is still a value: after the reload the key exists and reads as empty bytes, not
    // as absent.
    defaults().setData("nothing", {});
    ASSERT_TRUE(defaults().synchronize());

    defaults().reload();
    EXPECT_TRUE(defaults().boolForKey("firstLaunch"));
    EXPECT_EQ(defaults().integerForKey("count"), -5);
    EXPECT_EQ(defaults().integerForKey("big"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(defaults().doubleForKey("ratio"), 0.1);
    EXPECT_EQ(defaults().stringForKey("WXSaveOpenid"), "o6_bmjrPTlm6_2sgVt7hMZOPfL2M");
    EXPECT_EQ(defaults().stringForKey("name"), "果园 ✓");
    EXPECT_EQ(defaults().stringForKey("empty"), "");
    EXPECT_EQ(defaults().dataForKey("usermodel"), data);
    EXPECT_EQ(defaults().dataForKey("nothing"), Bytes{});
    EXPECT_TRUE(defaults().hasKey("nothing"));
}

TEST_F(UserDefaultsTest, UnsynchronizedValuesAreLostOnRestart) {
    defaults().setString("kept", "1");
    ASSERT_TRUE(defaults().synchronize());
    defaults().setString("lost", "2");
    // This value lives only in memory, and the reload below reads the file written before it.
    EXPECT_EQ(defaults().stringForKey("lost"), "2");  // in memory until then
    defaults().reload();
    EXPECT_EQ(defaults().stringForKey("kept"), "1");
    EXPECT_FALSE(defaults().hasKey("lost"));
}

TEST_F(UserDefaultsTest, RemovedKeyStaysRemovedAfterRestart) {
    defaults().setData("usermodel", {1, 2, 3});
    defaults().setBool("firstLaunch", true);
    ASSERT_TRUE(defaults().synchronize());
    defaults().removeObjectForKey("usermodel");
    // Removing a key that was never set is expected to change nothing.
    defaults().removeObjectForKey("never-there");
    EXPECT_FALSE(defaults().hasKey("usermodel"));
    ASSERT_TRUE(defaults().synchronize());
    defaults().reload();
    EXPECT_FALSE(defaults().hasKey("usermodel"));
    EXPECT_TRUE(defaults().boolForKey("firstLaunch"));
}

TEST_F(UserDefaultsTest, FileIsABinaryPropertyListWrittenAtomicallyForTheUserAlone) {
    defaults().setString("k", "v");
    ASSERT_TRUE(defaults().synchronize());
    const fs::path file = defaults().file();
    auto bytes = readFile(file);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 8u);
    // A binary property list starts with the eight ASCII bytes "bplist00".
    EXPECT_EQ(std::memcmp(bytes->data(), "bplist00", 8), 0);
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the permission bits are compared: 0600 means read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the file itself: no temporary file left behind.
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(file.parent_path())) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"mivo.plist"});
    // Rewriting replaces the file as a whole (a new inode renamed over the old one).
    defaults().setString("k", "w");
    ASSERT_TRUE(defaults().synchronize());
    struct stat st2{};
    ASSERT_EQ(::stat(file.c_str(), &st2), 0);
    // A new inode number after the second save shows a fresh file renamed into place, not the old
    // file written over.
    EXPECT_NE(st.st_ino, st2.st_ino);
}

TEST_F(UserDefaultsTest, ValuesKeepTheirKindAndConvertLikeThePlatformStore) {
    defaults().setBool("b", true);
    defaults().setInteger("i", 42);
    defaults().setDouble("d", 2.5);
    defaults().setString("s", "12abc");
    defaults().setString("yes", "YES");
    defaults().setString("no", "NO");
    defaults().setData("data", {7});

    ASSERT_TRUE(defaults().synchronize());
    defaults().reload();

    // After the reload each value still holds the alternative it was set with. Dereferencing is
    // fine because every key was just set.
    EXPECT_TRUE(std::holds_alternative<bool>(*defaults().objectForKey("b")));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*defaults().objectForKey("i")));
    EXPECT_TRUE(std::holds_alternative<double>(*defaults().objectForKey("d")));
    EXPECT_TRUE(std::holds_alternative<std::string>(*defaults().objectForKey("s")));
    EXPECT_TRUE(std::holds_alternative<Bytes>(*defaults().objectForKey("data")));

    // Reads across kinds convert. A bool gives 1 and "1". The integer 42 gives "42", 42.0 and
    // true. The double 2.5 gives 2, "2.5" and true. The string "12abc" gives its leading 12 and
    // true, and "YES" and "NO" read as true and false.
    EXPECT_EQ(defaults().integerForKey("b"), 1);
    EXPECT_EQ(defaults().stringForKey("b"), "1");
    EXPECT_TRUE(defaults().boolForKey("i"));
    EXPECT_EQ(defaults().stringForKey("i"), "42");
    EXPECT_EQ(defaults().doubleForKey("i"), 42.0);
    EXPECT_EQ(defaults().integerForKey("d"), 2);
    EXPECT_EQ(defaults().stringForKey("d"), "2.5");
    EXPECT_TRUE(defaults().boolForKey("d"));
    EXPECT_EQ(defaults().integerForKey("s"), 12);
    EXPECT_TRUE(defaults().boolForKey("s"));
    EXPECT_TRUE(defaults().boolForKey("yes"));
    EXPECT_FALSE(defaults().boolForKey("no"));
    // Data reads only as data.
    EXPECT_FALSE(defaults().boolForKey("data"));
    EXPECT_EQ(defaults().integerForKey("data"), 0);
    EXPECT_EQ(defaults().stringForKey("data"), std::nullopt);
    EXPECT_EQ(defaults().dataForKey("s"), std::nullopt);
    // A new value of another kind replaces the old one.
    defaults().setString("i", "text");
    EXPECT_EQ(defaults().stringForKey("i"), "text");
    EXPECT_EQ(defaults().integerForKey("i"), 0);
}

TEST_F(UserDefaultsTest, StoreFollowsTheHome) {
    defaults().setString("who", "first");
    ASSERT_TRUE(defaults().synchronize());
    // This value is never synchronized, so it must be gone once the store moves to another home.
    defaults().setString("unsaved", "x");

    const fs::path first = home_;
    const fs::path second = home_ / "second-home";
    // Switching home points the store at the new home's file and shows only what that file holds.
    AppPaths::setHome(second);
    EXPECT_EQ(defaults().file(), second / "Library" / "Preferences" / "mivo.plist");
    EXPECT_FALSE(defaults().hasKey("who"));
    EXPECT_FALSE(defaults().hasKey("unsaved"));
    defaults().setString("who", "second");
    ASSERT_TRUE(defaults().synchronize());

    AppPaths::setHome(first);
    EXPECT_EQ(defaults().stringForKey("who"), "first");
    EXPECT_FALSE(defaults().hasKey("unsaved"));  // dropped with the other home's memory
    AppPaths::setHome(second);
    EXPECT_EQ(defaults().stringForKey("who"), "second");
    AppPaths::setHome(first);
}

TEST_F(UserDefaultsTest, UnreadableFileGivesAnEmptyStoreThatCanBeWrittenAgain) {
    LogCapture log;
    // The file starts with the binary property list signature, but the bytes after it cannot be
    // parsed. The reload is expected to log under "UserDefaults" and start empty, and the next
    // synchronize must overwrite the damaged file.
    ASSERT_TRUE(writeFileAtomically(defaults().file(), Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3}));
    defaults().reload();
    EXPECT_FALSE(defaults().hasKey("anything"));
    EXPECT_TRUE(log.contains("UserDefaults"));
    defaults().setInteger("n", 3);
    ASSERT_TRUE(defaults().synchronize());
    defaults().reload();
    EXPECT_EQ(defaults().integerForKey("n"), 3);
}

TEST_F(UserDefaultsTest, ReadsAnXmlPropertyList) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>"
        "<key>firstLaunch</key><true/>"
        "<key>n</key><integer>7</integer>"
        "<key>s</key><string>hello</string>"
        "</dict></plist>\n";
    // An XML property list is read too, although the store itself writes the binary form checked
    // above.
    ASSERT_TRUE(writeFileAtomically(defaults().file(), Bytes(xml.begin(), xml.end())));
    defaults().reload();
    EXPECT_TRUE(defaults().boolForKey("firstLaunch"));
    EXPECT_EQ(defaults().integerForKey("n"), 7);
    EXPECT_EQ(defaults().stringForKey("s"), "hello");
}

TEST_F(UserDefaultsTest, ATextThatIsNotUtf8DoesNotCostTheFile) {
    // This byte cannot start a UTF-8 sequence. The save must still leave the file readable: the
    // integer beside it survives, and the text comes back as the bytes expected below.
    defaults().setString("stray", "\x8c" "ES");
    defaults().setInteger("n", 3);
    ASSERT_TRUE(defaults().synchronize());
    defaults().reload();
    EXPECT_EQ(defaults().integerForKey("n"), 3);
    EXPECT_EQ(defaults().stringForKey("stray"), "\xEF\xBF\xBD" "ES");
}

TEST_F(UserDefaultsTest, DamagedXmlFilesGiveAnEmptyStoreThatCanBeWrittenAgain) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>s</key>";
    std::string deep = head;
    // 100000 opening tags followed by as many closing tags, so the document is well formed apart
    // from its depth.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    const std::string cases[] = {
        head + "<string>\x8c" "ES</string></dict></plist>\n",  // not UTF-8
        deep + "</dict></plist>\n",                           // nested too deep to free safely
    };
    for (const auto& xml : cases) {
        ASSERT_TRUE(writeFileAtomically(defaults().file(), Bytes(xml.begin(), xml.end())));
        defaults().reload();
        // Each damaged file leaves the store empty, and a save followed by a reload must then work
        // over it.
        EXPECT_FALSE(defaults().hasKey("s"));
        defaults().setInteger("n", 3);
        ASSERT_TRUE(defaults().synchronize());
        defaults().reload();
        // Only the first 120 characters of the case go into a failure message, sparing the 1.5
        // million characters of tags in the deep case.
        EXPECT_EQ(defaults().integerForKey("n"), 3) << xml.substr(0, 120);
    }
}

TEST_F(UserDefaultsTest, SynchronizeReportsAFailedWrite) {
    LogCapture log;
    defaults().setString("k", "v");
    // Make the preferences folder a file, so nothing can be written into it.
    const fs::path prefs = defaults().file().parent_path();
    // Removing the folder and writing a regular file at its path leaves no directory to hold the
    // temporary file or the rename a save needs.
    fs::remove_all(prefs);
    ASSERT_TRUE(writeFileAtomically(prefs, Bytes{'x'}));
    EXPECT_FALSE(defaults().synchronize());
    EXPECT_TRUE(log.contains("could not write"));
}

// A save cut short by a kill leaves its temporary file beside the preferences: the next start
// removes it, and only it.
TEST_F(UserDefaultsTest, TheNextStartRemovesTheLeftoversOfAnInterruptedSave) {
    defaults().setString("usermodel", "someone");
    ASSERT_TRUE(defaults().synchronize());
    // The leftover is named as a dot, the store's file name, a dot and six characters, and it lies
    // in the preferences folder. A file of the same name in home_ must be left alone, so the
    // cleanup is limited to that folder.
    const fs::path leftover = defaults().file().parent_path() / ".mivo.plist.Ab12Cd";
    const fs::path elsewhere = home_ / ".mivo.plist.Ab12Cd";
    ASSERT_TRUE(writeFileAtomically(leftover, Bytes{'o', 'l', 'd'}));
    ASSERT_TRUE(writeFileAtomically(elsewhere, Bytes{'m', 'i', 'n', 'e'}));

    defaults().reload();
    // The interrupted save never replaced the real file, so its value is still read.
    EXPECT_EQ(defaults().stringForKey("usermodel"), "someone");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(readFile(elsewhere), (Bytes{'m', 'i', 'n', 'e'}));
}

}  // namespace
}  // namespace kit::test
