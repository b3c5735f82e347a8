// A tillage page answer, from its bytes to the first text render of the tab, beside its floor.
//
//   BM_TillagePage_Project/N  read the answer as the service client does, hand it to the tab
//                             (tiles built, grid reloaded) and render the screen as text (layout
//                             included); the local copy, written by the next task of the run loop,
//                             is written outside the timing, every iteration
//   BM_TillagePage_Floor/N    nlohmann::json::parse of the same bytes
//
// N goods tiles: 100, 1,000 and 10,000.
#include "GoodsGridBench.h"
#include "farm/TillageViewController.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TillagePage_Project(benchmark::State& state) { bench::pageToFirstRender<TillageViewController>(state); }
BENCHMARK(BM_TillagePage_Project)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TillagePage_Floor(benchmark::State& state) { bench::pageParse(state); }
BENCHMARK(BM_TillagePage_Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
