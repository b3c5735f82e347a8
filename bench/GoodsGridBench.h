#pragma once
// What the benchmarks of the goods-grid tabs (the tillage tab, the fruit mall) share: a designer
// page of N goods as the service sends it, a goods record as a tab stores it, and the measure of a
// page from its bytes to the tab's first render beside its floor.
#include "BenchHome.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/Reachability.h"
#include "kit/sim/Screen.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "store/CommodityModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

// A designer page as the service answers it: three banners, a title image, `goodsCount` goods.
inline std::string designerPage(int goodsCount) {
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

// Goods tile `i` as a tab keeps it in its local copy.
inline CommodityModel goodsRecord(int i) {
    CommodityModel m;
    m.cid = std::to_string(100 + i);
    m.img = "images/61/2016/05/goods" + std::to_string(i) + ".jpg";
    m.goodid = std::to_string(200 + i);
    m.name = "红富士苹果树苗 " + std::to_string(i);
    m.priceold = "399.00";
    m.pricenow = "299.50";
    return m;
}

// A tab without its network loads (the benchmark hands it answers itself), the root of a
// navigation stack in a shown window, with the terminal screen that renders it; images never load.
template <class Tab>
struct TabOnScreen {
    class Quiet : public Tab {
    public:
        void NotReachable() override {}
        void WiFiforPhone() override {}
    };

    std::shared_ptr<kit::ui::Window> window = std::make_shared<kit::ui::Window>();
    std::shared_ptr<Quiet> tab = std::make_shared<Quiet>();
    kit::sim::Screen text{[window = window] { return window; }};

    TabOnScreen() {
        useTemporaryHome();
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
        kit::net::Reachability::shared().setStatus(kit::net::ReachabilityStatus::ReachableViaWiFi);
        window->setRootViewController(std::make_shared<kit::ui::NavigationController>(tab));
        window->makeKeyAndVisible();
        text.render();
    }
};

// A page of state.range(0) goods from its bytes to the tab's first text render: the answer read as
// the service client does, handed to the tab (tiles built, grid reloaded), the screen rendered
// (layout included). What the tab leaves to later tasks of the run loop (its local copy) runs
// outside the timing, every iteration.
template <class Tab>
void pageToFirstRender(benchmark::State& state) {
    TabOnScreen<Tab> shown;
    const std::string body = designerPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        shown.tab->pageArrived(kit::readJson(body).value);
        benchmark::DoNotOptimize(shown.text.render());
        state.PauseTiming();
        kit::RunLoop::main().pumpUntilIdle();
        state.ResumeTiming();
    }
    if (shown.tab->dataArray.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the page did not show");
    }
    kit::RunLoop::main().pumpUntilIdle();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

// The floor of a page's first render: nlohmann::json::parse of the same bytes.
inline void pageParse(benchmark::State& state) {
    const std::string body = designerPage(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

}  // namespace bench
