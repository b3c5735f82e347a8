/*
 * Exercises Keychain, a property-list file stored under the current AppPaths home. get, set and
 * remove must round-trip values of any bytes, and the file must stay mode 0600 whatever the umask,
 * with no temporary file left beside it. A damaged or unreadable file reads as empty and is
 * replaced by the next set. Values must never reach the log, and the first use after a kill
 * removes leftover temporary files of the keychain from its own folder only. Each test starts from
 * a fresh home, so the keychain starts out absent.
 */
#include "FoundationFixture.h"

#include "kit/foundation/Files.h"
#include "kit/foundation/Keychain.h"
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

class KeychainTest : public FoundationTest {
protected:
    // Returns the permission bits of the keychain file, or 0 when it cannot be stat'ed, so a
    // missing file fails every mode comparison.
    unsigned fileMode() {
        struct stat st{};
        if (::stat(Keychain::file().c_str(), &st) != 0) return 0;
        return st.st_mode & 07777;
    }
};

TEST_F(KeychainTest, RoundTrip) {
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    ASSERT_TRUE(Keychain::set("WXSaveToken", "ACCESS_TOKEN_1"));
    EXPECT_EQ(Keychain::get("WXSaveToken"), "ACCESS_TOKEN_1");
    ASSERT_TRUE(Keychain::set("WXSaveToken", "ACCESS_TOKEN_2"));  // replaced
    EXPECT_EQ(Keychain::get("WXSaveToken"), "ACCESS_TOKEN_2");
    // The value has a NUL in the middle; building it with an explicit length of 3 keeps the byte
    // after it, and the store must keep it too.
    ASSERT_TRUE(Keychain::set("other", std::string("a\0b", 3)));  // any bytes
    EXPECT_EQ(Keychain::get("other"), std::string("a\0b", 3));
    EXPECT_EQ(Keychain::get("WXSaveToken"), "ACCESS_TOKEN_2");
    // An empty value is stored and read back as "", which is not the nullopt of a missing key.
    ASSERT_TRUE(Keychain::set("empty", ""));
    EXPECT_EQ(Keychain::get("empty"), "");
    EXPECT_EQ(Keychain::file(), home_ / "Library" / "Keychain" / "keychain.plist");
}

TEST_F(KeychainTest, Remove) {
    EXPECT_FALSE(Keychain::remove("WXSaveToken"));  // no file yet
    ASSERT_TRUE(Keychain::set("WXSaveToken", "t"));
    ASSERT_TRUE(Keychain::set("keep", "k"));
    // remove returns true only when the key was present: the second call on the same key gives
    // false, and the other key stays.
    EXPECT_TRUE(Keychain::remove("WXSaveToken"));
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    EXPECT_FALSE(Keychain::remove("WXSaveToken"));
    EXPECT_EQ(Keychain::get("keep"), "k");
}

TEST_F(KeychainTest, FileIsReadableByTheUserAloneWhateverTheUmask) {
    const mode_t previous = ::umask(0);  // the file must not rely on the umask
    // The result is saved and checked only after the umask is restored, so a failing assertion
    // cannot leave umask 0 for later tests.
    const bool stored = Keychain::set("WXSaveToken", "secret");
    ::umask(previous);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fileMode(), 0600u);
    ASSERT_TRUE(Keychain::set("WXSaveToken", "secret2"));
    EXPECT_EQ(fileMode(), 0600u);
    // No temporary file left beside it.
    std::vector<fs::path> entries;
    // Only filenames are collected, so the expected list is written relative to the folder.
    for (const auto& e : fs::directory_iterator(Keychain::file().parent_path())) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"keychain.plist"});
}

TEST_F(KeychainTest, FollowsTheHomeAndSurvivesRestarts) {
    ASSERT_TRUE(Keychain::set("WXSaveToken", "first"));
    const fs::path first = home_;
    // With the home pointing at a subfolder the keychain is a different, absent file; switching
    // back finds the first file unchanged.
    AppPaths::setHome(home_ / "other");
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    AppPaths::setHome(first);
    EXPECT_EQ(Keychain::get("WXSaveToken"), "first");
}

TEST_F(KeychainTest, DamagedFileIsReplacedOnTheNextSet) {
    {
        // Garbage is written at the keychain path: get and remove treat it as empty, and set must
        // overwrite it with a readable file of mode 0600.
        std::FILE* f = std::fopen(Keychain::file().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a keychain", f);
        std::fclose(f);
    }
    LogCapture log;
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    EXPECT_FALSE(Keychain::remove("WXSaveToken"));
    ASSERT_TRUE(Keychain::set("WXSaveToken", "t"));
    EXPECT_EQ(Keychain::get("WXSaveToken"), "t");
    EXPECT_EQ(fileMode(), 0600u);
}

TEST_F(KeychainTest, AFileWithAKeyThatIsNotUtf8IsReplacedOnTheNextSet) {
    // { "\xEEk": <data "t"> } as a binary property list: libplist reads it, but would write it back
    // into a file it cannot read.
    const Bytes file = {'b', 'p', 'l', 'i', 's', 't', '0', '0',
                        0xD1, 0x01, 0x02, 0x52, 0xEE, 'k', 0x41, 't',  // the objects
                        0x08, 0x0B, 0x0E,                              // their offsets
                        0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16};
    // writeFileAtomically creates the missing folders on the way to the keychain path, as the
    // Files tests show.
    ASSERT_TRUE(writeFileAtomically(Keychain::file(), file));
    LogCapture log;
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    ASSERT_TRUE(Keychain::set("WXSaveToken", "t"));
    EXPECT_EQ(Keychain::get("WXSaveToken"), "t");
}

TEST_F(KeychainTest, ValuesNeverReachTheLog) {
    LogCapture log;
    ASSERT_TRUE(Keychain::set("WXSaveToken", "TOPSECRET-TOKEN"));
    (void)Keychain::get("WXSaveToken");
    (void)Keychain::remove("WXSaveToken");
    // Only a prefix of the value is searched for, so any part of it appearing in the log fails the
    // test.
    EXPECT_FALSE(log.contains("TOPSECRET"));
}

// A write cut short by a kill leaves its temporary file beside the keychain: the first use of the
// keychain removes it, and only it.
TEST_F(KeychainTest, ItsFirstUseRemovesTheLeftoversOfAnInterruptedWrite) {
    // The suffix has the six-letters-or-digits form that removeLeftoverTemporaryFiles removes; the
    // file with the same name in home_ is not beside the keychain and must survive.
    const fs::path leftover = Keychain::file().parent_path() / ".keychain.plist.Qw12Er";
    const fs::path elsewhere = home_ / ".keychain.plist.Qw12Er";
    ASSERT_TRUE(writeFileAtomically(leftover, Bytes{'t', 'o', 'k'}));
    ASSERT_TRUE(writeFileAtomically(elsewhere, Bytes{'m', 'i', 'n', 'e'}));

    // A get is enough to count as the first use and trigger the cleanup.
    EXPECT_EQ(Keychain::get("WXSaveToken"), std::nullopt);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(readFile(elsewhere), (Bytes{'m', 'i', 'n', 'e'}));
}

}  // namespace
}  // namespace kit::test
