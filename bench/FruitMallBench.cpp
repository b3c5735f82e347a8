// The fruit mall tab: a page answer from its bytes to the first render, and its local copy read
// back at load, each beside its floor.
//
//   BM_FruitMallPage_Project/N  read the answer as the service client does, hand it to the tab
//                               (tiles built, grid reloaded) and render the screen as text (layout
//                               included); the local copy, written by a later task of the run loop,
//                               is written outside the timing, every iteration
//   BM_FruitMallPage_Floor/N    nlohmann::json::parse of the same bytes
//   BM_FruitMallCopyRead_Project  the tab's offline load of a copy of 10,000 goods and 3 banners
//                                 (the tab's model and tiles filled from the store)
//   BM_FruitMallCopyRead_Floor    the same rows read with plain SQLiteCpp into strings: one
//                                 connection, one statement per table, prepared once
//
// N goods tiles: 100, 1,000 and 10,000.
#include "GoodsGridBench.h"
#include "kit/foundation/AppPaths.h"
#include "mall/FruitMallViewController.h"
#include "store/FMDBsqlite.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void BM_FruitMallPage_Project(benchmark::State& state) { bench::pageToFirstRender<FruitMallViewController>(state); }
BENCHMARK(BM_FruitMallPage_Project)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FruitMallPage_Floor(benchmark::State& state) { bench::pageParse(state); }
BENCHMARK(BM_FruitMallPage_Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr int kCopyGoods = 10000;
constexpr int kCopyBanners = 3;

// Leaves the tab's copy as a page of kCopyGoods goods and kCopyBanners banners leaves it.
void keepCopy() {
    bench::useTemporaryHome();
    std::vector<CommodityModel> goods;
    goods.reserve(kCopyGoods);
    for (int i = 0; i < kCopyGoods; ++i) goods.push_back(bench::goodsRecord(i));
    const bool kept = FMDBsqlite::replaceTables({
        {"FruitMallScorllImages",
         [](FMDBsqlite::Rows& rows) {
             for (int i = 0; i < kCopyBanners; ++i) rows.add({std::to_string(i), "images/banner" + std::to_string(i) + ".jpg"});
         }},
        {"FruitMallCommodity",
         [&goods](FMDBsqlite::Rows& rows) {
             for (const auto& t : goods) rows.add({t.cid, t.img, t.goodid, t.name, t.priceold, t.pricenow});
         }},
    });
    if (!kept) throw std::runtime_error("the copy was not kept");
}

void BM_FruitMallCopyRead_Project(benchmark::State& state) {
    keepCopy();
    bench::TabOnScreen<FruitMallViewController> shown;
    for (auto _ : state) {
        shown.tab->gettoSQL();
        benchmark::DoNotOptimize(shown.tab->dataArray.data());
    }
    if (shown.tab->dataArray.size() != kCopyGoods || shown.tab->mallmodel.imgurl.size() != kCopyBanners) {
        state.SkipWithError("the copy did not show");
    }
    state.SetItemsProcessed(state.iterations() * kCopyGoods);
}
BENCHMARK(BM_FruitMallCopyRead_Project)->Unit(benchmark::kMicrosecond);

void BM_FruitMallCopyRead_Floor(benchmark::State& state) {
    keepCopy();
    SQLite::Database db((kit::AppPaths::documents() / "mivo.sqlite").string(), SQLite::OPEN_READONLY);
    SQLite::Statement banners(db, "SELECT img FROM FruitMallScorllImages");
    SQLite::Statement goods(db, "SELECT cid, img, goodid, name, priceold, pricenow FROM FruitMallCommodity");
    std::size_t read = 0;
    for (auto _ : state) {
        std::vector<std::string> images;
        while (banners.executeStep()) images.push_back(banners.getColumn(0).getString());
        banners.reset();
        std::vector<std::array<std::string, 6>> tiles;
        while (goods.executeStep()) {
            auto& tile = tiles.emplace_back();
            for (int i = 0; i < 6; ++i) tile[i] = goods.getColumn(i).getString();
        }
        goods.reset();
        benchmark::DoNotOptimize(images.data());
        benchmark::DoNotOptimize(tiles.data());
        read = tiles.size();
    }
    if (read != kCopyGoods) state.SkipWithError("the copy was not read");
    state.SetItemsProcessed(state.iterations() * kCopyGoods);
}
BENCHMARK(BM_FruitMallCopyRead_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
