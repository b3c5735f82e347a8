#include "FoundationFixture.h"

#include "kit/foundation/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

class FilesTest : public FoundationTest {};

TEST_F(FilesTest, WritesCreatesTheFolderAndReadsBack) {
    const fs::path file = home_ / "a" / "b" / "file.bin";
    const Bytes content = {1, 2, 0, 3};
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, content, 0600, &error)) << error;
    EXPECT_EQ(readFile(file), content);
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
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
    EXPECT_FALSE(writeFileAtomically(blocked, Bytes{'n', 'e', 'w'}, 0600, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), (Bytes{'o', 'l', 'd'}));
    for (const auto& e : fs::directory_iterator(home_)) EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

}  // namespace
}  // namespace kit::test
