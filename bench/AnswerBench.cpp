// Reading a designer mall page answer: parse the body and fill one goods tile per entry.
#include "kit/foundation/Json.h"
#include "store/CommodityModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string mallPage(int goodsCount) {
    kit::Json goods = kit::Json::array();
    for (int i = 0; i < goodsCount; ++i) {
        goods.push_back({{"id", std::to_string(i)}, {"img", "images/goods" + std::to_string(i) + ".jpg"},
                         {"goodid", 300 + i}, {"name", "猕猴桃树苗"}, {"priceold", "99.00"}, {"pricenow", 59.9}});
    }
    kit::Json page = kit::Json::array();
    page.push_back({{"data", {{{"imgurl", "images/banner1.jpg"}}, {{"imgurl", "images/banner2.jpg"}}}}});
    page.push_back({{"data", {{{"imgurl", "images/title.jpg"}}}}});
    page.push_back({{"data", goods}});
    return page.dump();
}

void BM_ReadMallPage(benchmark::State& state) {
    const std::string body = mallPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const kit::Json page = kit::parseJson(body);
        std::vector<CommodityModel> tiles;
        for (const auto& entry : kit::member(kit::element(page, 2), "data")) tiles.push_back(CommodityModel::fromGoods(entry));
        benchmark::DoNotOptimize(tiles.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ReadMallPage)->Arg(12)->Arg(120);

}  // namespace
