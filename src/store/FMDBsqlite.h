#pragma once
// The local store: one SQLite file, "mivo.sqlite" in the Documents folder, with the eight tables
// Cartcommodity, TillageMallScorllImages, TillageMallList, TillageMallCommodity,
// FruitMallScorllImages, FruitMallText, FruitMallCommodity and Userinfo.
//
// Class-level operations only. Every operation runs on one connection that the store keeps open
// for the file (opened, and the file made, on first use; opened again when the file is replaced,
// the home changes or the process forked), so no call pays for opening the file or reading its
// schema again. Operations are synchronous and meant for the main thread (they are serialised, so
// another thread does no harm). Nothing is reported to the caller except by replaceTables and
// isTableOK: the outcome goes to the debug log. A select calls its callback exactly once, on the
// calling thread, before it returns — and not at all when the file cannot be opened. A select over
// a missing table calls back with an empty array. Rows come back in insertion order.
//
// Two kinds of writes:
//  - the single-row operations below (create, insert, update, delete, drop) each run one
//    statement, committed on its own;
//  - replaceTables replaces whole tables (an offline copy of a page) in one transaction: a process
//    killed at any moment leaves the old copy or the new one, never part of either.
// The file runs in write-ahead-log mode with normal synchronisation: a commit does not wait for
// the disk, and a power cut may lose the last commits but never leaves a torn one.
//
// Values are bound as the records hold them: a text as text, a number as a number, null (or
// anything that is neither) as NULL. Rows read back hold texts (NULL: no value), except Userinfo's
// `uid` and `allmoney`, read as the numbers stored (an integer, or a real such as 12.5; NULL: 0). Image addresses read back as texts, ""
// for NULL.
//
// The file and its folder are readable by the user alone (0600 / 0700; the log files SQLite keeps
// beside the file take the file's mode).
#include "kit/foundation/Json.h"
#include "store/CommodityModel.h"
#include "store/FruitCommodityDetailModel.h"
#include "store/HealthCommdityDetailModel.h"
#include "store/UserInfoModel.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FMDBsqlite {
public:
    template <class Row>
    using RowsCallback = std::function<void(const std::vector<Row>&)>;
    using TextsCallback = RowsCallback<std::string>;
    // Goods tiles, handed over for the callback to keep.
    using CommodityRowsCallback = std::function<void(std::vector<CommodityModel>&&)>;
    // The goods id found in the cart, or no value.
    using CidCallback = std::function<void(const std::optional<std::string>&)>;

    FMDBsqlite() = delete;

    // --- creating tables (CREATE TABLE IF NOT EXISTS) ---
    static void openWithCartForSQLdate();                          // Cartcommodity
    static void openWithTillageMallWithTillageMallScorllImages();  // TillageMallScorllImages
    static void openWithTillageMallWithTillageMallList();          // TillageMallList
    static void openWithTillageMallWithTillageMallCommodity();     // TillageMallCommodity
    static void openWithFruitMallScorllImages();                   // FruitMallScorllImages
    static void openWithFruitMallWithFruitMallText();              // FruitMallText
    static void openWithFruiteMallWithFruitMallCommodity();        // FruitMallCommodity
    static void openWithTableUserinfo();                           // Userinfo

    // --- writing rows ---
    // A cart row: the record's `cid`, `total` (the chosen count), `title`, `costprice`,
    // `sale_state`, `stock_quantity` and thumbImages[0] as `img`.
    static void insertFruitCommodityModel(const FruitCommodityDetailModel& model, const kit::Json& total);
    // A cart row without a count (`total` NULL).
    static void insertHealthCommodityModel(const HealthCommdityDetailModel& model);
    // A banner row: `cid` is the image's 0-based position as decimal text.
    static void insertWithTillageMallScrollCID(const kit::Json& cid, const kit::Json& image);
    static void updateWithTillageMallScrollCID(const kit::Json& cid, const kit::Json& image);
    static void insertWithTillageMallListimage(const kit::Json& image);
    static void insertWithTillageMallCommodity(const CommodityModel& model);  // `dog` is not stored
    static void insertWithFruitMallScrollCID(const kit::Json& cid, const kit::Json& image);
    static void insertWithFruitMallText(const kit::Json& text);
    static void insertWithFruitMallCommodity(const CommodityModel& model);    // `dog` is not stored
    // The eleven stored fields of the record.
    static void insertwithUserinfoModel(const UserInfoModel& model);

    // --- removing rows and tables ---
    // Drops one of the eight tables above; any other name does nothing but write a debug line.
    static void deleteWithTableName(std::string_view tableName);
    // Deletes every cart row of the goods id.
    static void deleteCommodityModelCID(const kit::Json& cid);

    // --- reading ---
    // The cart rows: `cid`, `title`, `costprice`, `sale_state`, `stock_quantity`, and `img` as the
    // one thumbImages element; the count is not read back.
    static void selectCommodityModelMySQLCallback(const RowsCallback<FruitCommodityDetailModel>& callback);
    // The `cid` of the last cart row with this goods id, or no value.
    static void forinCommodityModelWithCId(const kit::Json& cid, const CidCallback& callback);
    static void selectWithTillageMallScrollimageMySQLCallback(const TextsCallback& callback);  // `img`s
    static void selectWithTillageMallListimageMySQLCallback(const TextsCallback& callback);    // `img`s
    static void selectWithTillageMallCommodityMySQLCallback(const CommodityRowsCallback& callback);
    static void selectWithFruitMallScrollimageMySQLCallback(const TextsCallback& callback);    // `img`s
    static void selectWithFruitMallTextMySQLCallback(const TextsCallback& callback);           // `text`s
    static void selectWithFruitMallCommodityMySQLCallback(const CommodityRowsCallback& callback);
    static void selectWithUserinfoMySQLCallback(const RowsCallback<UserInfoModel>& callback);
    // Whether a table of this name exists; false when the file cannot be opened.
    static bool isTableOK(std::string_view tableName);

    // --- replacing an offline copy ---
    // Every screen that keeps a copy of what it last showed (the tillage and fruit malls, the
    // owner's centre) refreshes it with one call:
    //
    //   FMDBsqlite::replaceTables({
    //       {"TillageMallList", [&](FMDBsqlite::Rows& rows) { rows.add({titleAddress}); }},
    //       {"TillageMallCommodity", [&](FMDBsqlite::Rows& rows) {
    //            for (const auto& t : tiles) rows.add({t.cid, t.img, t.goodid, t.name, t.priceold, t.pricenow});
    //        }},
    //   });
    //
    // Read the whole answer first and call this only with a page that is complete: a bad answer
    // must leave the old copy in place (see store/DesignerPage.h for mall pages).

    // One value of a row: a record's field as the answer held it (a text as text, a number as a
    // number, anything else NULL), a text, an integer or NULL. It refers to its source, which
    // must live until the row is added.
    class Value {
    public:
        Value(const kit::Json& value) : kind_(Kind::json), json_(&value) {}
        Value(const std::string& text) : kind_(Kind::text), text_(text) {}
        Value(std::string_view text) : kind_(Kind::text), text_(text) {}
        Value(const char* text) : kind_(Kind::text), text_(text) {}
        Value(std::int64_t number) : kind_(Kind::integer), integer_(number) {}
        Value(std::nullptr_t) : kind_(Kind::null) {}

    private:
        friend class FMDBsqlite;
        enum class Kind { json, text, integer, null };
        Kind kind_;
        const kit::Json* json_ = nullptr;
        std::string_view text_;
        std::int64_t integer_ = 0;
    };

    // The rows of one table being replaced.
    class Rows {
    public:
        // Adds one row: the values in the column order of the table's insert (the cart: `cid`,
        // `total`, `title`, `costprice`, `sale_state`, `stock_quantity`, `img`). The values are
        // copied at once; the row reaches the file with its batch. A row of another length fails
        // the whole replacement.
        void add(std::initializer_list<Value> values);

        struct Writer;  // the store's own
        explicit Rows(Writer& writer) : writer_(writer) {}
        Rows(const Rows&) = delete;
        Rows& operator=(const Rows&) = delete;

    private:
        Writer& writer_;
    };

    // One table's new content: its name (one of the eight) and what adds its rows, in the order
    // the screen shows them.
    struct TableCopy {
        std::string_view table;
        std::function<void(Rows&)> fill;
    };

    // Replaces each table as a whole, all of them in one transaction on the store's connection:
    // once `fill` adds its first row the table is emptied (created when missing) and filled in
    // order, a batch of rows per insert (multi-row inserts kept prepared for the next
    // replacement), so the rows keep ascending ids; a table that gets no rows is dropped, as the
    // caching screens have always left it (its select then hands over an empty array). Either
    // every table is replaced or none is: an unknown table name, a failed statement or a row of
    // the wrong length leaves the file as it was. Writes one debug line, "替换成功" or "替换失败";
    // returns whether the new content was committed.
    static bool replaceTables(const std::vector<TableCopy>& tables);
};
