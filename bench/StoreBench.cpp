// The tillage tab's offline copy: drop the goods table, then create it again before each row it
// inserts and insert the row (every store operation opens and closes the database file), then
// read the page back — what one refresh of the tab costs on disk.
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"
#include "store/CommodityModel.h"
#include "store/FMDBsqlite.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

CommodityModel goods(int i) {
    CommodityModel m;
    m.cid = std::to_string(100 + i);
    m.img = "images/61/2016/05/goods" + std::to_string(i) + ".jpg";
    m.goodid = std::to_string(200 + i);
    m.name = "红富士苹果树苗 " + std::to_string(i);
    m.priceold = "399.00";
    m.pricenow = 299.5;
    return m;
}

// A temporary home, and the store's debug lines dropped (they would cost more than the work).
void useTemporaryHome() {
    kit::setLogSink({});
    static const std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-bench-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    kit::AppPaths::setHome(home);
}

void BM_TillageOfflineCopyRefresh(benchmark::State& state) {
    useTemporaryHome();
    const int rows = static_cast<int>(state.range(0));
    std::size_t readBack = 0;
    for (auto _ : state) {
        FMDBsqlite::deleteWithTableName("TillageMallCommodity");
        for (int i = 0; i < rows; ++i) {
            FMDBsqlite::openWithTillageMallWithTillageMallCommodity();
            FMDBsqlite::insertWithTillageMallCommodity(goods(i));
        }
        FMDBsqlite::selectWithTillageMallCommodityMySQLCallback(
            [&](const std::vector<CommodityModel>& page) { readBack = page.size(); });
    }
    if (readBack != static_cast<std::size_t>(rows)) state.SkipWithError("the page did not read back whole");
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TillageOfflineCopyRefresh)->Arg(6)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
