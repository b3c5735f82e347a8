#include "store/FMDBsqlite.h"

#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A table's fixed statements. `insert` names every column after `id`, in order (the cart's two
// writers name their own columns; its full insert serves replaceTables). `replace` drops the table
// for replaceTables, whether or not it exists, and `clear` empties it.
struct Table {
    std::string_view name;
    std::string_view create;
    std::string_view insert;
    std::string_view select;
    std::string_view drop;
    std::string_view replace;
    std::string_view clear;
};

// Every statement is a fixed text; values only ever reach SQLite as bound parameters.
constexpr Table kCart{"Cartcommodity",
    "CREATE TABLE IF NOT EXISTS Cartcommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, total TEXT, "
    "title TEXT  , costprice TEXT , sale_state TEXT , stock_quantity TEXT , img TEXT )",
    "INSERT INTO Cartcommodity (cid, total, title, costprice, sale_state, stock_quantity, img) "
    "VALUES (?, ?, ?, ?, ?, ?, ?);",
    "SELECT * FROM Cartcommodity", "DROP TABLE Cartcommodity", "DROP TABLE IF EXISTS Cartcommodity", "DELETE FROM Cartcommodity"};
constexpr Table kTillageScroll{"TillageMallScorllImages",
    "CREATE TABLE IF NOT EXISTS TillageMallScorllImages (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT)",
    "INSERT INTO TillageMallScorllImages (cid, img) VALUES (?,?);", "SELECT img FROM TillageMallScorllImages",
    "DROP TABLE TillageMallScorllImages", "DROP TABLE IF EXISTS TillageMallScorllImages", "DELETE FROM TillageMallScorllImages"};
constexpr Table kTillageList{"TillageMallList",
    "CREATE TABLE IF NOT EXISTS TillageMallList (id INTEGER PRIMARY KEY AUTOINCREMENT, img TEXT)",
    "INSERT INTO TillageMallList (img) VALUES (?);", "SELECT img FROM TillageMallList", "DROP TABLE TillageMallList", "DROP TABLE IF EXISTS TillageMallList", "DELETE FROM TillageMallList"};
constexpr Table kTillageCommodity{"TillageMallCommodity",
    "CREATE TABLE IF NOT EXISTS TillageMallCommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT  , "
    "goodid TEXT , name TEXT , priceold TEXT , pricenow TEXT)",
    "INSERT INTO TillageMallCommodity (cid, img, goodid, name, priceold, pricenow) VALUES (?, ?, ?, ?, ?, ?);",
    "SELECT cid, img, goodid, name, priceold, pricenow FROM TillageMallCommodity", "DROP TABLE TillageMallCommodity", "DROP TABLE IF EXISTS TillageMallCommodity", "DELETE FROM TillageMallCommodity"};
constexpr Table kFruitScroll{"FruitMallScorllImages",
    "CREATE TABLE IF NOT EXISTS FruitMallScorllImages (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT)",
    "INSERT INTO FruitMallScorllImages (cid, img) VALUES (?,?);", "SELECT img FROM FruitMallScorllImages",
    "DROP TABLE FruitMallScorllImages", "DROP TABLE IF EXISTS FruitMallScorllImages", "DELETE FROM FruitMallScorllImages"};
constexpr Table kFruitText{"FruitMallText",
    "CREATE TABLE IF NOT EXISTS FruitMallText (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT)",
    "INSERT INTO FruitMallText (text) VALUES (?);", "SELECT text FROM FruitMallText", "DROP TABLE FruitMallText", "DROP TABLE IF EXISTS FruitMallText", "DELETE FROM FruitMallText"};
constexpr Table kFruitCommodity{"FruitMallCommodity",
    "CREATE TABLE IF NOT EXISTS FruitMallCommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, img TEXT  , "
    "goodid TEXT , name TEXT , priceold TEXT , pricenow TEXT)",
    "INSERT INTO FruitMallCommodity (cid, img, goodid, name, priceold, pricenow) VALUES (?, ?, ?, ?, ?, ?);",
    "SELECT cid, img, goodid, name, priceold, pricenow FROM FruitMallCommodity", "DROP TABLE FruitMallCommodity", "DROP TABLE IF EXISTS FruitMallCommodity", "DELETE FROM FruitMallCommodity"};
constexpr Table kUserinfo{"Userinfo",
    "CREATE TABLE IF NOT EXISTS Userinfo (id INTEGER PRIMARY KEY AUTOINCREMENT, levelname TEXT, avatar TEXT  , "
    "nickname TEXT , credit1 TEXT , credit2 TEXT , credit6 TEXT, credit7 TEXT, credit9 TEXT, uid INTEGER, "
    "createtime TEXT, allmoney INTEGER)",
    "INSERT INTO Userinfo (levelname, avatar, nickname, credit1, credit2, credit6, credit7, credit9, uid, "
    "createtime, allmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
    "SELECT * FROM Userinfo", "DROP TABLE Userinfo", "DROP TABLE IF EXISTS Userinfo", "DELETE FROM Userinfo"};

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

// The store's one connection, kept for the file it was opened on: the path, the file's identity
// and the process that opened it. Any change (another home, a file removed or replaced, a forked
// child) opens a new one; a connection inherited from the parent process is left alone, since
// closing it there could disturb the parent's locks.
struct Connection {
    std::unique_ptr<SQLite::Database> db;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    pid_t process = 0;
    // Statements kept prepared for replacements and the goods reads, by their text (the fixed texts
    // of the tables).
    std::unordered_map<std::string_view, sqlite3_stmt*> statements;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { forget(); }

    bool serves(const std::string& file, const struct stat& st) const {
        return db && path == file && device == st.st_dev && inode == st.st_ino && process == ::getpid();
    }
    void forget() {
        if (process != ::getpid()) {
            (void)db.release();
        } else {
            for (const auto& [sql, statement] : statements) sqlite3_finalize(statement);
        }
        statements.clear();
        db.reset();
    }
    // Finalizes the kept statement of `sql`, if any (one whose table went away), so that its next
    // use prepares it afresh.
    void drop(std::string_view sql) {
        if (auto it = statements.find(sql); it != statements.end()) {
            sqlite3_finalize(it->second);
            statements.erase(it);
        }
    }
    // The prepared statement of `sql` (a fixed text), prepared on first use; null when it cannot
    // be prepared (a table it reads is missing, for one).
    sqlite3_stmt* tryStatement(std::string_view sql) {
        if (const auto kept = statements.find(sql); kept != statements.end()) return kept->second;
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db->getHandle(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            return nullptr;
        }
        statements.emplace(sql, prepared);
        return prepared;
    }
    // The same, throwing when it cannot be prepared.
    sqlite3_stmt* statement(std::string_view sql) {
        if (sqlite3_stmt* prepared = tryStatement(sql)) return prepared;
        throw SQLite::Exception(db->getHandle(), sqlite3_errcode(db->getHandle()));
    }
};

// Every operation holds this while it uses the connection. Recursive: a replacement's row writer
// may use the store itself.
std::recursive_mutex& storeMutex() {
    static std::recursive_mutex m;
    return m;
}

Connection& connectionSlot() {
    static Connection c;
    return c;
}

// The connection to the current file, opened when needed; null when the file cannot be opened.
// Call with storeMutex held.
Connection* openConnection() {
    Connection& c = connectionSlot();
    const std::string file = (kit::AppPaths::documents() / "mivo.sqlite").string();
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && c.serves(file, st)) return &c;

    c.forget();
    preparePrivateFile(file);
    try {
        // Every use of the connection holds storeMutex, so SQLite's own lock on it (taken on every
        // call, each column of each row read) is left out.
        auto db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                                               SQLite::OPEN_NOMUTEX);
        // A commit is one append to the log, without waiting for the disk; readers never see a torn
        // write. (A file system without shared memory keeps the default journal: the pragma then
        // simply answers the old mode.)
        try {
            db->exec("PRAGMA journal_mode=WAL");
            db->exec("PRAGMA synchronous=NORMAL");
        } catch (const SQLite::Exception&) {
            // not a database, or a damaged one: its statements fail and log as any other failure
        }
        if (::stat(file.c_str(), &st) != 0) return nullptr;
        c.db = std::move(db);
        c.path = file;
        c.device = st.st_dev;
        c.inode = st.st_ino;
        c.process = ::getpid();
        return &c;
    } catch (const SQLite::Exception&) {
        return nullptr;
    }
}

SQLite::Database* openDatabase() {
    Connection* c = openConnection();
    return c ? c->db.get() : nullptr;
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
    std::lock_guard lock(storeMutex());
    auto* db = openDatabase();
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
// the statement fails.
template <class ReadRow, class Row = std::invoke_result_t<ReadRow&, const SQLite::Statement&>>
std::optional<std::vector<Row>> selectRows(std::string_view sql, Values values, ReadRow readRow) {
    std::lock_guard lock(storeMutex());
    auto* db = openDatabase();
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

// A text column of the current row (NULL: no value); a number reads as its text.
kit::Json textAt(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return kit::Json();
    const auto* text = static_cast<const char*>(sqlite3_column_blob(row, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    return kit::Json(text ? std::string(text, size) : std::string());
}

// Every row of a mall copy's table, read by `readRow` through the connection's kept statement of
// `sql` (its select names the columns `readRow` reads, in order); nullopt when the file cannot be
// opened, no rows when the table is missing or the read fails.
template <class ReadRow, class Row = std::invoke_result_t<ReadRow&, sqlite3_stmt*>>
std::optional<std::vector<Row>> selectKept(std::string_view sql, ReadRow readRow) {
    std::lock_guard lock(storeMutex());
    Connection* connection = openConnection();
    if (!connection) return std::nullopt;
    std::vector<Row> rows;
    sqlite3_stmt* select = connection->tryStatement(sql);
    if (!select) return rows;
    int rc = SQLITE_ROW;
    {
        struct Reset {  // ends the read, however the loop ends
            sqlite3_stmt* statement;
            ~Reset() { sqlite3_reset(statement); }
        } reset{select};
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) rows.push_back(readRow(select));
    }
    if (rc != SQLITE_DONE) {
        rows.clear();
        connection->drop(sql);  // its table went away: prepared afresh next time
    }
    return rows;
}

CommodityModel readCommodity(sqlite3_stmt* row) {
    CommodityModel m;
    m.cid = textAt(row, 0);
    m.img = textAt(row, 1);
    m.goodid = textAt(row, 2);
    m.name = textAt(row, 3);
    m.priceold = textAt(row, 4);
    m.pricenow = textAt(row, 5);
    return m;
}

// The first column as text ("" for NULL).
std::string firstText(sqlite3_stmt* row) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 0));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0))) : std::string();
}

// Calls back with every row of a mall copy's table.
template <class ReadRow, class Callback>
void selectCopy(const Table& table, ReadRow readRow, const Callback& callback) {
    if (auto rows = selectKept(table.select, readRow); rows && callback) callback(std::move(*rows));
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

// A number as the column holds it: an integer, or a real (a total of 12.5 stays 12.5); a text's
// leading integer; NULL reads as 0.
kit::Json numberColumn(const SQLite::Statement& row, const char* name) {
    const SQLite::Column column = row.getColumn(name);
    if (column.isFloat()) return column.getDouble();
    return column.getInt64();
}

UserInfoModel readUserinfo(const SQLite::Statement& row) {
    using M = UserInfoModel;
    M m;
    readTextColumns(m, row,
                    {{&M::levelname, "levelname"}, {&M::avatar, "avatar"}, {&M::nickname, "nickname"},
                     {&M::credit1, "credit1"}, {&M::credit2, "credit2"}, {&M::credit6, "credit6"},
                     {&M::credit7, "credit7"}, {&M::credit9, "credit9"}, {&M::createtime, "createtime"}});
    m.uid = numberColumn(row, "uid");
    m.allmoney = numberColumn(row, "allmoney");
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
    selectCopy(kTillageScroll, firstText, callback);
}

void FMDBsqlite::selectWithTillageMallListimageMySQLCallback(const TextsCallback& callback) {
    selectCopy(kTillageList, firstText, callback);
}

void FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(const CommodityRowsCallback& callback) {
    selectCopy(kTillageCommodity, readCommodity, callback);
}

void FMDBsqlite::selectWithFruitMallScrollimageMySQLCallback(const TextsCallback& callback) {
    selectCopy(kFruitScroll, firstText, callback);
}

void FMDBsqlite::selectWithFruitMallTextMySQLCallback(const TextsCallback& callback) {
    selectCopy(kFruitText, firstText, callback);
}

void FMDBsqlite::selectWithFruitMallCommodityMySQLCallback(const CommodityRowsCallback& callback) {
    selectCopy(kFruitCommodity, readCommodity, callback);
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

// --- replacing an offline copy ---

namespace {

// A replacement's row that does not fit its table.
struct RowLengthError : std::runtime_error {
    RowLengthError() : std::runtime_error("row length") {}
};

// Rows reach their table in multi-row inserts of kBatchRows rows; what is left at the end goes in
// inserts of half as many, a quarter, ... one row, as its count's binary digits say. Each insert
// is kept prepared on the connection, so a copy of any length costs a handful of statements, each
// with SQLite's per-statement work (the AUTOINCREMENT counter's read and write among it) done once.
constexpr int kBatchRows = 64;

// The text of the insert of `rows` rows into `table`: its one-row insert with that many value
// lists. Made once per table and count, and kept: the connection keeps its statements by text.
// Call with storeMutex held.
std::string_view batchInsert(const Table& table, int columns, int rows) {
    if (rows == 1) return table.insert;
    static std::map<std::pair<std::string_view, int>, std::string> texts;
    std::string& text = texts[{table.name, rows}];
    if (text.empty()) {
        const std::string_view one = table.insert;
        const std::size_t values = one.find("VALUES") + std::string_view("VALUES").size();
        std::string list = "(";
        for (int i = 0; i < columns; ++i) list += i ? ",?" : "?";
        list += ")";
        text.assign(one.substr(0, values));
        text += ' ';
        for (int r = 0; r < rows; ++r) {
            if (r) text += ',';
            text += list;
        }
    }
    return text;
}

// Runs a kept statement that returns no rows.
void runKept(Connection& connection, std::string_view sql) {
    sqlite3_stmt* statement = connection.statement(sql);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) throw SQLite::Exception(connection.db->getHandle(), rc);
}

// A replacement's transaction, begun and ended through kept statements; rolled back when it goes
// out of scope uncommitted, whatever ended the replacement.
class ReplacementTransaction {
public:
    explicit ReplacementTransaction(Connection& connection) : connection_(connection) {
        runKept(connection_, "BEGIN IMMEDIATE");
        open_ = true;
    }
    ~ReplacementTransaction() {
        if (!open_) return;
        if (sqlite3_stmt* rollback = connection_.tryStatement("ROLLBACK")) {
            sqlite3_step(rollback);
            sqlite3_reset(rollback);
        }
    }
    ReplacementTransaction(const ReplacementTransaction&) = delete;
    ReplacementTransaction& operator=(const ReplacementTransaction&) = delete;

    void commit() {
        runKept(connection_, "COMMIT");
        open_ = false;
    }

private:
    Connection& connection_;
    bool open_ = false;
};

}  // namespace

// Writes one table's rows. On the first row the table is made empty (created when missing,
// cleared when present: the same rows for every reader as dropping and creating it, without
// changing the schema, so the connection's prepared statements stay valid from one replacement
// to the next). Each row's values are copied as they come (texts one after another in one buffer)
// and written kBatchRows rows at a time, the rest when the table's rows are all in; the inserts
// bind the held texts without copying them again. A table that gets no row is dropped.
struct FMDBsqlite::Rows::Writer {
    Connection& connection;
    const Table& table;
    const int columns;
    bool begun = false;

    // A held value: a text (a range of `texts`), an integer, a real or NULL.
    struct Held {
        enum class Kind : std::uint8_t { text, integer, real, null } kind;
        std::size_t offset = 0;
        std::size_t size = 0;
        std::int64_t integer = 0;
        double real = 0;
    };
    std::vector<Held> held;  // the rows not yet written, `columns` values each
    std::string texts;

    Writer(Connection& c, const Table& t)
        : connection(c), table(t), columns(static_cast<int>(std::count(t.insert.begin(), t.insert.end(), '?'))) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    sqlite3* handle() const { return connection.db->getHandle(); }
    void check(int rc) const {
        if (rc != SQLITE_OK) throw SQLite::Exception(handle(), rc);
    }

    void hold(const Value& v) {
        Held h{Held::Kind::null};
        std::string_view text;
        switch (v.kind_) {
        case Value::Kind::text:
            h.kind = Held::Kind::text;
            text = v.text_;
            break;
        case Value::Kind::integer:
            h.kind = Held::Kind::integer;
            h.integer = v.integer_;
            break;
        case Value::Kind::null: break;
        case Value::Kind::json: {
            const kit::Json& j = *v.json_;
            if (j.is_string()) {
                h.kind = Held::Kind::text;
                text = j.get_ref<const std::string&>();
            } else if (j.is_number_float()) {
                h.kind = Held::Kind::real;
                h.real = j.get<double>();
            } else if (j.is_number() || j.is_boolean()) {
                h.kind = Held::Kind::integer;
                h.integer = kit::integerValue(j);
            }
            break;
        }
        }
        if (h.kind == Held::Kind::text) {
            h.offset = texts.size();
            h.size = text.size();
            texts.append(text);
        }
        held.push_back(h);
    }

    void add(std::initializer_list<Value> values) {
        if (values.size() != static_cast<std::size_t>(columns)) throw RowLengthError();
        if (!begun) {
            runKept(connection, table.create);
            runKept(connection, table.clear);
            held.reserve(static_cast<std::size_t>(kBatchRows * columns));
            begun = true;
        }
        for (const Value& v : values) hold(v);
        if (held.size() == static_cast<std::size_t>(kBatchRows * columns)) {
            write(0, kBatchRows);
            held.clear();
            texts.clear();
        }
    }

    // Inserts `rows` held rows from row `first` on through the kept insert of that many rows.
    void write(std::size_t first, int rows) {
        sqlite3_stmt* insert = connection.statement(batchInsert(table, columns, rows));
        const Held* h = held.data() + first * static_cast<std::size_t>(columns);
        const int count = rows * columns;
        for (int index = 1; index <= count; ++index, ++h) {
            switch (h->kind) {
            case Held::Kind::text:  // (an empty text still binds a text, not NULL)
                check(sqlite3_bind_text64(insert, index, texts.data() + h->offset, h->size, SQLITE_STATIC, SQLITE_UTF8));
                break;
            case Held::Kind::integer: check(sqlite3_bind_int64(insert, index, h->integer)); break;
            case Held::Kind::real: check(sqlite3_bind_double(insert, index, h->real)); break;
            case Held::Kind::null: check(sqlite3_bind_null(insert, index)); break;
            }
        }
        const int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);  // the kept insert holds no pointer into the buffer
        if (rc != SQLITE_DONE) throw SQLite::Exception(handle(), rc);
    }

    void finish() {
        if (!begun) {
            runKept(connection, table.replace);
            return;
        }
        std::size_t first = 0;
        std::size_t left = held.size() / static_cast<std::size_t>(columns);
        for (int rows = kBatchRows / 2; rows >= 1; rows /= 2) {
            if (left < static_cast<std::size_t>(rows)) continue;
            write(first, rows);
            first += static_cast<std::size_t>(rows);
            left -= static_cast<std::size_t>(rows);
        }
    }
};

void FMDBsqlite::Rows::add(std::initializer_list<Value> values) { writer_.add(values); }

bool FMDBsqlite::replaceTables(const std::vector<TableCopy>& copies) {
    std::vector<const Table*> tables;
    tables.reserve(copies.size());
    for (const auto& copy : copies) {
        const auto table = std::ranges::find(kTables, copy.table, &Table::name);
        if (table == kTables.end()) {
            kit::log("替换失败：未知的表名");
            return false;
        }
        tables.push_back(*table);
    }

    std::lock_guard lock(storeMutex());
    Connection* connection = openConnection();
    if (!connection) {
        kit::log("替换失败：打开失败");
        return false;
    }
    try {
        ReplacementTransaction transaction(*connection);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            Rows::Writer writer(*connection, *tables[i]);
            Rows rows(writer);
            if (copies[i].fill) copies[i].fill(rows);
            writer.finish();
        }
        transaction.commit();
    } catch (const SQLite::Exception&) {
        kit::log("替换失败");
        return false;
    } catch (const RowLengthError&) {
        kit::log("替换失败：行的列数不符");
        return false;
    }
    kit::log("替换成功");
    return true;
}
