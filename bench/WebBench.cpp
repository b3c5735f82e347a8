// The web screen (mivo --web) as a browser finds it, with the main loop running on a thread of its
// own as in the application, on a screen of a label and a button whose tap changes the label. The
// figures are manual times, so each pair's ratio is the figure asked for:
//  - WebIdle: a page waiting for a change while nothing happens, the process's processor time
//    (Project) against the time that passed (Floor): the share of a core an idle screen takes.
//    The counter `redraws` is the drawings made meanwhile.
//  - WebChange: a tap sent while a page waits; the time until the waiting page has the change
//    (Project) against the tap's own round trip (Floor).
//  - WebCrowdedTap: a tap's round trip beside 50 waiting pages, 200 waiting requests whose clients
//    left and 200 clients trickling their headers (Project) against the same tap alone (Floor). The
//    counter `answered` is the share of taps and waiting pages answered.
//  - WebSlowTap: a tap that starts a request the service answers after 100 ms: the tap's own round
//    trip (Project) against the time until a waiting page shows what the tap showed at once, its
//    waiting text (Floor). Near 1 when a tap returns without waiting for its request.
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/sim/Driver.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "kit/web/WebClient.h"
#include "kit/web/WebScreen.h"
#include "support/LoopbackService.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>

#include <ctime>
#include <functional>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The service's slow answer.
constexpr auto kSlowAnswer = std::chrono::milliseconds(100);

// A label, a button that counts on it, and a button that loads from a slow service.
class TapScreen : public kit::ui::ViewController {
public:
    explicit TapScreen(std::string slowAddress) : slowAddress_(std::move(slowAddress)) {}

    std::shared_ptr<kit::ui::Label> label = std::make_shared<kit::ui::Label>(kit::ui::Rect{20, 100, 300, 30}, "0");
    std::shared_ptr<kit::ui::Button> button = std::make_shared<kit::ui::Button>(kit::ui::Rect{20, 200, 100, 40});
    std::shared_ptr<kit::ui::Button> slowButton = std::make_shared<kit::ui::Button>(kit::ui::Rect{20, 300, 100, 40});
    void viewDidLoad() override {
        button->outletName = "countBtn";
        button->setTitle("+1");
        button->addTarget([this](kit::ui::Control&) { label->text = std::to_string(++taps_); });
        slowButton->outletName = "slowBtn";
        slowButton->setTitle("load");
        slowButton->addTarget([this](kit::ui::Control&) {
            label->text = "loading " + std::to_string(++taps_);
            kit::net::HttpClient::create()->GET(
                slowAddress_, {}, [this](const kit::net::Response&) { label->text = "done " + std::to_string(taps_); },
                [this](const kit::net::HttpError&) { label->text = "done " + std::to_string(taps_); });
        });
        view()->addSubview(label);
        view()->addSubview(button);
        view()->addSubview(slowButton);
    }

private:
    std::string slowAddress_;
    int taps_ = 0;
};

// The version a screen answer carries, or `otherwise` when the reply is not one (a read that timed
// out, a refusal).
std::uint64_t versionIn(const webtest::Reply& reply, std::uint64_t otherwise) {
    const auto answer = reply.json();
    return answer.is_object() ? answer.value("version", otherwise) : otherwise;
}

// The service whose answer is slow, started once for the program.
support::LoopbackService& slowService() {
    static support::LoopbackService* service = [] {
        auto* made = new support::LoopbackService;
        made->on({.path = "/slow"}).handle([](const support::RecordedRequest&) {
            std::this_thread::sleep_for(kSlowAnswer);
            return support::Answer{};
        });
        made->keepRequests(false);
        return made;
    }();
    return *service;
}

// The application's side for one benchmark run: the main loop on a thread of its own, as in the
// application, with the key window and the web screen. All of it ends with the run (the web screen
// unhooked from the loop, the loop's thread joined), so the other benchmarks of the program, which
// run the main loop on their own thread, find it as they left it, in whatever order they run.
struct Host {
    std::shared_ptr<kit::ui::Window> window;
    std::unique_ptr<kit::sim::Driver> driver;
    std::unique_ptr<kit::web::WebScreen> web;
    int port = 0;
    std::string authorization;

    Host() {
        const std::string slowAddress = slowService().baseAddress() + "/slow";
        std::promise<void> ready;
        loop_ = std::thread([this, &ready, slowAddress] {
            kit::RunLoop::main().post([this, &ready, slowAddress] {
                window = std::make_shared<kit::ui::Window>();
                window->setRootViewController(std::make_shared<TapScreen>(slowAddress));
                window->makeKeyAndVisible();
                driver = std::make_unique<kit::sim::Driver>();
                web = std::make_unique<kit::web::WebScreen>(*driver);
                std::string error;
                if (web->start(0, error)) {
                    port = web->port();
                    authorization = web->authorization();
                }
                ready.set_value();
            });
            kit::RunLoop::main().run();
        });
        ready.get_future().wait();
    }
    ~Host() {
        kit::RunLoop::main().post([this] {
            web.reset();
            driver.reset();
            window.reset();
            kit::RunLoop::main().quit();
        });
        loop_.join();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    webtest::Headers pass() const { return {{"Authorization", authorization}}; }
    std::string poll(std::uint64_t since) const {
        return webtest::request("GET", "/screen?since=" + std::to_string(since), port, pass());
    }
    std::string tap(int y = 220) const {
        return webtest::request("POST", "/click", port, pass(), R"({"x": 70, "y": )" + std::to_string(y) + "}",
                                "application/json");
    }
    std::uint64_t version() const {
        return versionIn(webtest::exchange(port, "GET", "/screen?since=0", pass()), 0);
    }

private:
    std::thread loop_;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A page asks for the next screen and, once its request is parked, a tap at (70, y) goes; returns
// when the tap went. Then reads both answers as they come, one thread watching both so that both
// times are read alike, until `enough()` holds (or 10 s pass): each page answer goes to `page`, the
// tap's to `tap`.
Clock::time_point tapWhileAPageWaits(const Host& host, webtest::Connection& waiting, webtest::Connection& tapping,
                                     std::uint64_t version, int y) {
    waiting.send(host.poll(version));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto t0 = Clock::now();
    tapping.send(host.tap(y));
    return t0;
}
void watch(webtest::Connection& waiting, webtest::Connection& tapping,
           const std::function<void(const webtest::Reply&)>& page, const std::function<void(const webtest::Reply&)>& tap,
           const std::function<bool()>& enough) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!enough() && Clock::now() < end) {
        pollfd both[2] = {{waiting.fd(), POLLIN, 0}, {tapping.fd(), POLLIN, 0}};
        if (::poll(both, 2, 100) <= 0) continue;
        if (both[0].revents) {
            if (const auto seen = waiting.read(std::chrono::milliseconds(0)); seen.status) page(seen);
        }
        if (both[1].revents) {
            if (const auto tapped = tapping.read(std::chrono::milliseconds(0)); tapped.status) tap(tapped);
        }
    }
}

double processorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A page waits while nothing happens for 200 ms.
void idle(benchmark::State& state, bool processor) {
    const Host host;
    if (host.port == 0) return state.SkipWithError("the web screen did not start");
    webtest::Connection page(host.port);
    page.send(host.poll(host.version()));
    std::uint64_t redraws = 0;
    for (auto _ : state) {
        const auto drawn = host.web->drawings();
        const double cpu0 = processorSeconds();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double cpu = processorSeconds() - cpu0;
        const double wall = seconds(Clock::now() - t0);
        redraws += host.web->drawings() - drawn;
        state.SetIterationTime(processor ? cpu : wall);
    }
    state.counters["redraws"] = benchmark::Counter(static_cast<double>(redraws), benchmark::Counter::kAvgIterations);
}
void BM_WebIdle_Project(benchmark::State& state) { idle(state, true); }
void BM_WebIdle_Floor(benchmark::State& state) { idle(state, false); }
BENCHMARK(BM_WebIdle_Project)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebIdle_Floor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tap while a page waits: when the page has the change, and when the tap is answered.
void change(benchmark::State& state, bool page) {
    const Host host;
    if (host.port == 0) return state.SkipWithError("the web screen did not start");
    webtest::Connection waiting(host.port), tapping(host.port);
    std::uint64_t version = host.version();
    for (auto _ : state) {
        const auto t0 = tapWhileAPageWaits(host, waiting, tapping, version, 220);
        webtest::Reply seen, tapped;
        Clock::time_point heard{}, answered{};
        watch(
            waiting, tapping,
            [&](const webtest::Reply& r) {
                seen = r;
                heard = Clock::now();
            },
            [&](const webtest::Reply& r) {
                tapped = r;
                answered = Clock::now();
            },
            [&] { return seen.status != 0 && tapped.status != 0; });
        if (tapped.status != 200 || seen.status != 200) return state.SkipWithError("no answer");
        version = versionIn(seen, version);
        state.SetIterationTime(seconds((page ? heard : answered) - t0));
    }
}
void BM_WebChange_Project(benchmark::State& state) { change(state, true); }
void BM_WebChange_Floor(benchmark::State& state) { change(state, false); }
BENCHMARK(BM_WebChange_Project)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WebChange_Floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tap's round trip, beside a crowd or alone.
void crowdedTap(benchmark::State& state, bool crowd) {
    const Host host;
    if (host.port == 0) return state.SkipWithError("the web screen did not start");
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &files);

    std::uint64_t version = host.version();
    std::vector<webtest::Connection> pages, trickling;
    if (crowd) {
        for (int i = 0; i < 50; ++i) pages.emplace_back(host.port).send(host.poll(version));
        for (int i = 0; i < 200; ++i) {
            webtest::Connection gone(host.port);
            gone.send(host.poll(version));
            gone.abandon();
        }
        for (int i = 0; i < 200; ++i) trickling.emplace_back(host.port).send("GET / HTTP/1.1\r\nX-Slow: 1\r\n");
        // The server has taken the crowd in (accepted, read, parked) before the first tap.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host.version();
    }
    webtest::Connection tapping(host.port);
    std::size_t asked = 0, answered = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tapping.send(host.tap());
        const auto tapped = tapping.read(std::chrono::seconds(10));
        state.SetIterationTime(seconds(Clock::now() - t0));
        ++asked;
        answered += tapped.status == 200;
        state.PauseTiming();
        for (auto& page : pages) {
            const auto seen = page.read(std::chrono::seconds(10));
            ++asked;
            answered += seen.status == 200;
            version = std::max(version, versionIn(seen, version));
        }
        for (auto& page : pages) page.send(host.poll(version));
        // The pages are waiting again before the next tap.
        if (crowd) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
    }
    state.counters["answered"] = asked ? static_cast<double>(answered) / static_cast<double>(asked) : 0.0;
}
void BM_WebCrowdedTap_Project(benchmark::State& state) { crowdedTap(state, true); }
void BM_WebCrowdedTap_Floor(benchmark::State& state) { crowdedTap(state, false); }
BENCHMARK(BM_WebCrowdedTap_Project)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WebCrowdedTap_Floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tap whose request is slow: when the tap returns, and when a waiting page shows its waiting text.
void slowTap(benchmark::State& state, bool tap) {
    const Host host;
    if (host.port == 0) return state.SkipWithError("the web screen did not start");
    webtest::Connection waiting(host.port), tapping(host.port);
    std::uint64_t version = host.version();
    for (auto _ : state) {
        const auto t0 = tapWhileAPageWaits(host, waiting, tapping, version, 320);
        Clock::time_point shown{}, tapped{};
        bool done = false;
        // Until the tap is answered and the page has shown the waiting text and then the answer.
        watch(
            waiting, tapping,
            [&](const webtest::Reply& seen) {
                if (seen.status != 200) return;
                if (shown == Clock::time_point{} && seen.body.find("loading ") != std::string::npos) shown = Clock::now();
                done = seen.body.find("done ") != std::string::npos;
                version = versionIn(seen, version);
                if (!done) waiting.send(host.poll(version));
            },
            [&](const webtest::Reply& r) {
                if (r.status == 200) tapped = Clock::now();
            },
            [&] { return tapped != Clock::time_point{} && done; });
        if (shown == Clock::time_point{} || tapped == Clock::time_point{} || !done) {
            return state.SkipWithError("the page never showed the tap");
        }
        state.SetIterationTime(seconds((tap ? tapped : shown) - t0));
    }
}
void BM_WebSlowTap_Project(benchmark::State& state) { slowTap(state, true); }
void BM_WebSlowTap_Floor(benchmark::State& state) { slowTap(state, false); }
BENCHMARK(BM_WebSlowTap_Project)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebSlowTap_Floor)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
