// One small GET to a loopback service and its answer back on the main loop: the service client
// (`NetworkTool`, through the HTTP client on the main loop, with its settings, signing-free
// parameters and JSON answer) against its floor, libcurl on the calling thread with one kept handle
// asking for the same address and parsing the same JSON answer. Both reuse one connection, so the
// pair measures what the project adds per request. The service runs in this process, on threads of
// its own: both sides measure the CPU time of the whole process.
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/NetworkTool.h"
#include "support/LoopbackService.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const nlohmann::json kAnswer = {{"status", 1}, {"result", {{"pageid", "1"}, {"items", nlohmann::json::array()}}}};

// The service, started once for the program, with the settings pointing at it.
support::LoopbackService& service() {
    static support::LoopbackService* running = [] {
        kit::setLogSink({});
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-bench-net-XXXXXX").string();
        kit::AppPaths::setHome(mkdtemp(pattern.data()));
        auto* made = new support::LoopbackService;
        made->on({.method = "app_index"}).reply(kAnswer);
        ::setenv("MIVO_ServiceBaseAddress", made->baseAddress().c_str(), 1);
        return made;
    }();
    return *running;
}

void BM_Request_Project(benchmark::State& state) {
    service();
    auto& loop = kit::RunLoop::main();
    bool answered = false;
    for (auto _ : state) {
        answered = false;
        NetworkTool::getMallWithPageid("1", [&](const nlohmann::json& answer) { answered = answer.is_object(); });
        loop.pumpUntil([&] { return answered; });
    }
    if (!answered) state.SkipWithError("no answer");
}
BENCHMARK(BM_Request_Project)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BM_Request_Floor(benchmark::State& state) {
    const std::string url = service().baseAddress() + "/app/index.php?" +
                            kit::net::HttpClient::formEncode({{"i", "61"},
                                                              {"c", "entry"},
                                                              {"m", "ewei_shop"},
                                                              {"do", "plugin"},
                                                              {"p", "designer"},
                                                              {"method", "app_index"},
                                                              {"pageid", "1"}});
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
    long status = 0;
    for (auto _ : state) {
        body.clear();
        curl_easy_perform(handle.get());
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        benchmark::DoNotOptimize(nlohmann::json::parse(body, nullptr, false));
    }
    if (status != 200) state.SkipWithError("no answer");
}
BENCHMARK(BM_Request_Floor)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
