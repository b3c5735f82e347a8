// Refilling an offline page of 100 goods rows, as the tillage tab refreshes its copy, beside its
// floor.
//
//   BM_Refill100_Project  FMDBsqlite::replaceTables with the tab's goods records
//   BM_Refill100_Floor    plain SQLiteCpp on a connection opened once: one transaction, the
//                         table emptied (created if missing), the rows in one insert of 100 rows
//                         prepared once (as the store keeps its inserts), commit — the least work
//                         that leaves the same rows
//
// Both run on a file in the same temporary folder with the same journal (write-ahead log) and the
// same synchronisation (normal), so the pair differs only in the work the store adds.
#include "GoodsGridBench.h"
#include "store/FMDBsqlite.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 100;

const std::vector<CommodityModel>& page() {
    static const std::vector<CommodityModel> rows = [] {
        std::vector<CommodityModel> out;
        for (int i = 0; i < kRows; ++i) out.push_back(bench::goodsRecord(i));
        return out;
    }();
    return rows;
}

void BM_Refill100_Project(benchmark::State& state) {
    bench::useTemporaryHome();
    const auto& rows = page();
    for (auto _ : state) {
        const bool done = FMDBsqlite::replaceTables({{"TillageMallCommodity", [&](FMDBsqlite::Rows& out) {
            for (const auto& t : rows) out.add({t.cid, t.img, t.goodid, t.name, t.priceold, t.pricenow});
        }}});
        if (!done) state.SkipWithError("the copy was not replaced");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Refill100_Project)->Unit(benchmark::kMicrosecond);

void BM_Refill100_Floor(benchmark::State& state) {
    SQLite::Database db((bench::useTemporaryHome() / "floor.sqlite").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    const char* create = "CREATE TABLE IF NOT EXISTS TillageMallCommodity (id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT, "
                         "img TEXT, goodid TEXT, name TEXT, priceold TEXT, pricenow TEXT)";
    db.exec(create);
    std::string sql = "INSERT INTO TillageMallCommodity (cid, img, goodid, name, priceold, pricenow) VALUES ";
    for (int i = 0; i < kRows; ++i) sql += i ? ",(?,?,?,?,?,?)" : "(?,?,?,?,?,?)";
    SQLite::Statement insert(db, sql);
    const auto& rows = page();
    for (auto _ : state) {
        SQLite::Transaction transaction(db);
        db.exec(create);
        db.exec("DELETE FROM TillageMallCommodity");
        int index = 1;
        for (const auto& t : rows) {
            for (const auto* field : {&t.cid, &t.img, &t.goodid, &t.name, &t.priceold, &t.pricenow}) {
                insert.bindNoCopy(index++, field->get_ref<const std::string&>());
            }
        }
        insert.exec();
        insert.reset();
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Refill100_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
