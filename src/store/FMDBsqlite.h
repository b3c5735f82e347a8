#pragma once
// The local store: one SQLite file, "mivo.sqlite" in the Documents folder, with the eight tables
// Cartcommodity, TillageMallScorllImages, TillageMallList, TillageMallCommodity,
// FruitMallScorllImages, FruitMallText, FruitMallCommodity and Userinfo.
//
// Class-level operations only, no state. Every operation opens the file, runs exactly one statement
// with bound values and closes the file before it returns. Nothing is reported to the caller: the
// outcome goes to the debug log. A select calls its callback exactly once, on the calling thread,
// after the file is closed and before it returns — and not at all when the file cannot be opened.
// A select over a missing table calls back with an empty array. Rows come back in insertion order.
//
// Values are bound as the records hold them: a text as text, a number as a number, null (or
// anything that is neither) as NULL. Rows read back hold texts (NULL: no value), except Userinfo's
// `uid` and `allmoney`, read as 32-bit integers (NULL: 0). Image addresses read back as texts, ""
// for NULL.
//
// The file and its folder are readable by the user alone (0600 / 0700).
#include "kit/foundation/Json.h"
#include "store/CommodityModel.h"
#include "store/FruitCommodityDetailModel.h"
#include "store/HealthCommdityDetailModel.h"
#include "store/UserInfoModel.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FMDBsqlite {
public:
    template <class Row>
    using RowsCallback = std::function<void(const std::vector<Row>&)>;
    using TextsCallback = RowsCallback<std::string>;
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
    static void selectWithTillageMallCommodityMySQLCallback(const RowsCallback<CommodityModel>& callback);
    static void selectWithFruitMallScrollimageMySQLCallback(const TextsCallback& callback);    // `img`s
    static void selectWithFruitMallTextMySQLCallback(const TextsCallback& callback);           // `text`s
    static void selectWithFruitMallCommodityMySQLCallback(const RowsCallback<CommodityModel>& callback);
    static void selectWithUserinfoMySQLCallback(const RowsCallback<UserInfoModel>& callback);
    // Whether a table of this name exists; false when the file cannot be opened.
    static bool isTableOK(std::string_view tableName);
};
