#include "store/FMDBsqlite.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A table's fixed statements. `insert` is empty for the cart, whose two writers each name their own.
struct Table {
    std::string_view name;
    std::string_view create;
    std::string_view insert;
    std::string_view select;
    std::string_view drop;
};

// Every statement is a fixed text; values only ever reach SQLite as bound parameters.
constexpr Table kCart{"Cartcommodity",
    "CREATE TABLE IF NOT EXISTS Cartcommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, total TEXT, "
    "title TEXT  , costprice TEXT , sale_state TEXT , stock_quantity TEXT , img TEXT )",
    "", "SELECT * FROM Cartcommodity", "DROP TABLE Cartcommodity"};
constexpr Table kTillageScroll{"TillageMallScorllImages",
    "CREATE TABLE IF NOT EXISTS TillageMallScorllImages (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT)",
    "INSERT INTO TillageMallScorllImages (cid, img) VALUES (?,?);", "SELECT * FROM TillageMallScorllImages",
    "DROP TABLE TillageMallScorllImages"};
constexpr Table kTillageList{"TillageMallList",
    "CREATE TABLE IF NOT EXISTS TillageMallList (id INTEGER PRIMARY KEY AUTOINCREMENT, img TEXT)",
    "INSERT INTO TillageMallList (img) VALUES (?);", "SELECT * FROM TillageMallList", "DROP TABLE TillageMallList"};
constexpr Table kTillageCommodity{"TillageMallCommodity",
    "CREATE TABLE IF NOT EXISTS TillageMallCommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT  , "
    "goodid TEXT , name TEXT , priceold TEXT , pricenow TEXT)",
    "INSERT INTO TillageMallCommodity (cid, img, goodid, name, priceold, pricenow) VALUES (?, ?, ?, ?, ?, ?);",
    "SELECT * FROM TillageMallCommodity", "DROP TABLE TillageMallCommodity"};
constexpr Table kFruitScroll{"FruitMallScorllImages",
    "CREATE TABLE IF NOT EXISTS FruitMallScorllImages (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT)",
    "INSERT INTO FruitMallScorllImages (cid, img) VALUES (?,?);", "SELECT * FROM FruitMallScorllImages",
    "DROP TABLE FruitMallScorllImages"};
constexpr Table kFruitText{"FruitMallText",
    "CREATE TABLE IF NOT EXISTS FruitMallText (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT)",
    "INSERT INTO FruitMallText (text) VALUES (?);", "SELECT * FROM FruitMallText", "DROP TABLE FruitMallText"};
constexpr Table kFruitCommodity{"FruitMallCommodity",
    "CREATE TABLE IF NOT EXISTS FruitMallCommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT  , "
    "goodid TEXT , name TEXT , priceold TEXT , pricenow TEXT)",
    "INSERT INTO FruitMallCommodity (cid, img, goodid, name, priceold, pricenow) VALUES (?, ?, ?, ?, ?, ?);",
    "SELECT * FROM FruitMallCommodity", "DROP TABLE FruitMallCommodity"};
constexpr Table kUserinfo{"Userinfo",
    "CREATE TABLE IF NOT EXISTS Userinfo (id INTEGER PRIMARY KEY AUTOINCREMENT, levelname TEXT, avatar TEXT  , "
    "nickname TEXT , credit1 TEXT , credit2 TEXT , credit6 TEXT, credit7 TEXT, credit9 TEXT, uid INTEGER, "
    "createtime TEXT, allmoney INTEGER)",
    "INSERT INTO Userinfo (levelname, avatar, nickname, credit1, credit2, credit6, credit7, credit9, uid, "
    "createtime, allmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
    "SELECT * FROM Userinfo", "DROP TABLE Userinfo"};

constexpr std::array<const Table*, 8> kTables{&kCart,         &kTillageScroll, &kTillageList,    &kTillageCommodity,
                                              &kFruitScroll,  &kFruitText,     &kFruitCommodity, &kUserinfo};

// The debug lines of a writing statement: on opening, on a failed open, on success, on failure.
// nullptr: no line.
struct Lines {
    const char* opened;
    const char* openFailed;
    const char* done;
    const char* failed;
};
constexpr Lines kCreateLines{"打开成功", "打开失败", "创建表成功", "创建表失败"};
constexpr Lines kInsertLines{nullptr, nullptr, "插入成功", "插入失败"};
constexpr Lines kLoggedInsertLines{nullptr, "打开失败", "插入成功", "插入失败"};  // banner, title image, notice
constexpr Lines kUpdateLines{nullptr, "打开失败", "更新成功", "更新失败"};
constexpr Lines kDeleteLines{nullptr, nullptr, "删除成功", "删除失败"};

void logLine(const char* line) {
    if (line) kit::log(line);
}

using Values = std::initializer_list<kit::Json>;

// Makes the Documents folder (0700) and the database file (0600) when they are missing, so that
// SQLite never creates them with the process's wider default modes. Anything else is left to the
// open, which then fails or succeeds on its own.
void preparePrivateFile(const fs::path& file) {
    ::mkdir(file.parent_path().c_str(), 0700);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

std::optional<SQLite::Database> openDatabase() {
    const fs::path file = kit::AppPaths::documents() / "mivo.sqlite";
    preparePrivateFile(file);
    try {
        return SQLite::Database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
}

void bindValue(SQLite::Statement& statement, int index, const kit::Json& value) {
    if (value.is_string())
        statement.bind(index, value.get_ref<const std::string&>());
    else if (value.is_number_float())
        statement.bind(index, value.get<double>());
    else if (value.is_number() || value.is_boolean())
        statement.bind(index, static_cast<std::int64_t>(kit::integerValue(value)));
    else
        statement.bind(index);  // absent (or not a value a column can hold)
}

SQLite::Statement prepare(SQLite::Database& db, std::string_view sql, Values values) {
    SQLite::Statement statement(db, std::string(sql));
    int index = 1;
    for (const auto& value : values) bindValue(statement, index++, value);
    return statement;
}

// Runs one statement that returns no rows, writing its debug lines.
void execute(std::string_view sql, Values values, const Lines& lines) {
    auto db = openDatabase();
    if (!db) {
        logLine(lines.openFailed);
        return;
    }
    logLine(lines.opened);
    try {
        prepare(*db, sql, values).exec();
        logLine(lines.done);
    } catch (const SQLite::Exception&) {
        logLine(lines.failed);
    }
}

// Runs one query and reads every row; nullopt when the file cannot be opened, an empty array when
// the statement fails. The file is closed when this returns.
template <class ReadRow, class Row = std::invoke_result_t<ReadRow&, const SQLite::Statement&>>
std::optional<std::vector<Row>> selectRows(std::string_view sql, Values values, ReadRow readRow) {
    auto db = openDatabase();
    if (!db) return std::nullopt;
    std::vector<Row> rows;
    try {
        auto statement = prepare(*db, sql, values);
        while (statement.executeStep()) rows.push_back(readRow(statement));
    } catch (const SQLite::Exception&) {
        rows.clear();
    }
    return rows;
}

// Calls back with every row of the table, read by `readRow`.
template <class Row, class ReadRow>
void selectInto(const Table& table, ReadRow readRow, const FMDBsqlite::RowsCallback<Row>& callback) {
    if (auto rows = selectRows(table.select, {}, readRow); rows && callback) callback(*rows);
}

kit::Json textColumn(const SQLite::Statement& row, const char* name) {
    const auto column = row.getColumn(name);
    return column.isNull() ? kit::Json() : kit::Json(column.getString());
}

std::string textOrEmpty(const SQLite::Statement& row, const char* name) {
    return row.getColumn(name).getString();  // "" for NULL
}

// Reads one text column of each row.
auto textsOf(const char* column) {
    return [column](const SQLite::Statement& row) { return textOrEmpty(row, column); };
}

// Reads text columns into the record's fields (NULL: no value).
template <class Record>
void readTextColumns(Record& record, const SQLite::Statement& row,
                     std::initializer_list<std::pair<kit::Json std::type_identity_t<Record>::*, const char*>> columns) {
    for (const auto& [field, name] : columns) record.*field = textColumn(row, name);
}

CommodityModel readCommodity(const SQLite::Statement& row) {
    using M = CommodityModel;
    M m;
    readTextColumns(m, row,
                    {{&M::cid, "cid"}, {&M::img, "img"}, {&M::goodid, "goodid"}, {&M::name, "name"},
                     {&M::priceold, "priceold"}, {&M::pricenow, "pricenow"}});
    return m;
}

FruitCommodityDetailModel readCartRow(const SQLite::Statement& row) {
    using M = FruitCommodityDetailModel;
    M m;
    readTextColumns(m, row,
                    {{&M::cid, "cid"}, {&M::title, "title"}, {&M::costprice, "costprice"},
                     {&M::sale_state, "sale_state"}, {&M::stock_quantity, "stock_quantity"}});
    m.thumbImages.push_back(textOrEmpty(row, "img"));
    return m;
}

UserInfoModel readUserinfo(const SQLite::Statement& row) {
    using M = UserInfoModel;
    M m;
    readTextColumns(m, row,
                    {{&M::levelname, "levelname"}, {&M::avatar, "avatar"}, {&M::nickname, "nickname"},
                     {&M::credit1, "credit1"}, {&M::credit2, "credit2"}, {&M::credit6, "credit6"},
                     {&M::credit7, "credit7"}, {&M::credit9, "credit9"}, {&M::createtime, "createtime"}});
    m.uid = row.getColumn("uid").getInt();  // NULL reads as 0
    m.allmoney = row.getColumn("allmoney").getInt();
    return m;
}

kit::Json firstImage(const std::vector<std::string>& images) {
    return images.empty() ? kit::Json() : kit::Json(images.front());
}

void create(const Table& table) { execute(table.create, {}, kCreateLines); }

void insertCommodity(const Table& table, const CommodityModel& m) {
    execute(table.insert, {m.cid, m.img, m.goodid, m.name, m.priceold, m.pricenow}, kInsertLines);
}

}  // namespace

void FMDBsqlite::openWithCartForSQLdate() { create(kCart); }
void FMDBsqlite::openWithTillageMallWithTillageMallScorllImages() { create(kTillageScroll); }
void FMDBsqlite::openWithTillageMallWithTillageMallList() { create(kTillageList); }
void FMDBsqlite::openWithTillageMallWithTillageMallCommodity() { create(kTillageCommodity); }
void FMDBsqlite::openWithFruitMallScorllImages() { create(kFruitScroll); }
void FMDBsqlite::openWithFruitMallWithFruitMallText() { create(kFruitText); }
void FMDBsqlite::openWithFruiteMallWithFruitMallCommodity() { create(kFruitCommodity); }
void FMDBsqlite::openWithTableUserinfo() { create(kUserinfo); }

void FMDBsqlite::insertFruitCommodityModel(const FruitCommodityDetailModel& m, const kit::Json& total) {
    execute("INSERT INTO Cartcommodity (cid, total, title, costprice, sale_state, stock_quantity, img) "
            "VALUES (?, ?, ?, ?, ?, ?, ?);",
            {m.cid, total, m.title, m.costprice, m.sale_state, m.stock_quantity, firstImage(m.thumbImages)},
            kInsertLines);
}

void FMDBsqlite::insertHealthCommodityModel(const HealthCommdityDetailModel& m) {
    execute("INSERT INTO Cartcommodity (cid, title, costprice, sale_state, stock_quantity, img) "
            "VALUES (?, ?, ?, ?, ?, ?);",
            {m.cid, m.title, m.costprice, m.sale_state, m.stock_quantity, firstImage(m.thumbImages)},
            kInsertLines);
}

void FMDBsqlite::insertWithTillageMallScrollCID(const kit::Json& cid, const kit::Json& image) {
    execute(kTillageScroll.insert, {cid, image}, kLoggedInsertLines);
}

void FMDBsqlite::updateWithTillageMallScrollCID(const kit::Json& cid, const kit::Json& image) {
    execute("UPDATE TillageMallScorllImages SET img = ? WHERE cid = ?;", {image, cid}, kUpdateLines);
}

void FMDBsqlite::insertWithTillageMallListimage(const kit::Json& image) {
    execute(kTillageList.insert, {image}, kLoggedInsertLines);
}

void FMDBsqlite::insertWithTillageMallCommodity(const CommodityModel& model) { insertCommodity(kTillageCommodity, model); }

void FMDBsqlite::insertWithFruitMallScrollCID(const kit::Json& cid, const kit::Json& image) {
    execute(kFruitScroll.insert, {cid, image}, kLoggedInsertLines);
}

void FMDBsqlite::insertWithFruitMallText(const kit::Json& text) { execute(kFruitText.insert, {text}, kLoggedInsertLines); }

void FMDBsqlite::insertWithFruitMallCommodity(const CommodityModel& model) { insertCommodity(kFruitCommodity, model); }

void FMDBsqlite::insertwithUserinfoModel(const UserInfoModel& m) {
    execute(kUserinfo.insert,
            {m.levelname, m.avatar, m.nickname, m.credit1, m.credit2, m.credit6, m.credit7, m.credit9, m.uid,
             m.createtime, m.allmoney},
            kInsertLines);
}

void FMDBsqlite::deleteWithTableName(std::string_view tableName) {
    const auto table = std::ranges::find(kTables, tableName, &Table::name);
    if (table == kTables.end()) {
        kit::log("删除失败：未知的表名");
        return;
    }
    execute((*table)->drop, {}, kDeleteLines);
}

void FMDBsqlite::deleteCommodityModelCID(const kit::Json& cid) {
    kit::log(kit::textOf(cid));
    execute("DELETE FROM Cartcommodity WHERE cid = ?;", {cid}, kDeleteLines);
}

void FMDBsqlite::selectCommodityModelMySQLCallback(const RowsCallback<FruitCommodityDetailModel>& callback) {
    selectInto(kCart, readCartRow, callback);
}

void FMDBsqlite::forinCommodityModelWithCId(const kit::Json& cid, const CidCallback& callback) {
    const auto rows = selectRows("SELECT cid FROM Cartcommodity WHERE cid = ?", {cid}, textsOf("cid"));
    if (!rows || !callback) return;
    callback(rows->empty() ? std::nullopt : std::optional<std::string>(rows->back()));
}

void FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback(const TextsCallback& callback) {
    selectInto(kTillageScroll, textsOf("img"), callback);
}

void FMDBsqlite::selectWithTillageMallListimageMySQLCallback(const TextsCallback& callback) {
    selectInto(kTillageList, textsOf("img"), callback);
}

void FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(const RowsCallback<CommodityModel>& callback) {
    selectInto(kTillageCommodity, readCommodity, callback);
}

void FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback(const TextsCallback& callback) {
    selectInto(kFruitScroll, textsOf("img"), callback);
}

void FMDBsqlite::selectWithFruitMallTextMySQLCallback(const TextsCallback& callback) {
    selectInto(kFruitText, textsOf("text"), callback);
}

void FMDBsqlite::selectWithFruitMallCommodityMySQLCallback(const RowsCallback<CommodityModel>& callback) {
    selectInto(kFruitCommodity, readCommodity, callback);
}

void FMDBsqlite::selectWithUserinfoMySQLCallback(const RowsCallback<UserInfoModel>& callback) {
    selectInto(kUserinfo, readUserinfo, callback);
}

bool FMDBsqlite::isTableOK(std::string_view tableName) {
    const auto rows = selectRows(
        "select count(*) as 'count' from sqlite_master where type ='table' and name = ?",
        {std::string(tableName)}, [](const SQLite::Statement& row) { return row.getColumn("count").getInt64(); });
    if (!rows) return false;
    const std::int64_t count = rows->empty() ? 0 : rows->front();
    kit::log("isTableOK " + std::to_string(count));
    return count != 0;
}
