/*
 * Checks the file helpers inside the fixture's fresh temporary home. writeFileAtomically must
 * create missing folders, apply the requested mode on every write and replace the content.
 * readFile must give nullopt for anything that is not a file. A failed write must keep the old
 * file and leave no dot-named temporary file. removeLeftoverTemporaryFiles must delete only
 * regular files named like a temporary file of the given file, in that file's own folder.
 */
#include "FoundationFixture.h"

#include "kit/foundation/Files.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sys/stat.h>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to FoundationTest, so each test gets its own mkdtemp folder in home_, which
// TearDown removes.
class FilesTest : public FoundationTest {};

TEST_F(FilesTest, WritesCreatesTheFolderAndReadsBack) {
    const fs::path file = home_ / "a" / "b" / "file.bin";
    const Bytes content = {1, 2, 0, 3};
    std::string error;
    // The fourth argument receives the failure text, which is streamed into the assertion message
    // so that a failing write explains itself.
    ASSERT_TRUE(writeFileAtomically(file, content, 0600, &error)) << error;
    EXPECT_EQ(readFile(file), content);
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode, so the result compares to 0600 exactly.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Rewriting with 0644 shows that the mode is applied when a file is replaced, not only when it
    // is created, and that an empty payload reads back as an empty Bytes rather than nullopt.
    ASSERT_TRUE(writeFileAtomically(file, Bytes{}, 0644));
    EXPECT_EQ(readFile(file), Bytes{});
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FilesTest, MissingFileReadsAsNothing) {
    EXPECT_EQ(readFile(home_ / "missing"), std::nullopt);
    EXPECT_EQ(readFile(home_), std::nullopt);  // a folder is not a file
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path file = home_ / "file";
    ASSERT_TRUE(writeFileAtomically(file, Bytes{'o', 'l', 'd'}));
    // A folder in the file's place cannot be replaced by a rename.
    const fs::path blocked = home_ / "blocked";
    fs::create_directories(blocked / "inside");
    std::string error;
    // blocked is a folder that is not empty, so renaming a temporary file onto it fails; the call
    // must return false and fill in the message.
    EXPECT_FALSE(writeFileAtomically(blocked, Bytes{'n', 'e', 'w'}, 0600, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), (Bytes{'o', 'l', 'd'}));
    // Temporary files are dot-named, so after the failure no entry of home_ may start with '.'.
    for (const auto& e : fs::directory_iterator(home_)) EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// What a kill in the middle of writeFileAtomically leaves beside a file goes; nothing else does.
TEST_F(FilesTest, LeftoverTemporaryFilesOfAFileGoAndNothingElse) {
    const fs::path dir = home_ / "store";
    const fs::path file = dir / "mivo.plist";
    ASSERT_TRUE(writeFileAtomically(file, Bytes{'o', 'k'}));
    auto make = [](const fs::path& path) { ASSERT_TRUE(writeFileAtomically(path, Bytes{'x'})); };
    // Each leftover is the file's name with a leading dot and a six-character suffix of letters or
    // digits in any case, so XXXXXX and 000000 count as well.
    const char* leftovers[] = {".mivo.plist.a1B2c3", ".mivo.plist.XXXXXX", ".mivo.plist.000000"};
    const char* others[] = {
        ".mivo.plist.a1B2c",    // five characters
        ".mivo.plist.a1B2c3d",  // seven
        ".mivo.plist.a1B2c-",   // not a letter or digit
        "mivo.plist.a1B2c3",    // no leading dot
        ".other.plist.a1B2c3",  // another file's
        ".mivo.plist",
    };
    for (const char* name : leftovers) make(dir / name);
    for (const char* name : others) make(dir / name);
    make(home_ / ".mivo.plist.a1B2c3");                   // the same name elsewhere
    fs::create_directories(dir / ".mivo.plist.d1r2d3");  // a folder of that name
    // A symlink with a matching name must survive, so the removal looks at the entry's own type
    // without following the link.
    fs::create_symlink(home_ / ".mivo.plist.a1B2c3", dir / ".mivo.plist.L1nk00");

    // The return value counts the removed entries: three here, since the others, the copy in
    // home_, the folder and the symlink all stay.
    EXPECT_EQ(removeLeftoverTemporaryFiles(file), std::size(leftovers));
    // symlink_status treats a dangling link as present, so this check cannot pass just because a
    // link's target is gone.
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(home_ / ".mivo.plist.a1B2c3"));
    EXPECT_TRUE(fs::is_directory(dir / ".mivo.plist.d1r2d3"));
    EXPECT_TRUE(fs::is_symlink(dir / ".mivo.plist.L1nk00"));
    EXPECT_EQ(readFile(file), (Bytes{'o', 'k'}));
    EXPECT_EQ(removeLeftoverTemporaryFiles(home_ / "missing" / "file"), 0u);  // no folder
}

}  // namespace
}  // namespace kit::test
