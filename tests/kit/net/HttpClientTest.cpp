/*
 * Drives kit::net::HttpClient against the loopback service of support::AppHarness, which records
 * each request and answers as each test sets it up. The exchange helper starts one request, pumps
 * the main run loop until it is idle, and reports which handler ran. Tests then check what reached
 * the wire: sorted, percent-encoded pairs as a query, a form body or multipart parts. They also
 * check how failures are described without the query, how long clients and handlers live, how
 * requests share connections and the loop, and which redirects are followed.
 */
#include "kit/net/HttpClient.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "support/AppHarness.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

namespace {

using kit::net::FilePart;
using kit::net::HttpClient;
using kit::net::HttpError;
using kit::net::Params;
using kit::net::Response;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Pairs given out of order, with a space, Chinese text, reserved and unreserved characters.
const Params kPairs = {{"p", "app_login"},
                       {"do", "login"},
                       {"mobile", "138 0000"},
                       {"name", "中文"},
                       {"note", "a&b=c/d?e+f~g.h_i-j%"}};
// This is kPairs sorted by key (do, mobile, name, note, p) and encoded. The space becomes %20, '&'
// %26, '=' %3D, '/' %2F, '?' %3F, '+' %2B and '%' %25, while '~', '.', '_' and '-' stay as they
// are.
const std::string kWire =
    "do=login&mobile=138%200000&name=%E4%B8%AD%E6%96%87&note=a%26b%3Dc%2Fd%3Fe%2Bf~g.h_i-j%25&p=app_login";

// The media types a client can be limited to. "text/html" is among them, which the case that
// ignores parameters and case relies on.
const std::vector<std::string> kRestrictedTypes = {"text/plain", "multipart/form-data", "application/json",
                                                   "text/html",  "image/jpeg",          "image/png",
                                                   "application/octet-stream", "text/json"};

class HttpClientTest : public support::AppHarness {
protected:
    // Filled by whichever handler runs. onMainThread starts true and is cleared if any handler
    // runs on another thread.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        Response response;
        HttpError error;
        bool onMainThread = true;
    };
    using Start = std::function<void(HttpClient&, HttpClient::Success, HttpClient::Failure)>;

    // Runs one exchange to its end and reports which handler ran, with what.
    Outcome exchange(const Start& start, const std::vector<std::string>& acceptable = {}) {
        // Both handlers capture this shared pointer by value, so they write to one Outcome however
        // the client copies or keeps them.
        auto outcome = std::make_shared<Outcome>();
        const auto mainThread = std::this_thread::get_id();
        auto client = HttpClient::create();
        client->setAcceptableContentTypes(acceptable);
        start(
            *client,
            [=](const Response& r) {
                ++outcome->successes;
                outcome->response = r;
                outcome->onMainThread &= std::this_thread::get_id() == mainThread;
            },
            [=](const HttpError& e) {
                ++outcome->failures;
                outcome->error = e;
                outcome->onMainThread &= std::this_thread::get_id() == mainThread;
            });
        // The handlers are delivered through the main loop, so the Outcome is filled only once the
        // loop has been pumped.
        EXPECT_TRUE(pumpUntilIdle());
        EXPECT_TRUE(outcome->onMainThread);
        EXPECT_EQ(outcome->successes + outcome->failures, 1);
        return *outcome;
    }

    Outcome get(const std::string& url, const Params& params, const std::vector<std::string>& acceptable = {}) {
        // The lambda captures url and params by reference, which holds because exchange runs the
        // request to its end before it returns.
        return exchange([&](HttpClient& c, auto ok, auto fail) { c.GET(url, params, ok, fail); }, acceptable);
    }

    // Answers `path` with a redirect to `location`.
    void redirect(const std::string& path, const std::string& location, int status = 301) {
        // Matched on the path alone, so any query sent to that path gets the redirect.
        service.on({.path = path}).handle([status, location](const support::RecordedRequest&) {
            return support::Answer{status, "text/plain", "moved", {{"Location", location}}};
        });
    }

    std::string endpoint() const { return service.baseAddress() + "/app/index.php"; }

    // A slow service: "do=slow" is answered "late" only once released (at the latest when the test
    // ends), counting the requests that arrived.
    struct Held {
        // release is polled by the service's handler and set by the test, the destructor or a
        // watchdog. arrived counts the requests that reached the handler.
        std::atomic<bool> release{false};
        std::atomic<int> arrived{0};
    };
    std::shared_ptr<Held> holdSlowAnswers() {
        // The handler holds its own shared pointer to held_, so the flags stay alive for as long
        // as the service keeps the handler.
        service.on({.do_ = "slow"}).handle([held = held_](const support::RecordedRequest&) {
            ++held->arrived;
            while (!held->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return support::Answer{200, "text/plain", "late"};
        });
        return held_;
    }
    // Releasing here lets any answer the service still holds finish when the test ends.
    ~HttpClientTest() override { held_->release = true; }

private:
    std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

TEST_F(HttpClientTest, GetSendsSortedEncodedPairsAsTheQuery) {
    get(endpoint(), kPairs);

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->path, "/app/index.php");
    // rawQuery is the text exactly as sent, and query is what the service decoded from it, which
    // must equal the pairs given.
    EXPECT_EQ(request->rawQuery, kWire);
    EXPECT_EQ(request->query, kPairs);
    EXPECT_EQ(request->body, "");
}

TEST_F(HttpClientTest, PostSendsSortedEncodedPairsAsAFormBody) {
    exchange([&](HttpClient& c, auto ok, auto fail) { c.POST(endpoint(), kPairs, ok, fail); });

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->rawQuery, "");
    EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->body, kWire);
    EXPECT_EQ(request->form, kPairs);
    EXPECT_EQ(request->header("Expect"), "");
}

TEST_F(HttpClientTest, MultipartSendsOnePlainFieldPerPairInKeyOrderThenTheFiles) {
    const Params pairs = {{"refunddata[content]", "坏了 & 退"}, {"openid", "o1"}, {"do", "order"}};
    const FilePart photo{"file", "photo.png", "image/png", std::string("\x89PNG\0\r\n", 7)};
    exchange([&](HttpClient& c, auto ok, auto fail) { c.POSTMultipart(endpoint(), pairs, {photo}, ok, fail); });

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_THAT(request->contentType, StartsWith("multipart/form-data; boundary="));
    // Plain fields come in key order, whatever order the pairs were given in, and the file part
    // comes last.
    EXPECT_THAT(request->partNames, ElementsAre("do", "openid", "refunddata[content]", "file"));
    EXPECT_EQ(request->form, pairs);
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].field, photo.field);
    EXPECT_EQ(request->files[0].fileName, photo.fileName);
    EXPECT_EQ(request->files[0].mimeType, photo.mimeType);
    EXPECT_EQ(request->files[0].data, photo.data);
    EXPECT_EQ(request->header("Expect"), "");
}

TEST_F(HttpClientTest, ErrorStatusRunsOnlyTheFailureHandlerAndHidesTheQuery) {
    service.on({.do_ = "order"}).replyStatus(500);

    const auto outcome = get(endpoint(), {{"do", "order"}, {"pwd", "secret"}});

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.status, 500);
    // The description names the address without its query, so "secret" from the pwd pair never
    // shows in it.
    EXPECT_EQ(outcome.error.description, "HTTP 500 for " + endpoint());
}

TEST_F(HttpClientTest, TransportErrorFailsWithTheAddressWithoutItsQuery) {
    int port = 0;
    {
        support::LoopbackService closed;
        // The service is gone once this block ends, so a request to its port is expected to fail
        // at the transport level, reported with status 0.
        port = closed.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/app/index.php";

    const auto outcome = get(url, {{"pwd", "secret"}});

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.status, 0);
    EXPECT_THAT(outcome.error.description, testing::EndsWith(" for " + url));
    EXPECT_THAT(outcome.error.description, Not(HasSubstr("secret")));
}

TEST_F(HttpClientTest, RequestKeepsItsClientAliveUntilItsHandlerHasRun) {
    service.on({});  // every request: 200 "{}"
    std::weak_ptr<HttpClient> weak;
    bool ran = false;
    bool aliveInHandler = false;
    {
        auto client = HttpClient::create();
        weak = client;
        // The only named reference to the client ends with this block while its request is still
        // pending. The weak pointer shows whether the request itself keeps the client alive.
        client->GET(
            endpoint(), {},
            [&](const Response&) {
                ran = true;
                aliveInHandler = !weak.expired();
            },
            nullptr);
    }
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(pumpUntil([&] { return ran; }));
    EXPECT_TRUE(aliveInHandler);
    // Once the handler has run, nothing holds the client any more.
    EXPECT_TRUE(weak.expired());
}

TEST_F(HttpClientTest, AnAnswerIsReadAsJsonBeforeItsHandlerOnlyWhenAsked) {
    service.on({.do_ = "json"}).replyRaw(R"({"status":1,"result":[2]})", "application/json");
    // Two hundred nested arrays are enough to set tooDeep on the parsed answer.
    service.on({.do_ = "deep"}).replyRaw(std::string(200, '[') + std::string(200, ']'), "application/json");
    service.on({.do_ = "text"}).replyRaw("plain", "text/plain");
    // Large enough to be read away from the main loop.
    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) many.push_back(i);
    // The parsed result must equal the array sent, whichever thread parsed it.
    service.on({.do_ = "large"}).replyRaw(many.dump(), "application/json");
    const auto read = [&](const std::string& what, bool reads) {
        return exchange([&](HttpClient& client, auto ok, auto fail) {
                   client.setReadsJson(reads);
                   client.GET(endpoint(), {{"do", what}}, ok, fail);
               })
            .response.json;
    };

    const auto json = read("json", true);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->value, nlohmann::json({{"status", 1}, {"result", {2}}}));
    EXPECT_FALSE(json->tooDeep);
    EXPECT_TRUE(read("deep", true)->tooDeep);
    // A text/plain answer with JSON asked for still yields a JSON result, whose value is null.
    EXPECT_TRUE(read("text", true)->value.is_null());
    EXPECT_EQ(read("large", true)->value, many);
    EXPECT_FALSE(read("json", false)) << "not asked";
}

struct TypeCase {
    const char* name;
    std::string contentType;
    bool restricted;  // the client accepts only kRestrictedTypes
    bool succeeds;
    // PrintTo makes gtest show each case by its name.
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class AcceptableTypesTest : public HttpClientTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(AcceptableTypesTest, DecidesOnTheMediaTypeOfA2xxAnswer) {
    const TypeCase& c = GetParam();
    const std::string body = "<html><body>维护中</body></html>";
    // Every case answers 200 with the same HTML body. Only the content type and whether the client
    // is restricted change.
    service.on({.do_ = "member"}).replyRaw(body, c.contentType);

    const auto outcome = get(endpoint(), {{"do", "member"}, {"pwd", "secret"}},
                             c.restricted ? kRestrictedTypes : std::vector<std::string>{});

    if (c.succeeds) {
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.response.status, 200);
        EXPECT_EQ(outcome.response.contentType, c.contentType);
        EXPECT_EQ(outcome.response.body, body);
    } else {
        // A refused type still reports the 200 status, and the description names the type and ends
        // with the address without its query.
        ASSERT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.status, 200);
        EXPECT_THAT(outcome.error.description, HasSubstr(c.contentType));
        EXPECT_THAT(outcome.error.description, testing::EndsWith(" for " + endpoint()));
    }
}

// The last case shows that parameters after ';' and the case of the type are ignored, so
// "Text/HTML; charset=utf-8" matches "text/html". Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Types, AcceptableTypesTest,
    ::testing::Values(TypeCase{"XmlRefusedWhenRestricted", "application/xml", true, false},
                      TypeCase{"XmlAcceptedWhenNotRestricted", "application/xml", false, true},
                      TypeCase{"HtmlAcceptedWhenNotRestricted", "text/html", false, true},
                      TypeCase{"ParametersAndCaseIgnored", "Text/HTML; charset=utf-8", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- exchanges at once ---

// The threads of this process, as the kernel counts them.
int processThreads() {
    // Reads the "Threads:" line of /proc/self/status. substr(8) drops the label, stoi skips the
    // whitespace before the number, and -1 comes back when no such line is found.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    return -1;
}

TEST_F(HttpClientTest, TwoHundredRequestsAtOnceAreAllAnsweredWithNoThreadOfTheirOwn) {
    get(endpoint(), {});  // the client is running from here on
    // Counted after the first exchange, so any thread the client starts once for all requests is
    // already included.
    const int threadsBefore = processThreads();
    std::atomic<int> inFlight{0}, mostInFlight{0}, mostThreads{0};
    // Runs on the service's threads. It records how many requests are served at once and the most
    // threads the process had meanwhile. Each answer echoes the field n so every request can be
    // told apart.
    service.on({.do_ = "pool"}).handle([&](const support::RecordedRequest& request) {
        const int now = ++inFlight;
        mostInFlight = std::max(mostInFlight.load(), now);
        mostThreads = std::max(mostThreads.load(), processThreads());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inFlight;
        return support::Answer{200, "text/plain", request.field("n")};
    });

    constexpr int kRequests = 200;
    std::set<std::string> answered;
    int failures = 0;
    for (int i = 0; i < kRequests; ++i) {
        // Each client is a temporary that is let go at once, and its pending request keeps it
        // alive, as the lifetime test above shows.
        HttpClient::create()->GET(
            endpoint(), {{"do", "pool"}, {"n", std::to_string(i)}},
            [&](const Response& r) { answered.insert(r.body); }, [&](const HttpError&) { ++failures; });
    }
    ASSERT_TRUE(pumpUntilIdle(std::chrono::seconds(30)));

    // 200 distinct bodies mean every request was answered once with its own n.
    EXPECT_EQ(answered.size(), std::size_t(kRequests));
    EXPECT_EQ(failures, 0);
    // The service never saw more requests at once than the client's connection limit, and that
    // limit is at most 8.
    EXPECT_LE(mostInFlight.load(), int(HttpClient::mostConnections()));
    EXPECT_LE(mostThreads.load(), threadsBefore);  // no thread started for any request
    EXPECT_LE(HttpClient::mostConnections(), 8u);
}

TEST_F(HttpClientTest, ConnectionsAreKeptBetweenRequests) {
    for (int i = 0; i < 20; ++i) get(endpoint(), {{"n", std::to_string(i)}});

    std::set<int> connections;
    // remotePort identifies the client's socket, so the number of distinct ports is the number of
    // connections used.
    for (const auto& request : service.requests()) connections.insert(request.remotePort);
    ASSERT_EQ(service.requests().size(), 20u);
    // This only bounds the connections by the pool size. The test below requires exactly one for
    // the same sequence.
    EXPECT_LE(connections.size(), HttpClient::mostConnections());
}

TEST_F(HttpClientTest, RequestsOneAfterAnotherGoOverOneConnection) {
    // Each sent once the previous answer is in, as a screen sends its next request: it goes over
    // the connection the last answer came by.
    for (int i = 0; i < 20; ++i) get(endpoint(), {{"n", std::to_string(i)}});

    std::set<int> connections;
    for (const auto& request : service.requests()) connections.insert(request.remotePort);
    ASSERT_EQ(service.requests().size(), 20u);
    EXPECT_EQ(connections.size(), 1u);
}

// --- the main loop while exchanges run ---

TEST_F(HttpClientTest, TheLoopWaitingOnAnExchangeWakesForWorkFromAnotherThread) {
    const auto held = holdSlowAnswers();
    bool answered = false;
    HttpClient::create()->GET(endpoint(), {{"do", "slow"}}, [&](const Response&) { answered = true; }, nullptr);
    // The slow request is now parked in the service, so the client's socket has nothing to read.
    ASSERT_TRUE(pumpUntil([&] { return held->arrived == 1; }));

    // run() has no polling of its own: only the wake-up ends its wait on the exchange's socket.
    std::thread quitter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // quit() comes from another thread 20 ms later, and run() must notice it through the
        // wake-up while it is blocked on the socket.
        kit::RunLoop::main().quit();
    });
    std::atomic<bool> watchdogReleased{false};
    std::thread watchdog([&] {
        // Waits up to 500 × 10 ms = 5 s and then releases the answer so run() cannot block
        // forever. exchange(true) tells whether the watchdog was the one that released it.
        for (int i = 0; i < 500 && !held->release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!held->release.exchange(true)) watchdogReleased = true;
    });
    kit::RunLoop::main().run();
    // Read before the release below. True means run() returned while the answer was still held, so
    // only the quit could have ended its wait.
    const bool stillWaiting = !held->release;
    held->release = true;
    quitter.join();
    watchdog.join();

    EXPECT_TRUE(stillWaiting) << "run() returned only once the answer came";
    EXPECT_FALSE(watchdogReleased);
    // The handler did not run inside the interrupted run(), and pumping afterwards delivers it.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_TRUE(answered);
}

TEST_F(HttpClientTest, ExchangesGoOnWhileTheLoopIsNeverIdle) {
    service.on({}).replyRaw("ok", "text/plain");
    auto& loop = kit::RunLoop::main();
    bool answered = false;
    // A task that posts itself again and again until the answer is in: the loop always has work
    // ready, and never waits.
    std::function<void()> busy = [&] {
        if (answered)
            loop.quit();
        else
            loop.post(busy);
    };
    loop.post(busy);
    HttpClient::create()->GET(endpoint(), {}, [&](const Response&) { answered = true; }, nullptr);
    std::atomic<bool> over{false};
    // Quits after 5 s in any case, so a stuck exchange fails the test instead of hanging it.
    std::thread watchdog([&] {
        for (int i = 0; i < 500 && !over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        loop.quit();
    });
    loop.run();
    over = true;
    watchdog.join();
    EXPECT_TRUE(answered);
}

TEST_F(HttpClientTest, CancelAllDropsTheExchangesUnderWayUnrun) {
    const auto held = holdSlowAnswers();
    int reached = 0;
    std::vector<std::weak_ptr<int>> captured;
    for (int i = 0; i < 2; ++i) {
        // Each pair of handlers holds a token, and the weak pointers show when the handlers
        // themselves are destroyed.
        auto token = std::make_shared<int>(i);
        captured.push_back(token);
        HttpClient::create()->GET(
            endpoint(), {{"do", "slow"}}, [&, token](const Response&) { ++reached; },
            [&, token](const HttpError&) { ++reached; });
    }
    ASSERT_TRUE(pumpUntil([&] { return held->arrived == 2; }));

    HttpClient::cancelAll();
    // No outside work may remain on the main loop after cancelAll().
    EXPECT_EQ(kit::RunLoop::main().externalWork(), 0);
    for (const auto& token : captured) EXPECT_TRUE(token.expired()) << "the handlers are destroyed at once";
    held->release = true;
    // Pumps for 50 ms with a condition that never holds, giving a late answer time to be delivered
    // if it still could be.
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(reached, 0);

    // The client goes on as before.
    service.on({.do_ = "after"}).replyRaw("ok", "text/plain");
    EXPECT_EQ(get(endpoint(), {{"do", "after"}}).response.body, "ok");
}

// --- the size of an answer ---

TEST_F(HttpClientTest, AnAnswerBodyOverTheMaximumFails) {
    struct Case {
        std::size_t maximum;  // 0: the default
        std::size_t bodySize;
        bool succeeds;
    };
    // Each case sets a maximum, or keeps the default, and a body size. A body of exactly the
    // maximum passes and one byte more fails. An empty body passes under a maximum of 1.
    const Case cases[] = {
        {1000, 1000, true},
        {1000, 1001, false},
        {1, 0, true},
        {0, HttpClient::kDefaultMaximumBodySize, true},
        {0, HttpClient::kDefaultMaximumBodySize + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " / " + std::to_string(c.bodySize));
        // The handler for do=big is set again for each case with a body of that case's size.
        service.on({.do_ = "big"}).replyRaw(std::string(c.bodySize, 'x'), "text/plain");
        const auto outcome = exchange([&](HttpClient& client, auto ok, auto fail) {
            if (c.maximum) client.setMaximumBodySize(c.maximum);
            client.GET(endpoint(), {{"do", "big"}, {"pwd", "secret"}}, ok, fail);
        });
        if (c.succeeds) {
            ASSERT_EQ(outcome.successes, 1);
            EXPECT_EQ(outcome.response.body.size(), c.bodySize);
        } else {
            ASSERT_EQ(outcome.failures, 1);
            // A body refused for its size still reports the 200 it came with. The description
            // gives the limit and the address without "secret".
            EXPECT_EQ(outcome.error.status, 200);
            const std::size_t limit = c.maximum ? c.maximum : HttpClient::kDefaultMaximumBodySize;
            EXPECT_EQ(outcome.error.description,
                      "answer larger than " + std::to_string(limit) + " bytes for " + endpoint());
        }
    }
    // The connection of a refused answer is not reused half read: the next exchange is whole.
    service.on({.do_ = "small"}).replyRaw("ok", "text/plain");
    EXPECT_EQ(get(endpoint(), {{"do", "small"}}).response.body, "ok");
}

// --- a screen that went away ---

// A screen that shows what its request answered. Its handlers use the screen itself, not a weak
// reference: the client's owner is what keeps them from running once it is gone.
class AnswerScreen : public kit::ui::ViewController {
public:
    explicit AnswerScreen(int& reached) : reached_(reached) {}
    void load(const std::string& url) {
        auto client = HttpClient::create();
        // The client is tied to the screen through a weak pointer. The handlers below capture a
        // raw this, so they must not run once that owner has expired.
        client->setOwner(weak_from_this());
        client->GET(
            url, {{"do", "slow"}},
            [this](const Response& r) {
                ++reached_;
                shown = r.body;
            },
            [this](const HttpError&) {
                ++reached_;
                shown = "failed";
            });
    }
    std::string shown;

private:
    // A reference to a counter the test owns, so a handler that ran can be seen even after the
    // screen is gone.
    int& reached_;
};

TEST_F(HttpClientTest, AScreenClosedWhileItsRequestRunsIsNotReached) {
    const auto held = holdSlowAnswers();
    int reachedClosed = 0, reachedOpen = 0;
    auto root = std::make_shared<AnswerScreen>(reachedOpen);
    auto navigation = std::make_shared<kit::ui::NavigationController>(root);
    std::weak_ptr<AnswerScreen> closed;
    {
        auto screen = std::make_shared<AnswerScreen>(reachedClosed);
        closed = screen;
        navigation->pushViewController(screen, false);
        screen->load(endpoint());
    }
    // From here the navigation controller is the only owner of the pushed screen. The root then
    // sends its own slow request.
    root->load(endpoint());
    ASSERT_TRUE(pumpUntil([&] { return held->arrived == 2; }));

    // Popping drops the pushed screen. The client must not hold it, so the weak pointer is
    // expected to expire within 2 s.
    navigation->popViewController(false);
    pumpUntil([&] { return closed.expired(); }, std::chrono::seconds(2));
    EXPECT_TRUE(closed.expired()) << "the pending request keeps the closed screen alive";
    held->release = true;
    ASSERT_TRUE(pumpUntilIdle());

    EXPECT_EQ(reachedClosed, 0);
    // Only the root's handler ran, with the late answer. The closed screen's request ended without
    // either of its handlers.
    EXPECT_EQ(reachedOpen, 1);
    EXPECT_EQ(root->shown, "late");
}

// --- redirects ---

TEST(RedirectPolicy, SameHostOrUpToHttpsOnly) {
    struct Case {
        const char* from;
        const char* to;
        bool follows;
    };
    const Case cases[] = {
        {"http://h.example/a?x=1", "http://h.example/b", true},
        {"http://H.Example:80/a", "http://h.example/b", true},     // case of the host, the usual port
        {"https://h.example/a", "https://h.example:443/b", true},
        {"http://h.example/a", "https://h.example/b", true},       // up to TLS on the same host
        {"http://h.example:8080/a", "https://h.example:8443/b", true},
        {"https://h.example/a", "http://h.example/b", false},      // down from TLS
        {"http://h.example/a", "http://other.example/a", false},
        {"http://h.example/a", "http://h.example.evil/a", false},
        {"http://h.example/a", "http://h.example@evil.example/a", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/a", false},
        {"http://h.example:8080/a", "http://h.example:8081/a", false},  // another service
        {"http://h.example/a", "ftp://h.example/a", false},
        {"http://h.example/a", "/relative", false},
        {"mivo://h/a", "mivo://h/b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(kit::net::mayFollowRedirect(c.from, c.to), c.follows);
    }
}

TEST_F(HttpClientTest, RedirectsOnTheSameHostAreFollowed) {
    const std::string base = service.baseAddress();
    service.on({.path = "/new"}).replyRaw("moved here", "text/plain");
    struct Case {
        const char* name;
        int status;
        std::string location;
    };
    const Case cases[] = {
        {"301 relative", 301, "/new"},
        {"302 absolute", 302, base + "/new"},
        {"307", 307, "/new"},
        {"308", 308, base + "/new?y=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded requests are cleared for each case, so requests[1] is this case's
        // follow-up.
        service.clear();
        redirect("/old", c.location, c.status);
        const auto outcome = get(base + "/old", {{"do", "x"}});
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.response.status, 200);
        EXPECT_EQ(outcome.response.body, "moved here");
        const auto requests = service.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].path, "/new");
        // The redirected request takes the location's query, "y=2" or none, and the original
        // "do=x" is not carried over.
        EXPECT_EQ(requests[1].rawQuery, c.location.ends_with("y=2") ? "y=2" : "");
    }
}

TEST_F(HttpClientTest, ARedirectedPostIsSentAgainExceptAfterSeeOther) {
    const std::string base = service.baseAddress();
    service.on({.path = "/new"}).replyRaw("done", "text/plain");
    for (const int status : {301, 307, 303}) {
        SCOPED_TRACE(status);
        service.clear();
        redirect("/old", "/new", status);
        const auto outcome =
            exchange([&](HttpClient& c, auto ok, auto fail) { c.POST(base + "/old", {{"mobile", "138"}}, ok, fail); });
        ASSERT_EQ(outcome.successes, 1);
        const auto requests = service.requests();
        ASSERT_EQ(requests.size(), 2u);
        // 303 turns the POST into a GET without a body, while 301 and 307 send the same method and
        // form again.
        if (status == 303) {
            EXPECT_EQ(requests[1].method, "GET");
            EXPECT_EQ(requests[1].body, "");
        } else {
            EXPECT_EQ(requests[1].method, "POST");
            EXPECT_EQ(requests[1].form, (Params{{"mobile", "138"}}));
        }
    }
}

TEST_F(HttpClientTest, FiveRedirectsAreFollowedASixthFails) {
    const std::string base = service.baseAddress();
    // /r1 redirects to /r2 and so on up to /r6 → /r7, each location carrying a query that must not
    // show in any failure.
    for (int i = 1; i <= 6; ++i) redirect("/r" + std::to_string(i), "/r" + std::to_string(i + 1) + "?token=secret");
    service.on({.path = "/r7"}).replyRaw("end", "text/plain");

    // From /r2 the chain /r2 → /r3 → /r4 → /r5 → /r6 → /r7 takes five redirects, the most allowed.
    const auto fiveHops = get(base + "/r2", {{"pwd", "secret"}});
    EXPECT_EQ(fiveHops.successes, 1);
    EXPECT_EQ(service.requests().back().path, "/r7");

    service.clear();
    // From /r1 the sixth redirect is the one /r6 answers. The failure carries its 301 and names
    // /r6 without any query.
    const auto sixHops = get(base + "/r1", {{"pwd", "secret"}});
    ASSERT_EQ(sixHops.failures, 1);
    EXPECT_EQ(sixHops.error.status, 301);
    EXPECT_EQ(sixHops.error.description, "more than 5 redirects for " + base + "/r6");
    EXPECT_EQ(service.requests().size(), 6u);  // /r7 never asked for
}

TEST_F(HttpClientTest, RedirectsElsewhereFailWithoutBeingFollowed) {
    const std::string base = service.baseAddress();
    support::LoopbackService other;
    other.on({});
    // The same port as the service, but named localhost, which the policy treats as another host.
    const std::string localhost = "http://localhost:" + std::to_string(service.port());
    struct Case {
        const char* name;
        std::string location;
        std::string refused;  // the address the failure names, without its query
    };
    const Case cases[] = {
        {"another host", localhost + "/new?token=secret", localhost + "/new"},
        {"another port", other.baseAddress() + "/new?token=secret", other.baseAddress() + "/new"},
        {"another scheme", "ftp://127.0.0.1/new", "ftp://127.0.0.1/new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clear();
        redirect("/old", c.location, 302);
        const auto outcome = get(base + "/old", {{"pwd", "secret"}});
        ASSERT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.status, 302);
        EXPECT_EQ(outcome.error.description, "redirect to " + c.refused + " refused for " + base + "/old");
        // Only the first request was made: the refused location was reached neither on this
        // service nor on the other.
        EXPECT_EQ(service.requests().size(), 1u);
        EXPECT_TRUE(other.requests().empty());
    }
}

TEST_F(HttpClientTest, ARedirectWithoutALocationOrToAFailureFailsWithoutTheQuery) {
    const std::string base = service.baseAddress();
    service.on({.path = "/nowhere"}).replyStatus(301);
    redirect("/old", "/broken?token=secret");
    service.on({.path = "/broken"}).replyStatus(500);

    // A 301 with no Location header fails as a plain HTTP error naming the address that gave it.
    const auto noLocation = get(base + "/nowhere", {{"pwd", "secret"}});
    ASSERT_EQ(noLocation.failures, 1);
    EXPECT_EQ(noLocation.error.description, "HTTP 301 for " + base + "/nowhere");

    // The redirect to /broken is followed, and the 500 there is the failure reported, named by the
    // redirected address without its token.
    const auto broken = get(base + "/old", {{"pwd", "secret"}});
    ASSERT_EQ(broken.failures, 1);
    EXPECT_EQ(broken.error.description, "HTTP 500 for " + base + "/broken");
}

}  // namespace
