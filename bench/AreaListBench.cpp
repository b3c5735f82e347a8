// Reading the area list (resources/address.plist, an XML property list of some 150 KB) as the area
// picker reads it, beside its floor.
//
//   BM_AreaList_Project  kit::PropertyList::readFile of the file, the tree let go
//   BM_AreaList_Floor    the file's bytes read into memory, libplist's own plist_from_xml of them,
//                        plist_free
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/PropertyList.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <filesystem>

namespace {

std::filesystem::path areaFile() { return kit::AppPaths::resources() / "address.plist"; }

void BM_AreaList_Project(benchmark::State& state) {
    const auto file = areaFile();
    for (auto _ : state) {
        const auto root = kit::PropertyList::readFile(file);
        if (!root.member("address").count()) {
            state.SkipWithError("the area list was not read");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_AreaList_Project)->Unit(benchmark::kMicrosecond);

void BM_AreaList_Floor(benchmark::State& state) {
    const auto file = areaFile();
    for (auto _ : state) {
        const auto bytes = kit::readFile(file);
        plist_t root = nullptr;
        if (bytes) plist_from_xml(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()), &root);
        if (!root) {
            state.SkipWithError("the area list was not read");
            break;
        }
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}
BENCHMARK(BM_AreaList_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
