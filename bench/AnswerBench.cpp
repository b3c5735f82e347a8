// A tillage page answer, from its bytes to the first text render of the tab, beside its floor.
//
//   BM_TillagePage_Project/N  read the answer as the service client does, hand it to the tab
//                             (tiles built, grid reloaded) and render the screen as text (layout
//                             included); the local copy, written by the next task of the run loop,
//                             is written outside the timing, every iteration
//   BM_TillagePage_Floor/N    nlohmann::json::parse of the same bytes
//
// N goods tiles: 100, 1,000 and 10,000.
#include "BenchHome.h"
#include "farm/TillageViewController.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/Reachability.h"
#include "kit/sim/Screen.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string tillagePage(int goodsCount) {
    kit::Json goods = kit::Json::array();
    for (int i = 0; i < goodsCount; ++i) {
        const std::string n = std::to_string(i);
        goods.push_back({{"id", n}, {"img", "images/61/2016/05/goods" + n + ".jpg"}, {"goodid", std::to_string(300 + i)},
                         {"name", "红富士苹果树苗 " + n}, {"priceold", "399.00"}, {"pricenow", "299.50"}});
    }
    kit::Json page = kit::Json::array();
    page.push_back({{"id", "M1"}, {"data", {{{"imgurl", "images/banner1.jpg"}}, {{"imgurl", "images/banner2.jpg"}},
                                            {{"imgurl", "images/banner3.jpg"}}}}});
    page.push_back({{"id", "M2"}, {"data", {{{"imgurl", "images/title.jpg"}}}}});
    page.push_back({{"id", "M3"}, {"data", goods}});
    return page.dump();
}

// The tab without its network loads: the benchmark hands it the answer itself.
class BenchTillage : public TillageViewController {
public:
    void NotReachable() override {}
    void WiFiforPhone() override {}
};

void BM_TillagePage_Project(benchmark::State& state) {
    bench::useTemporaryHome();
    kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
    kit::net::Reachability::shared().setStatus(kit::net::ReachabilityStatus::ReachableViaWiFi);

    const std::string body = tillagePage(static_cast<int>(state.range(0)));
    auto window = std::make_shared<kit::ui::Window>();
    auto tab = std::make_shared<BenchTillage>();
    window->setRootViewController(std::make_shared<kit::ui::NavigationController>(tab));
    window->makeKeyAndVisible();
    kit::sim::Screen text([window] { return window; });
    text.render();

    for (auto _ : state) {
        tab->pageArrived(kit::readJson(body).value);
        benchmark::DoNotOptimize(text.render());
        state.PauseTiming();
        kit::RunLoop::main().pumpUntilIdle();
        state.ResumeTiming();
    }
    if (tab->dataArray.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("the page did not show");
    kit::RunLoop::main().pumpUntilIdle();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_TillagePage_Project)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TillagePage_Floor(benchmark::State& state) {
    const std::string body = tillagePage(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_TillagePage_Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
