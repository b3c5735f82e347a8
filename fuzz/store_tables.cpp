// The local database as the screens keep their offline copy: records filled from an answer are
// written to their tables and read back (values of any type are bound; rows come back as texts).
#include "FuzzSupport.h"
#include "store/FMDBsqlite.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    FMDBsqlite::openWithCartForSQLdate();
    FMDBsqlite::openWithTillageMallWithTillageMallScorllImages();
    FMDBsqlite::openWithTillageMallWithTillageMallCommodity();
    FMDBsqlite::openWithFruitMallWithFruitMallText();
    FMDBsqlite::openWithTableUserinfo();
    // Every file operation opens the database: a few objects of each answer are enough.
    fuzz::forEachNode(
        answer,
        [](const kit::Json& node) {
            const auto tile = CommodityModel::fromGoods(node);
            FMDBsqlite::insertWithTillageMallCommodity(tile);
            FMDBsqlite::insertWithTillageMallScrollCID(kit::member(node, "id"), kit::member(node, "img"));
            FMDBsqlite::insertWithFruitMallText(kit::member(node, "text"));
            FMDBsqlite::insertFruitCommodityModel(FruitCommodityDetailModel::fromGoodsDetail(node),
                                                  kit::member(node, "total"));
            FMDBsqlite::insertwithUserinfoModel(UserInfoModel::fromCentre(node));
            FMDBsqlite::forinCommodityModelWithCId(tile.cid, [](const auto& cid) { fuzz::keep(cid); });
        },
        4);
    FMDBsqlite::selectWithTillageMallCommodityMySQLCallback([](const auto& rows) {
        for (const auto& row : rows) fuzz::readFields(row, {&CommodityModel::cid, &CommodityModel::pricenow});
    });
    FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback([](const auto& rows) { fuzz::keep(rows); });
    FMDBsqlite::selectWithFruitMallTextMySQLCallback([](const auto& rows) { fuzz::keep(rows); });
    FMDBsqlite::selectCommodityModelMySQLCallback([](const auto& rows) {
        for (const auto& row : rows) fuzz::readFields(row, {&FruitCommodityDetailModel::cid});
    });
    FMDBsqlite::selectWithUserinfoMySQLCallback([](const auto& rows) {
        for (const auto& row : rows) fuzz::readFields(row, {&UserInfoModel::uid, &UserInfoModel::allmoney});
    });
    for (std::string_view table :
         {"Cartcommodity", "TillageMallScorllImages", "TillageMallCommodity", "FruitMallText", "Userinfo"})
        FMDBsqlite::deleteWithTableName(table);
    return 0;
}
