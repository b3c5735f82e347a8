// Replacing an offline copy: all of its tables in one transaction, or none of them.
#include "store/FMDBsqlite.h"

#include "StoreFixture.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ReplaceTablesTest : public StoreFixture {};

// A tillage page copy: `banners` banner rows and `goods` goods rows, every text tagged with `tag`.
std::vector<FMDBsqlite::TableCopy> tillageCopy(std::string tag, int banners, int goods) {
    // Banner rows have two columns (position and image), the title row has one, and goods rows
    // have six.
    return {
        {"TillageMallScorllImages",
         [=](FMDBsqlite::Rows& rows) {
             for (int i = 0; i < banners; ++i) rows.add({std::to_string(i), tag + "-banner"});
         }},
        {"TillageMallList", [=](FMDBsqlite::Rows& rows) { rows.add({tag + "-title"}); }},
        {"TillageMallCommodity",
         [=](FMDBsqlite::Rows& rows) {
             for (int i = 0; i < goods; ++i) rows.add({tag, tag + ".jpg", std::to_string(i), "苗", "20", "10.00"});
         }},
    };
}

TEST_F(ReplaceTablesTest, ReplacesEveryTableWholeAndBindsValuesAsTheRecordsHoldThem) {
    // The old copy holds 5 banners and 30 goods, so any of its rows left behind would show in the
    // counts below.
    ASSERT_TRUE(FMDBsqlite::replaceTables(tillageCopy("old", 5, 30)));

    CommodityModel tile;
    tile.cid = 12;            // a number
    tile.img = "t.jpg";
    tile.goodid = "300";
    tile.name = nullptr;      // absent: NULL
    tile.priceold = 12.5;
    tile.pricenow = "9.90";
    kit::LogCapture log;
    ASSERT_TRUE(FMDBsqlite::replaceTables({
        {"TillageMallScorllImages",
         [](FMDBsqlite::Rows& rows) {
             rows.add({"0", "b0.jpg"});
             rows.add({"1", "b1.jpg"});
         }},
        {"TillageMallList", [](FMDBsqlite::Rows&) {}},  // no rows: the table stays absent
        {"TillageMallCommodity",
         [&](FMDBsqlite::Rows& rows) {
             rows.add({tile.cid, tile.img, tile.goodid, tile.name, tile.priceold, tile.pricenow});
             // Each value binds as given: an empty string_view and "" become empty text, the int64
             // 7 becomes the text "7" in a TEXT column, and nullptr becomes NULL.
             rows.add({std::string_view{}, std::int64_t{7}, nullptr, "", tile.priceold, tile.pricenow});
         }},
    }));
    // The whole replacement writes one log line, not one line per table or per row.
    EXPECT_THAT(log.lines(), ElementsAre("替换成功"));

    EXPECT_THAT(tillageImages(), ElementsAre("b0.jpg", "b1.jpg"));
    EXPECT_THAT(rawColumn("SELECT cid FROM TillageMallScorllImages"), ElementsAre("text:0", "text:1"));
    // The list table held the old title, but a copy with no rows leaves it absent rather than
    // empty.
    EXPECT_FALSE(FMDBsqlite::isTableOK("TillageMallList"));
    // (the TEXT columns keep numbers as their text)
    EXPECT_THAT(rawColumn("SELECT cid FROM TillageMallCommodity"), ElementsAre("text:12", "text:"));
    EXPECT_THAT(rawColumn("SELECT img FROM TillageMallCommodity"), ElementsAre("text:t.jpg", "text:7"));
    EXPECT_THAT(rawColumn("SELECT goodid FROM TillageMallCommodity"), ElementsAre("text:300", "NULL"));
    EXPECT_THAT(rawColumn("SELECT name FROM TillageMallCommodity"), ElementsAre("NULL", "text:"));
    EXPECT_THAT(rawColumn("SELECT priceold FROM TillageMallCommodity"), ElementsAre("text:12.5", "text:12.5"));

    std::vector<CommodityModel> goods;
    FMDBsqlite::selectWithTillageMallCommodityMySQLCallback([&](const auto& rows) { goods = rows; });
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].cid, "12");
    EXPECT_EQ(goods[0].pricenow, "9.90");
}

TEST_F(ReplaceTablesTest, AFailedReplacementLeavesEveryTableAsItWas) {
    ASSERT_TRUE(FMDBsqlite::replaceTables(tillageCopy("old", 3, 4)));
    const auto banner = rawColumn("SELECT img FROM TillageMallScorllImages");
    const auto title = rawColumn("SELECT img FROM TillageMallList");
    // Joining three columns lets one comparison check all of them for each goods row.
    const auto goods = rawColumn("SELECT cid || img || goodid FROM TillageMallCommodity");

    struct Case {
        const char* name;
        std::vector<FMDBsqlite::TableCopy> copy;
        const char* line;
    };
    auto copy = tillageCopy("new", 2, 2);
    // The cases fail in the last table after good ones, in the only table, on a bad name after
    // good tables, and on SQLite's catalog. The fillers for bad names are null, since the name is
    // what fails.
    const Case cases[] = {
        {"a short row in the last table",
         {copy[0], copy[1], {"TillageMallCommodity", [](FMDBsqlite::Rows& rows) { rows.add({"c", "i"}); }}},
         "替换失败：行的列数不符"},
        {"a long row", {{"TillageMallList", [](FMDBsqlite::Rows& rows) { rows.add({"a", "b"}); }}},
         "替换失败：行的列数不符"},
        {"an unknown table after good ones",
         {copy[0], copy[1], {"TillageMallCommodity; DROP TABLE Userinfo", nullptr}},
         "替换失败：未知的表名"},
        {"a table that is not the store's", {copy[0], {"sqlite_master", nullptr}}, "替换失败：未知的表名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::LogCapture log;
        EXPECT_FALSE(FMDBsqlite::replaceTables(c.copy));
        EXPECT_THAT(log.lines(), ElementsAre(c.line));
        // Each table matches its snapshot, including those whose good rows came before the
        // failure, so nothing from a failed copy stays.
        EXPECT_EQ(rawColumn("SELECT img FROM TillageMallScorllImages"), banner);
        EXPECT_EQ(rawColumn("SELECT img FROM TillageMallList"), title);
        EXPECT_EQ(rawColumn("SELECT cid || img || goodid FROM TillageMallCommodity"), goods);
    }
    // the store goes on working afterwards
    EXPECT_TRUE(FMDBsqlite::replaceTables(copy));
    EXPECT_THAT(tillageImages(), ElementsAre("new-banner", "new-banner"));
}

// Rows go to the file in batches: copies of every length around the batch sizes keep each row
// whole, in order, under ascending ids that go on from the last copy's.
TEST_F(ReplaceTablesTest, CopiesOfAnyLengthKeepEveryRowInOrder) {
    struct Table {
        const char* name;
        int columns;
        const char* row;  // the stored columns after `id`, joined
    };
    // The tables take 1, 6 and 7 columns, and each row expression joins the stored columns so one
    // text compares a whole row.
    const Table tables[] = {
        {"FruitMallText", 1, "text"},
        {"FruitMallCommodity", 6, "cid||img||goodid||ifnull(name,'-')||priceold||pricenow"},
        {"Cartcommodity", 7, "cid||total||title||costprice||sale_state||stock_quantity||img"},
    };
    // Row `i`: texts "i.k" in each column k but one NULL, one integer and one empty text where the
    // table has room for them.
    const auto fill = [](int columns, int count) {
        return [=](FMDBsqlite::Rows& rows) {
            for (int i = 0; i < count; ++i) {
                const std::string n = std::to_string(i);
                if (columns == 1) rows.add({n + ".0"});
                // In a 6-column row, column 2 is the integer i, column 3 is NULL (shown as '-' by
                // ifnull) and column 4 is empty text.
                if (columns == 6) rows.add({n + ".0", n + ".1", std::int64_t{i}, nullptr, "", n + ".5"});
                if (columns == 7) rows.add({n + ".0", n + ".1", n + ".2", n + ".3", n + ".4", n + ".5", n + ".6"});
            }
        };
    };
    const auto expected = [](int columns, int count) {
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            std::string row;
            if (columns == 6) {
                // For i = 3 this gives "3.0" + "3.1" + "3" + "-" + "3.5" = "3.03.13-3.5"; the
                // empty text adds nothing.
                row = n + ".0" + n + ".1" + n + "-" + n + ".5";
            } else {
                for (int k = 0; k < columns; ++k) row += n + "." + std::to_string(k);
            }
            rows.push_back("text:" + row);
        }
        return rows;
    };
    for (const Table& table : tables) {
        std::int64_t lastId = 0;
        // The counts sit on both sides of 64, 128 and 192, with a large copy and then a small one,
        // so the small copy must replace the large one completely.
        for (const int count : {1, 2, 3, 31, 63, 64, 65, 100, 127, 128, 129, 191, 1000, 5}) {
            SCOPED_TRACE(std::string(table.name) + " " + std::to_string(count));
            ASSERT_TRUE(FMDBsqlite::replaceTables({{table.name, fill(table.columns, count)}}));
            const std::string name = table.name;
            EXPECT_EQ(rawColumn("SELECT " + std::string(table.row) + " FROM " + name), expected(table.columns, count));
            // in the order they were added, one id after another, above the last copy's
            const auto ids = rawColumn("SELECT id FROM " + name);
            ASSERT_EQ(ids.size(), static_cast<std::size_t>(count));
            // Ids go on from the last copy: counts 1, 2 and 3 get ids 1, then 2 and 3, then 4, 5
            // and 6.
            for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], "int:" + std::to_string(lastId + 1 + i));
            lastId += count;
        }
    }
    std::vector<CommodityModel> goods;
    FMDBsqlite::selectWithFruitMallCommodityMySQLCallback([&](std::vector<CommodityModel>&& rows) { goods = rows; });
    // The last copy for this table had 5 rows. In row 4, goodid was bound as the integer 4 and
    // reads back as "4", and the NULL name reads back as null.
    ASSERT_EQ(goods.size(), 5u);
    EXPECT_EQ(goods[4].cid, "4.0");
    EXPECT_EQ(goods[4].goodid, "4");
    EXPECT_TRUE(goods[4].name.is_null());

    // A copy that fails after whole batches went in leaves the old one as it was.
    const auto before = rawColumn("SELECT cid || goodid FROM FruitMallCommodity");
    kit::LogCapture log;
    // 150 whole rows go in before a one-column row makes the copy fail.
    EXPECT_FALSE(FMDBsqlite::replaceTables({{"FruitMallCommodity", [&](FMDBsqlite::Rows& rows) {
                                                 fill(6, 150)(rows);
                                                 rows.add({"short"});
                                             }}}));
    EXPECT_THAT(log.lines(), ElementsAre("替换失败：行的列数不符"));
    EXPECT_EQ(rawColumn("SELECT cid || goodid FROM FruitMallCommodity"), before);
}

TEST_F(ReplaceTablesTest, UnopenableFileReplacesNothing) {
    fs::create_directory(databaseFile());
    kit::LogCapture log;
    bool filled = false;
    EXPECT_FALSE(FMDBsqlite::replaceTables({{"TillageMallList", [&](FMDBsqlite::Rows&) { filled = true; }}}));
    // When the open fails, the filler is never called.
    EXPECT_FALSE(filled);
    EXPECT_THAT(log.lines(), ElementsAre("替换失败：打开失败"));
}

TEST_F(ReplaceTablesTest, TablesDroppedOrTheFileRemovedBetweenReplacementsAreMadeAgain) {
    ASSERT_TRUE(FMDBsqlite::replaceTables(tillageCopy("a", 1, 1)));
    // The replacement after the drop must make the table again.
    FMDBsqlite::deleteWithTableName("TillageMallScorllImages");  // the single-row drop of the same table
    ASSERT_TRUE(FMDBsqlite::replaceTables(tillageCopy("a", 3, 1)));
    EXPECT_THAT(tillageImages(), ElementsAre("a-banner", "a-banner", "a-banner"));
    fs::remove_all(kit::AppPaths::documents());
    // After the folder is removed, a read finds an empty new file, and the next replacement fills
    // that file.
    EXPECT_THAT(tillageImages(), IsEmpty());  // a new, empty file
    ASSERT_TRUE(FMDBsqlite::replaceTables(tillageCopy("b", 2, 1)));
    EXPECT_THAT(tillageImages(), ElementsAre("b-banner", "b-banner"));
    EXPECT_TRUE(fs::exists(databaseFile()));
}

// A writer process replaces the copy over and over, alternating two copies of different sizes,
// and is killed at some moment; the file then holds one whole copy.
TEST_F(ReplaceTablesTest, AProcessKilledWhileReplacingLeavesTheOldCopyOrTheNewOne) {
    struct Size {
        int banners, goods;
    };
    // The two copies differ in size, so a file holding parts of both would have counts that match
    // neither.
    const std::map<std::string, Size> sizes{{"a", {3, 1500}}, {"b", {7, 4000}}};
    const auto writeForever = [&](bool stopAfterFirst) {
        for (int i = 0;; ++i) {
            const std::string tag = i % 2 ? "b" : "a";
            FMDBsqlite::replaceTables(tillageCopy(tag, sizes.at(tag).banners, sizes.at(tag).goods));
            if (stopAfterFirst) break;
        }
    };
    // The test process never opens the file through the store, so no child inherits its connection.
    const auto runChild = [&](bool stopAfterFirst) {
        const pid_t child = ::fork();
        if (child == 0) {
            kit::setLogSink({});
            writeForever(stopAfterFirst);
            ::_exit(0);
        }
        return child;
    };
    int status = 0;
    // One child runs a single replacement to its end, so copy "a" is in the file before any child
    // is killed.
    ASSERT_EQ(::waitpid(runChild(true), &status, 0) > 0 && WIFEXITED(status), true);

    std::set<std::string> seen;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = runChild(false);
        ASSERT_GT(child, 0);
        // The delay changes each round; round 1 waits 500 + 7919 = 8419 microseconds, so kills
        // land at different points in the work.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (round * 7919) % 40000));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // After each kill, the file must pass SQLite's integrity check.
        EXPECT_THAT(rawColumn("PRAGMA integrity_check"), ElementsAre("text:ok"));
        const auto titles = rawColumn("SELECT img FROM TillageMallList");
        ASSERT_EQ(titles.size(), 1u);
        // In "text:a-title" the character at index 5 is the copy's tag.
        const std::string tag = titles[0].substr(5, 1);  // "text:a-title"
        ASSERT_TRUE(sizes.contains(tag)) << titles[0];
        seen.insert(tag);
        const Size size = sizes.at(tag);
        // The number of banner and goods rows must equal the sizes of the copy the title names.
        EXPECT_EQ(rawColumn("SELECT img FROM TillageMallScorllImages"),
                  std::vector<std::string>(size.banners, "text:" + tag + "-banner"));
        EXPECT_EQ(rawColumn("SELECT cid FROM TillageMallCommodity"), std::vector<std::string>(size.goods, "text:" + tag));
    }
    // At least one round must have found a whole copy it could recognise.
    EXPECT_FALSE(seen.empty());
}

}  // namespace
