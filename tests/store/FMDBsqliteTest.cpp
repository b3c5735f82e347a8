/*
 * Tests the FMDBsqlite store on the file set up by StoreFixture: each table's create, insert,
 * select, update and drop, the log lines each call writes, and the rows read back. The store's
 * calls are static, and selects return their rows through a callback; after a drop the callback
 * still runs once, with no rows. rawColumn shows each value's storage class in the file ("text:",
 * "int:" or "NULL"), apart from how a select turns it back into Json. The last tests check that
 * drop accepts only the store's own table names, the permission bits of the folder and file, and
 * what each call does when the file cannot be opened.
 */
#include "store/FMDBsqlite.h"

#include "StoreFixture.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The fixture adds nothing; rawColumn, tillageImages and databaseFile used below come from
// StoreFixture.h.
class FMDBsqliteTest : public StoreFixture {};

CommodityModel tile(kit::Json cid, kit::Json name, kit::Json priceold) {
    CommodityModel m;
    m.cid = std::move(cid);
    m.img = "http://img/" + kit::textOf(m.cid) + ".png";
    m.goodid = "g" + kit::textOf(m.cid);
    m.name = std::move(name);
    m.priceold = std::move(priceold);
    m.pricenow = 9.9;
    m.dog = "dog";
    return m;
}

// --- creating tables ---

struct CreateCase {
    const char* table;
    void (*create)();
};

TEST_F(FMDBsqliteTest, EachCreateMakesItsTableAndLogsTheOpenAndTheResult) {
    const CreateCase cases[] = {
        {"Cartcommodity", FMDBsqlite::openWithCartForSQLdate},
        {"TillageMallScorllImages", FMDBsqlite::openWithTillageMallWithTillageMallScorllImages},
        {"TillageMallList", FMDBsqlite::openWithTillageMallWithTillageMallList},
        {"TillageMallCommodity", FMDBsqlite::openWithTillageMallWithTillageMallCommodity},
        {"FruitMallScorllImages", FMDBsqlite::openWithFruitMallScorllImages},
        {"FruitMallText", FMDBsqlite::openWithFruitMallWithFruitMallText},
        {"FruitMallCommodity", FMDBsqlite::openWithFruiteMallWithFruitMallCommodity},
        {"Userinfo", FMDBsqlite::openWithTableUserinfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_FALSE(FMDBsqlite::isTableOK(c.table));
        kit::LogCapture log;
        c.create();
        // The second create logs the same two lines as the first, so creating a table that already
        // exists still counts as success.
        c.create();  // harmless when the table exists
        EXPECT_THAT(log.lines(), ElementsAre("打开成功", "创建表成功", "打开成功", "创建表成功"));
        EXPECT_TRUE(FMDBsqlite::isTableOK(c.table));
        // isTableOK writes its result to the log, and a present table gives "isTableOK 1".
        EXPECT_TRUE(log.contains("isTableOK 1"));
    }
}

// --- the four tables of texts ---

struct TextTableCase {
    const char* table;
    void (*create)();
    void (*insert)(int position, const std::string& text);
    void (*select)(const FMDBsqlite::TextsCallback&);
};

TEST_F(FMDBsqliteTest, TextTablesReadBackInInsertionOrderAndEmptyOnceDropped) {
    const TextTableCase cases[] = {
        {"TillageMallScorllImages", FMDBsqlite::openWithTillageMallWithTillageMallScorllImages,
         [](int i, const std::string& t) { FMDBsqlite::insertWithTillageMallScrollCID(std::to_string(i), t); },
         FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback},
        {"TillageMallList", FMDBsqlite::openWithTillageMallWithTillageMallList,
         [](int, const std::string& t) { FMDBsqlite::insertWithTillageMallListimage(t); },
         FMDBsqlite::selectWithTillageMallListimageMySQLCallback},
        {"FruitMallScorllImages", FMDBsqlite::openWithFruitMallScorllImages,
         [](int i, const std::string& t) { FMDBsqlite::insertWithFruitMallScrollCID(std::to_string(i), t); },
         FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback},
        {"FruitMallText", FMDBsqlite::openWithFruitMallWithFruitMallText,
         [](int, const std::string& t) { FMDBsqlite::insertWithFruitMallText(t); },
         FMDBsqlite::selectWithFruitMallTextMySQLCallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        kit::LogCapture log;
        // The caching screens' habit: create before each row, then insert it.
        for (int i = 0; i < 3; ++i) {
            c.create();
            // The texts go in as z3, z2, z1, which is the reverse of sorted order, so reading them
            // back in that order proves rows come back in insertion order. i is used only as the
            // position in the banner tables.
            c.insert(i, "z" + std::to_string(3 - i));  // not in sorted order
        }
        EXPECT_EQ(log.matching("插入成功").size(), 3u);
        int calls = 0;
        std::vector<std::string> rows;
        // The comma operator both counts the call and keeps the rows, so the test can show the
        // callback ran exactly once.
        c.select([&](const auto& r) { ++calls, rows = r; });
        EXPECT_EQ(calls, 1);
        EXPECT_THAT(rows, ElementsAre("z3", "z2", "z1"));

        log.clear();
        FMDBsqlite::deleteWithTableName(c.table);
        // Dropping writes one success line, and the select that follows still calls back once,
        // with no rows.
        EXPECT_THAT(log.lines(), ElementsAre("删除成功"));
        calls = 0;
        c.select([&](const auto& r) { ++calls, rows = r; });
        EXPECT_EQ(calls, 1);
        EXPECT_THAT(rows, IsEmpty());
    }
}

TEST_F(FMDBsqliteTest, BannerPositionsAreStoredAsDecimalTextAndUpdatedByPosition) {
    FMDBsqlite::openWithTillageMallWithTillageMallScorllImages();
    for (int i = 0; i < 3; ++i) FMDBsqlite::insertWithTillageMallScrollCID(std::to_string(i), "a" + std::to_string(i));
    // Positions are bound as text, so the cid column holds "0", "1" and "2" as TEXT and not as
    // integers.
    EXPECT_THAT(rawColumn("SELECT cid FROM TillageMallScorllImages"), ElementsAre("text:0", "text:1", "text:2"));

    kit::LogCapture log;
    // The update finds its row by the position "1" and changes only that row's image; the rows
    // before and after it keep theirs.
    FMDBsqlite::updateWithTillageMallScrollCID("1", "b1");
    EXPECT_THAT(log.lines(), ElementsAre("更新成功"));
    EXPECT_THAT(tillageImages(), ElementsAre("a0", "b1", "a2"));
}

TEST_F(FMDBsqliteTest, WritesToAMissingTableLogTheirFailure) {
    // This test creates no table, so each write fails, and the failure lines come in the same
    // order as the calls.
    kit::LogCapture log;
    FMDBsqlite::insertWithTillageMallScrollCID("0", "a");
    FMDBsqlite::updateWithTillageMallScrollCID("0", "a");
    FMDBsqlite::deleteWithTableName("Userinfo");
    FMDBsqlite::insertwithUserinfoModel(UserInfoModel{});
    EXPECT_THAT(log.lines(), ElementsAre("插入失败", "更新失败", "删除失败", "插入失败"));
}

// --- goods tiles ---

struct CommodityTableCase {
    const char* table;
    void (*create)();
    void (*insert)(const CommodityModel&);
    void (*select)(const FMDBsqlite::CommodityRowsCallback&);
};

TEST_F(FMDBsqliteTest, GoodsTilesReadBackAsTextsWithoutDog) {
    const CommodityTableCase cases[] = {
        {"TillageMallCommodity", FMDBsqlite::openWithTillageMallWithTillageMallCommodity,
         FMDBsqlite::insertWithTillageMallCommodity, FMDBsqlite::selectWithTillageMallCommodityMySQLCallback},
        {"FruitMallCommodity", FMDBsqlite::openWithFruiteMallWithFruitMallCommodity,
         FMDBsqlite::insertWithFruitMallCommodity, FMDBsqlite::selectWithFruitMallCommodityMySQLCallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        c.create();
        // A numeric cid 12 and price 12.5 are read back as the texts "12" and "12.5", while the
        // null price in the next row stays null.
        c.insert(tile(12, "苹果", 12.5));      // numbers as the answer may carry them
        c.insert(tile("3", "梨", nullptr));    // a missing price
        std::vector<CommodityModel> rows;
        c.select([&](const auto& r) { rows = r; });
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].cid, "12");
        EXPECT_EQ(rows[0].img, "http://img/12.png");
        EXPECT_EQ(rows[0].goodid, "g12");
        EXPECT_EQ(rows[0].name, "苹果");
        EXPECT_EQ(rows[0].priceold, "12.5");
        EXPECT_EQ(rows[0].pricenow, "9.9");
        // dog is not one of the stored columns, so every row read back has it null.
        EXPECT_TRUE(rows[0].dog.is_null());
        EXPECT_EQ(rows[1].cid, "3");
        EXPECT_TRUE(rows[1].priceold.is_null());

        // The table gone, then back: nothing, then its new rows.
        FMDBsqlite::deleteWithTableName(c.table);
        int calls = 0;
        c.select([&](const auto& r) { ++calls, rows = r; });
        EXPECT_EQ(calls, 1);
        EXPECT_THAT(rows, IsEmpty());
        c.create();
        c.insert(tile("7", "桃", "5"));
        c.select([&](const auto& r) { rows = r; });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "桃");
    }
}

// --- the cart ---

FruitCommodityDetailModel fruit(kit::Json cid) {
    FruitCommodityDetailModel m;
    m.cid = std::move(cid);
    m.title = "脐橙";
    m.costprice = 30;
    m.sale_state = "120";
    m.stock_quantity = "有货";
    // The cart's count is the separate second argument of insertFruitCommodityModel, which is
    // stored in the total column.
    m.total = "999";  // the goods' stock: never the cart's count
    m.thumbImages = {"http://img/orange.png", "second.png"};
    return m;
}

HealthCommdityDetailModel health(kit::Json cid) {
    HealthCommdityDetailModel m;
    m.cid = std::move(cid);
    m.title = "蜂蜜";
    m.costprice = "58.00";
    m.thumbImages = {"http://img/honey.png"};
    return m;
}

TEST_F(FMDBsqliteTest, CartKeepsFruitAndHealthGoodsInOrder) {
    FMDBsqlite::openWithCartForSQLdate();
    kit::LogCapture log;
    // The fruit goes in with a count of "3"; the health goods take no count, so their total,
    // sale_state and stock_quantity are NULL.
    FMDBsqlite::insertFruitCommodityModel(fruit(7), "3");
    FMDBsqlite::insertHealthCommodityModel(health("8"));
    EXPECT_THAT(log.lines(), ElementsAre("插入成功", "插入成功"));

    // The total column holds the count argument "3" and not the model's total of 999.
    EXPECT_THAT(rawColumn("SELECT total FROM Cartcommodity"), ElementsAre("text:3", "NULL"));
    EXPECT_THAT(rawColumn("SELECT cid FROM Cartcommodity"), ElementsAre("text:7", "text:8"));
    EXPECT_THAT(rawColumn("SELECT sale_state FROM Cartcommodity"), ElementsAre("text:120", "NULL"));

    std::vector<FruitCommodityDetailModel> rows;
    FMDBsqlite::selectCommodityModelMySQLCallback([&](const auto& r) { rows = r; });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cid, "7");
    EXPECT_EQ(rows[0].title, "脐橙");
    EXPECT_EQ(rows[0].costprice, "30");
    EXPECT_EQ(rows[0].sale_state, "120");
    EXPECT_EQ(rows[0].stock_quantity, "有货");
    EXPECT_THAT(rows[0].thumbImages, ElementsAre("http://img/orange.png"));
    // total is null after reading even though the count is stored, so the cart count never reaches
    // the model.
    EXPECT_TRUE(rows[0].total.is_null());
    EXPECT_EQ(rows[1].cid, "8");
    EXPECT_TRUE(rows[1].sale_state.is_null());
    EXPECT_TRUE(rows[1].stock_quantity.is_null());
    EXPECT_THAT(rows[1].thumbImages, ElementsAre("http://img/honey.png"));
}

TEST_F(FMDBsqliteTest, CartLookUpFindsAGoodsIdHeldAsTextOrNumber) {
    FMDBsqlite::openWithCartForSQLdate();
    // Two rows share cid "5", so the lookup must report it once, not once per row.
    FMDBsqlite::insertFruitCommodityModel(fruit("5"), "1");
    FMDBsqlite::insertFruitCommodityModel(fruit("5"), "2");
    struct Case {
        kit::Json cid;
        std::optional<std::string> found;
    } cases[] = {{"5", "5"}, {5, "5"}, {"6", std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cid.dump());
        int calls = 0;
        // The starting value "<unset>" tells a callback that never ran apart from one that
        // reported nullopt.
        std::optional<std::string> found = "<unset>";
        FMDBsqlite::forinCommodityModelWithCId(c.cid, [&](const auto& cid) { ++calls, found = cid; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(FMDBsqliteTest, CartDeleteRemovesEveryRowOfTheGoodsAndLogsItsId) {
    FMDBsqlite::openWithCartForSQLdate();
    FMDBsqlite::insertFruitCommodityModel(fruit("5"), "1");
    FMDBsqlite::insertFruitCommodityModel(fruit("6"), "1");
    FMDBsqlite::insertFruitCommodityModel(fruit("5"), "2");
    kit::LogCapture log;
    // Deleting by the number 5 removes both rows stored with the text "5" and leaves the "6" row.
    // The log gets the id first and then the success line.
    FMDBsqlite::deleteCommodityModelCID(5);
    EXPECT_THAT(log.lines(), ElementsAre("5", "删除成功"));
    EXPECT_THAT(rawColumn("SELECT cid FROM Cartcommodity"), ElementsAre("text:6"));
}

// --- the owner's-centre header ---

TEST_F(FMDBsqliteTest, UserinfoKeepsElevenFieldsAndReadsIntegersAsNumbers) {
    UserInfoModel full;
    full.levelname = "金牌庄主";
    full.avatar = "http://img/a.png";
    full.nickname = "老王";
    full.credit1 = 3.5;
    full.credit2 = "20";
    full.credit6 = 0;
    full.credit7 = "7";
    full.credit9 = "9";
    full.credit11 = "11";
    full.credit16 = "16";
    full.guquan = "100";
    full.toplevename = "老李";
    full.city = "成都";
    full.uid = 1024;
    full.createtime = "2016-05-01";
    // SQLite's INTEGER affinity turns the text "77" into the integer 77, as rawColumn shows below.
    full.allmoney = "77";  // text in an INTEGER column
    UserInfoModel empty;

    FMDBsqlite::openWithTableUserinfo();
    FMDBsqlite::insertwithUserinfoModel(full);
    FMDBsqlite::insertwithUserinfoModel(empty);
    EXPECT_THAT(rawColumn("SELECT allmoney FROM Userinfo"), ElementsAre("int:77", "NULL"));

    std::vector<UserInfoModel> rows;
    FMDBsqlite::selectWithUserinfoMySQLCallback([&](const auto& r) { rows = r; });
    ASSERT_EQ(rows.size(), 2u);
    const auto& a = rows[0];
    EXPECT_EQ(a.levelname, "金牌庄主");
    EXPECT_EQ(a.avatar, "http://img/a.png");
    EXPECT_EQ(a.nickname, "老王");
    EXPECT_EQ(a.credit1, "3.5");
    EXPECT_EQ(a.credit2, "20");
    EXPECT_EQ(a.credit6, "0");
    EXPECT_EQ(a.credit7, "7");
    EXPECT_EQ(a.credit9, "9");
    EXPECT_EQ(a.createtime, "2016-05-01");
    // uid and allmoney come back as numbers, while the other stored fields come back as text;
    // credit1 3.5, for example, reads back as "3.5".
    EXPECT_EQ(a.uid, 1024);
    EXPECT_EQ(a.allmoney, 77);
    // These fields are not stored, so they are null after reading whatever the model held.
    for (const kit::Json* unstored : {&a.credit11, &a.credit12, &a.credit16, &a.guquan, &a.toplevename, &a.city})
        EXPECT_TRUE(unstored->is_null());

    const auto& b = rows[1];
    // The empty model's NULL uid and allmoney read back as the number 0, not as null.
    EXPECT_EQ(b.uid, 0);
    EXPECT_EQ(b.allmoney, 0);
    EXPECT_TRUE(b.uid.is_number());
    EXPECT_TRUE(b.levelname.is_null());

    // A total with a fraction, or beyond 32 bits, reads back as it was stored.
    UserInfoModel large;
    // A fraction (12.5) and a value above 32 bits (5000000000) both read back unchanged.
    large.allmoney = 12.5;
    large.uid = 5000000000;
    FMDBsqlite::insertwithUserinfoModel(large);
    FMDBsqlite::selectWithUserinfoMySQLCallback([&](const auto& r) { rows = r; });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].allmoney, 12.5);
    EXPECT_EQ(rows[2].uid, 5000000000);
}

// --- dropping tables by name ---

TEST_F(FMDBsqliteTest, DropAcceptsOnlyTheStoresOwnTableNames) {
    FMDBsqlite::openWithCartForSQLdate();
    FMDBsqlite::openWithTableUserinfo();
    // The names are an injected statement, an unknown name, the right name in the wrong case,
    // SQLite's own catalog and the empty string. Each one writes exactly one log line that is not
    // success, and both real tables survive.
    for (const char* name : {"Cartcommodity; DROP TABLE Userinfo", "X", "cartcommodity", "sqlite_master", ""}) {
        SCOPED_TRACE(name);
        kit::LogCapture log;
        FMDBsqlite::deleteWithTableName(name);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_FALSE(log.contains("删除成功"));
        EXPECT_TRUE(FMDBsqlite::isTableOK("Cartcommodity"));
        EXPECT_TRUE(FMDBsqlite::isTableOK("Userinfo"));
    }
}

// --- the file ---

TEST_F(FMDBsqliteTest, FileAndFolderAreCreatedForTheUserAlone) {
    // Removing the documents folder makes the create build both the folder and the file from
    // nothing.
    fs::remove_all(kit::AppPaths::documents());
    // With umask 0, any bits missing from the modes below must come from the store itself.
    const mode_t previous = ::umask(0);  // the modes must not depend on the process's mask
    FMDBsqlite::openWithCartForSQLdate();
    ::umask(previous);

    struct stat st {};
    ASSERT_EQ(::stat(kit::AppPaths::documents().c_str(), &st), 0);
    // The folder's mode is 0700 and the file's is 0600, so only the owner can read or write them.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(databaseFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(FMDBsqlite::isTableOK("Cartcommodity"));

    // The write-ahead log and its index beside the file, made under a wide mask, are private too.
    const mode_t wide = ::umask(0);
    // The write makes the -wal and -shm files exist beside the database file, and this is done
    // under umask 0 as well.
    FMDBsqlite::insertFruitCommodityModel(fruit(1), "1");
    ::umask(wide);
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        ASSERT_EQ(::stat((databaseFile().string() + suffix).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

TEST_F(FMDBsqliteTest, UnopenableFileSkipsEveryCallbackAndWritesNothing) {
    // A folder at the file's path makes every open fail.
    fs::create_directory(databaseFile());  // a folder where the file should be

    int calls = 0;
    auto count = [&](const auto&) { ++calls; };
    FMDBsqlite::selectCommodityModelMySQLCallback(count);
    FMDBsqlite::forinCommodityModelWithCId("1", count);
    FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback(count);
    FMDBsqlite::selectWithTillageMallListimageMySQLCallback(count);
    FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(count);
    FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback(count);
    FMDBsqlite::selectWithFruitMallTextMySQLCallback(count);
    FMDBsqlite::selectWithFruitMallCommodityMySQLCallback(count);
    FMDBsqlite::selectWithUserinfoMySQLCallback(count);
    EXPECT_EQ(calls, 0);
    // isTableOK reports false even for sqlite_master when the file cannot be opened.
    EXPECT_FALSE(FMDBsqlite::isTableOK("sqlite_master"));

    // Only the creates, the update and the banner, title and notice inserts report the failed open.
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> lines;
    } cases[] = {
        {"create", FMDBsqlite::openWithCartForSQLdate, {"打开失败"}},
        {"banner", [] { FMDBsqlite::insertWithFruitMallScrollCID("0", "a"); }, {"打开失败"}},
        {"title image", [] { FMDBsqlite::insertWithTillageMallListimage("a"); }, {"打开失败"}},
        {"notice", [] { FMDBsqlite::insertWithFruitMallText("a"); }, {"打开失败"}},
        {"update", [] { FMDBsqlite::updateWithTillageMallScrollCID("0", "a"); }, {"打开失败"}},
        {"tile", [] { FMDBsqlite::insertWithFruitMallCommodity(tile(1, "a", 1)); }, {}},
        {"cart", [] { FMDBsqlite::insertFruitCommodityModel(fruit(1), "1"); }, {}},
        {"drop", [] { FMDBsqlite::deleteWithTableName("Cartcommodity"); }, {}},
        {"cart delete", [] { FMDBsqlite::deleteCommodityModelCID("1"); }, {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::LogCapture log;
        c.run();
        EXPECT_EQ(log.lines(), c.lines);
    }
    // The folder is left in place, so no call replaced it with a file.
    EXPECT_TRUE(fs::is_directory(databaseFile()));
}

}  // namespace
