// The web screen's server, spoken to over HTTP while the test's main loop runs: the live page
// (a waiting page hears of timers, answers and alerts, and only of changes), actions and commands,
// a server that answers while the main loop works, and what keeps the screen to its owner, the
// loopback address and the page's own requests.
#include "kit/web/WebClient.h"
#include "support/ScreenHarness.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/web/WebScreen.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

using namespace kit::ui;
using testing::HasSubstr;
using testing::Not;

// A clock label moved on by a one-second timer, a name label filled from the service, a button
// that loads it and a password field.
class Live : public ViewController {
public:
    explicit Live(std::string address) : address_(std::move(address)) {}
    ~Live() override { kit::RunLoop::main().invalidate(timer_); }

    std::shared_ptr<Label> clockLabel = std::make_shared<Label>(Rect{20, 100, 300, 30}, "第0秒");
    std::shared_ptr<Label> nameLabel = std::make_shared<Label>(Rect{20, 140, 300, 30}, "…");
    std::shared_ptr<Button> loadBtn = std::make_shared<Button>(Rect{20, 200, 100, 40});
    std::shared_ptr<TextField> pwdTF = std::make_shared<TextField>(Rect{20, 260, 200, 30});

    void viewDidLoad() override {
        loadBtn->outletName = "loadBtn";
        loadBtn->setTitle("加载");
        loadBtn->addTarget([this](Control&) { load(); });
        pwdTF->outletName = "pwdTF";
        pwdTF->secureTextEntry = true;
        for (auto v : std::initializer_list<std::shared_ptr<View>>{clockLabel, nameLabel, loadBtn, pwdTF}) view()->addSubview(v);
        timer_ = kit::RunLoop::main().addTimer(1, true, [weak = weakFrom(this)](kit::Timer&) {
            if (auto self = weak.lock()) self->clockLabel->text = "第" + std::to_string(++self->seconds_) + "秒";
        });
    }
    void load() {
        nameLabel->text = "加载中";
        kit::net::HttpClient::create()->GET(
            address_ + "/goods", {},
            [weak = weakFrom(this)](const kit::net::Response& r) {
                if (auto self = weak.lock()) self->nameLabel->text = nlohmann::json::parse(r.body).value("name", "");
            },
            [weak = weakFrom(this)](const kit::net::HttpError&) {
                if (auto self = weak.lock()) self->nameLabel->text = "失败";
            });
    }

private:
    std::string address_;
    std::shared_ptr<kit::Timer> timer_;
    int seconds_ = 0;
};

using webtest::Headers;
using webtest::Reply;

// Raises this process's limit of open files, for the tests that open hundreds of connections.
void allowManyFiles() {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &files);
}

// The bytes the process's heap holds now (none under AddressSanitizer, whose heap this does not
// see).
std::optional<std::size_t> heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return std::nullopt;
#else
    const auto info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Whether the heap comes back within `slack` of `before` (waiting up to five seconds for the
// server's thread to let go of what it held); true where the heap cannot be measured.
bool heapReturnsTo(std::optional<std::size_t> before, std::size_t slack) {
    for (int i = 0; i < 100; ++i) {
        const auto now = heapInUse();
        if (!before || !now || *now < *before + slack) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}


class WebScreenTest : public support::ScreenHarness {
protected:
    WebScreenTest() {
        service.on({.path = "/goods"}).reply({{"name", "<script>alert(1)</script>"}});
        live = std::make_shared<Live>(service.baseAddress());
        showRoot(live);
        std::string error;
        EXPECT_TRUE(web.start(0, error)) << error;
        web.setLongPollTimeout(std::chrono::seconds(3));
    }
    ~WebScreenTest() override { web.stop(); }

    std::string host() const { return "127.0.0.1:" + std::to_string(web.port()); }

    // A request on another thread, with this run's token as the page sends it unless `headers`
    // has an Authorization (an empty one is left out); `wait` runs the main loop until it is
    // answered.
    std::future<Reply> send(std::string method, std::string path, std::string body = {}, Headers headers = {},
                            std::string type = "application/json") {
        if (std::none_of(headers.begin(), headers.end(), [](const auto& h) { return h.first == "Authorization"; })) {
            headers.emplace_back("Authorization", web.authorization());
        }
        std::erase_if(headers, [](const auto& h) { return h.first == "Authorization" && h.second.empty(); });
        if (method == "GET") type.clear();
        return std::async(std::launch::async, [=, port = web.port()] {
            return webtest::exchange(port, method, path, headers, body, type);
        });
    }
    Reply wait(std::future<Reply>& pending) {
        EXPECT_TRUE(pumpUntil([&] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return pending.get();
    }
    Reply request(std::string method, std::string path, std::string body = {}, Headers headers = {},
                  std::string type = "application/json") {
        auto pending = send(std::move(method), std::move(path), std::move(body), std::move(headers), std::move(type));
        return wait(pending);
    }
    Reply post(const std::string& path, const nlohmann::json& body) { return request("POST", path, body.dump()); }

    // The texts the screen of a reply shows.
    static std::vector<std::string> texts(const nlohmann::json& reply) {
        std::vector<std::string> out;
        for (const auto& shape : reply["screen"]["shapes"]) {
            if (shape.contains("t")) out.push_back(shape["t"]);
        }
        return out;
    }

    std::shared_ptr<Live> live;
    kit::web::WebScreen web{driver};
};

TEST_F(WebScreenTest, AWaitingPageHearsOfTimersAnswersAndAlertsWithoutAskingAgain) {
    auto first = request("GET", "/screen?since=0").json();
    ASSERT_TRUE(first.is_object());
    const std::uint64_t v1 = first["version"];
    EXPECT_THAT(texts(first), testing::Contains("第0秒"));
    EXPECT_THAT(first["screen"]["text"].get<std::string>(), HasSubstr("label \"第0秒\""));

    // Nothing happens: the page keeps waiting, and nothing is drawn meanwhile.
    auto waiting = send("GET", "/screen?since=" + std::to_string(v1));
    const auto drawings = web.drawings();
    pumpUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_NE(waiting.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(web.drawings(), drawings) << "an idle screen is not drawn";
    // Work that changes nothing is drawn once and wakes no page.
    kit::RunLoop::main().post([] {});
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(web.drawings(), drawings + 1);
    EXPECT_EQ(web.version(), v1);
    EXPECT_NE(waiting.wait_for(std::chrono::seconds(0)), std::future_status::ready);

    // A timer tick.
    advance(1);
    const auto ticked = wait(waiting).json();
    EXPECT_GT(ticked["version"].get<std::uint64_t>(), v1);
    EXPECT_THAT(texts(ticked), testing::Contains("第1秒"));

    // An answer arriving from the service: its text goes to the page as a string.
    // (What the application does happens in the main loop's tasks, as here.)
    auto answered = send("GET", "/screen?since=" + std::to_string(ticked["version"].get<std::uint64_t>()));
    kit::RunLoop::main().post([this] { live->load(); });
    auto reply = wait(answered).json();
    for (int i = 0; i < 5 && !testing::Value(texts(reply), testing::Contains("<script>alert(1)</script>")); ++i) {
        auto again = send("GET", "/screen?since=" + std::to_string(reply["version"].get<std::uint64_t>()));
        reply = wait(again).json();
    }
    EXPECT_THAT(texts(reply), testing::Contains("<script>alert(1)</script>"));

    // An alert.
    auto alerted = send("GET", "/screen?since=" + std::to_string(reply["version"].get<std::uint64_t>()));
    auto alert = AlertController::alertControllerWithTitle("提示", "网络错误", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default));
    kit::RunLoop::main().post([this, alert] { live->presentViewController(alert, true); });
    const auto shown = wait(alerted).json();
    EXPECT_THAT(texts(shown), testing::IsSupersetOf({"提示", "网络错误", "确定"}));
}

TEST_F(WebScreenTest, ClicksTypingAndCommandsAnswerWithTheScreenThatFollows) {
    const auto clicked = post("/click", {{"x", 70}, {"y", 220}}).json();
    EXPECT_EQ(clicked["answer"], "tap loadBtn");
    // The click does not wait for its request: the answer reaches the page as a change.
    auto reply = clicked;
    for (int i = 0; i < 5 && !testing::Value(texts(reply), testing::Contains("<script>alert(1)</script>")); ++i) {
        auto again = send("GET", "/screen?since=" + std::to_string(reply["version"].get<std::uint64_t>()));
        reply = wait(again).json();
    }
    EXPECT_THAT(texts(reply), testing::Contains("<script>alert(1)</script>"));

    const auto field = post("/click", {{"x", 100}, {"y", 275}}).json();
    EXPECT_EQ(field["answer"], "tap pwdTF");
    EXPECT_EQ(field["screen"]["editing"]["secure"], true);
    const auto key = field["screen"]["editing"]["key"];
    const auto typed = post("/type", {{"text", "s3cret"}}).json();
    EXPECT_EQ(typed["answer"], "");
    EXPECT_EQ(typed["screen"]["editing"]["length"], 6);
    EXPECT_EQ(typed["screen"]["editing"]["key"], key) << "the same field, still being edited";
    EXPECT_EQ(live->pwdTF->text, "s3cret");
    EXPECT_THAT(typed.dump(), Not(HasSubstr("s3cret")));
    EXPECT_EQ(post("/return", nlohmann::json::object()).json()["answer"], "");

    const auto command = post("/command", {{"line", "type pwdTF hunter2"}}).json();
    EXPECT_EQ(command["answer"], "");
    EXPECT_EQ(command["echo"], "type pwdTF •••••••");
    EXPECT_THAT(command.dump(), Not(HasSubstr("hunter2")));
    EXPECT_EQ(post("/command", {{"line", "tap nothing"}}).json()["answer"], "error: nothing called 'nothing' on the screen");

    bool quit = false;
    web.setOnQuit([&] { quit = true; });
    post("/command", {{"line", "quit"}});
    EXPECT_TRUE(quit);
}

// A view whose layout fails (as a data source that throws): the page shows the fault as text and
// the server goes on answering.
TEST_F(WebScreenTest, AFaultWhileLayingOutIsShownNotThrown) {
    class Faulty : public View {
    public:
        using View::View;
        bool fail = false;
        void layoutSubviews() override {
            if (fail) throw std::runtime_error("the data source failed");
        }
    };
    auto faulty = std::make_shared<Faulty>(Rect{0, 0, 10, 10});
    live->view()->addSubview(faulty);
    const auto before = request("GET", "/screen?since=0").json();
    kit::RunLoop::main().post([faulty] {
        faulty->fail = true;
        faulty->setNeedsLayout();
    });
    const auto failed = request("GET", "/screen?since=" + std::to_string(before["version"].get<std::uint64_t>())).json();
    EXPECT_EQ(failed["screen"]["text"], "error: the data source failed\n");
    EXPECT_TRUE(failed["screen"]["shapes"].empty());
    faulty->fail = false;
    EXPECT_EQ(post("/click", {{"x", 70}, {"y", 220}}).json()["answer"], "tap loadBtn");
}

TEST_F(WebScreenTest, MalformedActionsAreRefused) {
    EXPECT_EQ(request("POST", "/click", "{\"x\": 1").status, 400);
    EXPECT_EQ(request("POST", "/click", "[1, 2]").status, 400);
    EXPECT_EQ(post("/click", {{"x", 1}}).status, 400);
    EXPECT_EQ(post("/click", {{"x", "1"}, {"y", 2}}).status, 400);
    EXPECT_EQ(post("/type", {{"text", std::string(20000, 'a')}}).status, 400);
    EXPECT_EQ(post("/command", {{"line", 7}}).status, 400);
    EXPECT_EQ(request("GET", "/screen?since=x").status, 400);
    EXPECT_EQ(request("GET", "/image/..%2Fsettings.sample").status, 404);
    EXPECT_EQ(request("GET", "/nothing").status, 404);
    // A body past 64 KB, with a length or in chunks.
    EXPECT_EQ(request("POST", "/command", std::string(70000, ' ')).status, 413);
    webtest::Connection chunked(web.port());
    chunked.send(webtest::request("POST", "/command", web.port(),
                                  {{"Authorization", web.authorization()}, {"Transfer-Encoding", "chunked"}}, {},
                                  "application/json") +
                 "8000\r\n" + std::string(0x8000, ' ') + "\r\n8001\r\n" + std::string(0x8001, ' ') + "\r\n");
    EXPECT_TRUE(chunked.closedByServer(std::chrono::seconds(5))) << "a body in chunks past 64 KB ends the connection";
}

TEST_F(WebScreenTest, ThePageRunsOnlyItsOwnScriptAndPutsTextsInAsText) {
    const auto page = request("GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.body, HasSubstr("<script src=\"/page.js\" defer></script>"));
    const auto policy = page.header("Content-Security-Policy");
    EXPECT_THAT(policy, HasSubstr("script-src 'self'"));
    EXPECT_THAT(policy, Not(HasSubstr("unsafe")));
    EXPECT_EQ(page.header("X-Content-Type-Options"), "nosniff");
    const auto script = request("GET", "/page.js");
    EXPECT_EQ(script.body, kit::web::kPageScript);
    EXPECT_THAT(script.header("Content-Type"), HasSubstr("javascript"));
    // No text reaches the page as markup.
    for (const char* sink : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write", "eval(", "Function("}) {
        EXPECT_THAT(std::string(kit::web::kPageScript), Not(HasSubstr(sink))) << sink;
    }
}

TEST_F(WebScreenTest, OnlyRequestsAddressedToTheLoopbackAndActionsFromThePageAreAnswered) {
    const std::string port = std::to_string(web.port());
    EXPECT_EQ(request("GET", "/", {}, {{"Host", "localhost:" + port}}).status, 200);
    // A site whose name resolves to 127.0.0.1 gets nothing.
    EXPECT_EQ(request("GET", "/", {}, {{"Host", "evil.example:" + port}}).status, 403);
    EXPECT_EQ(request("GET", "/screen?since=0", {}, {{"Host", "evil.example"}}).status, 403);
    EXPECT_EQ(request("POST", "/command", R"({"line":"show"})", {{"Host", "evil.example:" + port}}).status, 403);
    // Another site's page asking the browser to act.
    EXPECT_EQ(request("POST", "/command", R"({"line":"show"})", {{"Origin", "http://evil.example"}}).status, 403);
    EXPECT_EQ(request("POST", "/command", R"({"line":"show"})", {{"Sec-Fetch-Site", "cross-site"}}).status, 403);
    EXPECT_EQ(request("POST", "/command", R"({"line":"show"})", {}, "text/plain").status, 415);
    EXPECT_EQ(request("POST", "/command", R"({"line":"show"})", {{"Origin", "http://127.0.0.1:" + port}}).status, 200);
}

// The owner's token: the address mivo prints carries it, the page sends it with every request
// (Authorization: Bearer), a script may give it as ?token=, no cookie ever carries it, and a
// request without it sees and does nothing: refused before its body is read, its connection closed.
TEST_F(WebScreenTest, OnlyTheTokenOpensTheScreen) {
    const std::string port = std::to_string(web.port());
    const std::string token = web.token();
    EXPECT_THAT(token, testing::MatchesRegex("[0-9a-f]{64}"));
    EXPECT_EQ(web.address(), "http://127.0.0.1:" + port + "/?token=" + token);
    EXPECT_EQ(web.authorization(), "Bearer " + token);
    EXPECT_NE(kit::web::WebScreen(driver).token(), token) << "each run makes its own";

    std::string wrong = token;
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    std::string upper = token;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string click = R"({"x": 70, "y": 220})";
    struct Case {
        const char* what;
        std::string method, target, authorization, cookie = {};
    };
    const std::vector<Case> refused = {
        {"the screen, bare", "GET", "/screen?since=0", ""},
        {"a picture, bare", "GET", "/image/4.jpg", ""},
        {"a click, bare", "POST", "/click", ""},
        {"a command, bare", "POST", "/command", ""},
        {"a wrong token", "GET", "/screen?since=0", "Bearer " + wrong},
        {"a token a character short", "POST", "/click", "Bearer " + token.substr(0, 63)},
        {"the token in capitals", "POST", "/click", "Bearer " + upper},
        {"the token without its scheme", "POST", "/click", token},
        {"an empty token", "GET", "/screen?since=0&token=", ""},
        {"a wrong token in the address", "GET", "/screen?since=0&token=" + wrong, ""},
        {"the page with a wrong token", "GET", "/?token=" + wrong, ""},
        {"a cookie holding the token", "GET", "/screen?since=0", "", "mivo-" + port + "=" + token + "; token=" + token},
    };
    for (const auto& c : refused) {
        const auto reply = request(c.method, c.target, c.method == "POST" ? click : "",
                                   {{"Authorization", c.authorization}, {"Cookie", c.cookie}});
        EXPECT_EQ(reply.status, 403) << c.what;
        EXPECT_THAT(reply.body, Not(HasSubstr("第0秒"))) << c.what;
        EXPECT_EQ(reply.header("Connection"), "close") << c.what;
    }
    EXPECT_TRUE(service.requestsTo(support::Route{.path = "/goods"}).empty()) << "a refused click does nothing";

    // A refused request is answered from its head: its 64 KB body is not waited for, and the
    // connection ends.
    webtest::Connection unread(web.port());
    unread.send("POST /command HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                "\r\nContent-Type: application/json\r\nContent-Length: 65536\r\n\r\n{\"line\":");
    EXPECT_EQ(unread.read(std::chrono::seconds(2)).status, 403);
    EXPECT_TRUE(unread.closedByServer(std::chrono::seconds(2)));

    // The page's own files come without the token (a reloaded tab needs them), and never set a
    // cookie.
    for (const char* file : {"/", "/page.js", "/page.css", "/?token="}) {
        const auto reply = request("GET", file, {}, {{"Authorization", ""}});
        EXPECT_EQ(reply.status, std::string(file) == "/?token=" ? 403 : 200) << file;
        EXPECT_EQ(reply.header("Set-Cookie"), "") << file;
    }
    const auto printed = request("GET", "/?token=" + token, {}, {{"Authorization", ""}});
    EXPECT_EQ(printed.status, 200);
    EXPECT_EQ(printed.header("Set-Cookie"), "");

    // The token opens the rest, as a header or in the address.
    const auto byHeader = request("POST", "/click", click);
    EXPECT_EQ(byHeader.status, 200);
    EXPECT_EQ(byHeader.json()["answer"], "tap loadBtn");
    EXPECT_EQ(request("GET", "/screen?since=0&token=" + token, {}, {{"Authorization", ""}}).status, 200);
    EXPECT_EQ(request("POST", "/command?token=" + token, R"({"line":"show"})", {{"Authorization", ""}}).status, 200);
}

// A tap whose request takes long: while the main loop is busy with it, the server still answers,
// and what the tap shows at once and what its answer shows later reach a waiting page as they
// happen.
TEST_F(WebScreenTest, TheServerAnswersWhileTheMainLoopWorksAndLaterChangesReachTheWaitingPage) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    service.on({.path = "/goods"}).handle([released](const support::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return support::Answer{.body = R"({"name":"苹果"})"};
    });
    const std::uint64_t v1 = request("GET", "/screen?since=0").json()["version"];
    std::shared_future<Reply> waiting = send("GET", "/screen?since=" + std::to_string(v1)).share();
    auto clicked = send("POST", "/click", R"({"x": 70, "y": 220})");

    // Another thread watches the page while the main loop runs the tap (and, until the answer
    // comes, may stay inside it).
    auto watcher = std::async(std::launch::async, [&, port = web.port(), authorization = web.authorization()] {
        const bool heard = waiting.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        const int script = webtest::exchange(port, "GET", "/screen?since=0", {{"Authorization", authorization}}).status;
        release.set_value();
        return std::pair{heard, script};
    });
    const auto tap = wait(clicked).json();
    EXPECT_EQ(tap["answer"], "tap loadBtn");
    const auto [heard, script] = watcher.get();
    EXPECT_TRUE(heard) << "the waiting page heard of the tap before its request was answered";
    EXPECT_EQ(script, 200) << "the server answered while the request was held back";
    const auto loading = waiting.get().json();
    EXPECT_THAT(texts(loading), testing::Contains("加载中"));

    // The answer reaches the page through its long poll, whenever the tap itself returned.
    auto reply = loading;
    for (int i = 0; i < 5 && !testing::Value(texts(reply), testing::Contains("苹果")); ++i) {
        auto again = send("GET", "/screen?since=" + std::to_string(reply["version"].get<std::uint64_t>()));
        reply = wait(again).json();
    }
    EXPECT_THAT(texts(reply), testing::Contains("苹果"));
}

// Fifty pages waiting, two hundred waiting requests whose clients went away and two hundred
// clients trickling their headers: the page and an action are still answered, the waiting pages
// hear of the change, and the server goes on once the trickling clients go.
TEST_F(WebScreenTest, OpenPagesGoneClientsAndTricklingHeadersNeverStopTheScreen) {
    allowManyFiles();

    const int port = web.port();
    const std::uint64_t v1 = request("GET", "/screen?since=0").json()["version"];
    const Headers pass = {{"Authorization", web.authorization()}};
    const std::string poll = webtest::request("GET", "/screen?since=" + std::to_string(v1), port, pass);
    std::vector<webtest::Connection> pages, trickling;
    for (int i = 0; i < 50; ++i) pages.emplace_back(port).send(poll);
    for (int i = 0; i < 200; ++i) {
        webtest::Connection gone(port);
        gone.send(poll);
        gone.abandon();
    }
    for (int i = 0; i < 200; ++i) trickling.emplace_back(port).send("GET / HTTP/1.1\r\nX-Slow: 1\r\n");

    int answered = 0;
    answered += request("GET", "/").status == 200;
    answered += request("GET", "/screen?since=0").status == 200;
    answered += post("/click", {{"x", 70}, {"y", 220}}).json()["answer"] == "tap loadBtn";
    EXPECT_EQ(answered, 3);
    int heard = 0;
    for (auto& page : pages) heard += page.read(std::chrono::seconds(5)).status == 200;
    EXPECT_EQ(heard, 50) << "every waiting page heard of the click";

    for (auto& t : trickling) t.send("X-Slow: 2\r\n");
    trickling.clear();
    EXPECT_EQ(request("GET", "/page.js").status, 200);
}

// Strangers who found the port and have no token: blank lines without end, bodies in one-byte
// chunks, and requests sent ahead whose answers are never read. Meanwhile the owner's page and a
// click are answered within a second, and what the strangers took comes back once they go.
TEST_F(WebScreenTest, FloodsWithoutTheTokenNeverStallTheOwner) {
    allowManyFiles();
    const int port = web.port();
    EXPECT_EQ(request("GET", "/screen?since=0").status, 200);

    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    std::string blankLines;
    for (std::size_t i = 0; i < 32 * 1024; ++i) blankLines += "\r\n";
    std::string chunks;
    for (int i = 0; i < 4 * 1024; ++i) chunks += "1\r\nx\r\n";
    std::string ahead;
    while (ahead.size() < (1u << 20)) ahead += "GET /screen?since=0 HTTP/1.1\r\n" + host + "\r\n";
    const auto flood = [](webtest::Connection& c, const std::string& start, const std::string& piece, std::size_t total) {
        timeval patience{1, 0};
        ::setsockopt(c.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        if (!c.send(start)) return;
        for (std::size_t sent = 0; sent < total && c.send(piece); sent += piece.size()) {
        }
    };
    const auto before = heapInUse();
    std::vector<std::thread> strangers;
    strangers.reserve(23);
    std::mutex mutex;
    std::vector<std::unique_ptr<webtest::Connection>> held;  // kept open until the owner is answered
    const auto stranger = [&](int connections, std::string start, std::string piece, std::size_t total) {
        strangers.emplace_back([&, connections, start, piece, total] {
            for (int i = 0; i < connections; ++i) {
                auto c = std::make_unique<webtest::Connection>(port);
                flood(*c, start, piece, total);
                std::lock_guard lock(mutex);
                held.push_back(std::move(c));
            }
        });
    };
    for (int i = 0; i < 8; ++i) stranger(1, "", blankLines, 2u << 20);  // 2 MB of blank lines each
    for (int i = 0; i < 5; ++i) {
        // 10 connections each, 64 KB of one-byte chunks apiece.
        stranger(10, "POST /command HTTP/1.1\r\n" + host + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
                 chunks, 64 * 1024 * 6);
    }
    for (int i = 0; i < 10; ++i) stranger(20, "", ahead, 1u << 20);  // 1 MB sent ahead, 20 each

    // The owner, while they are at it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int round = 0; round < 3; ++round) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(request("GET", "/").status, 200);
        const auto clicked = post("/click", {{"x", 70}, {"y", 220}});
        EXPECT_EQ(clicked.json()["answer"], "tap loadBtn");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "round " << round;
    }
    const auto during = heapInUse();
    for (auto& t : strangers) t.join();
    held.clear();
    if (before && during) {
        EXPECT_LT(*during, *before + (32u << 20)) << "the strangers' connections hold little each";
    }
    EXPECT_TRUE(heapReturnsTo(before, 1u << 20)) << "what they held came back";
    EXPECT_EQ(request("GET", "/screen?since=0").status, 200);
}

// Strangers without the token, each pattern holding every connection place of a server with a
// short head time: whatever they send, each connection is closed by the head time and one answer,
// and the owner is served after them. The owner's own connection stays open for the next request.
TEST_F(WebScreenTest, AConnectionWithoutTheTokenLivesAtMostTheHeadTimeAndOneAnswer) {
    web.stop();
    kit::web::ServerLimits limits;
    limits.connections = 8;
    limits.headTime = std::chrono::milliseconds(300);
    std::string error;
    ASSERT_TRUE(web.start(0, error, limits)) << error;
    const int port = web.port();
    const std::string pageHead = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    struct Case {
        const char* what;
        std::string start;  // sent at once
        std::string piece;  // then every 50 ms until the server closes
        int status;         // the one answer the stranger gets (0: none)
    };
    const std::vector<Case> cases = {
        {"a body trickled after a page file's head", pageHead + "Content-Length: 65536\r\n\r\n", "x", 403},
        {"a body in chunks after a page file's head", pageHead + "Transfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n", 403},
        {"a page file asked for again and again on one connection", pageHead + "\r\n", pageHead + "\r\n", 200},
        {"a head trickled a byte at a time", pageHead + "X-Slow: ", "a", 0},
    };
    const auto deadline = limits.headTime + std::chrono::seconds(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = std::chrono::steady_clock::now();
        std::vector<webtest::Connection> strangers;
        for (std::size_t i = 0; i < limits.connections; ++i) strangers.emplace_back(port).send(c.start);
        if (c.status != 0) {
            for (auto& stranger : strangers) {
                const auto reply = stranger.read(std::chrono::seconds(1));
                EXPECT_EQ(reply.status, c.status);
                EXPECT_EQ(reply.header("Connection"), "close");
            }
        }
        std::vector<bool> closed(strangers.size(), false);
        while (std::count(closed.begin(), closed.end(), false) > 0 &&
               std::chrono::steady_clock::now() - started < deadline) {
            for (std::size_t i = 0; i < strangers.size(); ++i) {
                if (!closed[i]) closed[i] = strangers[i].closedByServer(std::chrono::milliseconds(0));
                if (!closed[i]) strangers[i].send(c.piece);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(std::count(closed.begin(), closed.end(), true), std::ssize(strangers)) << "closed by the deadline";
        for (auto& stranger : strangers) EXPECT_EQ(stranger.read(std::chrono::milliseconds(0)).status, 0) << "one answer only";
        EXPECT_EQ(request("GET", "/screen?since=0").status, 200);
    }

    // The owner keeps the connection: the page, then its script, then the screen on one of them.
    webtest::Connection owner(port);
    const Headers pass = {{"Authorization", web.authorization()}};
    for (const char* target : {"/", "/page.js", "/screen?since=0"}) {
        owner.send(webtest::request("GET", target, port, pass));
        const auto reply = owner.read(std::chrono::seconds(2));
        EXPECT_EQ(reply.status, 200) << target;
        EXPECT_NE(reply.header("Connection"), "close") << target;
    }
}

// Pages that went away while waiting for a change: each waiting request is let go, with all it
// held, once its time is up.
TEST_F(WebScreenTest, LongPollsWhosePageWentAwayLeaveNothingBehind) {
    allowManyFiles();
    web.setLongPollTimeout(std::chrono::milliseconds(100));
    const int port = web.port();
    const std::uint64_t version = request("GET", "/screen?since=0").json()["version"];
    const std::string poll = webtest::request("GET", "/screen?since=" + std::to_string(version), port,
                                              {{"Authorization", web.authorization()}});
    // Rounds of 500 (the server takes 900 connections at once), each let expire.
    const auto drop = [&](int count) {
        for (int i = 0; i < count; i += 500) {
            std::vector<webtest::Connection> pages;
            for (int j = 0; j < 500; ++j) pages.emplace_back(port).send(poll);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (auto& page : pages) page.abandon();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    };
    drop(500);
    const auto before = heapInUse();
    drop(20000);
    EXPECT_TRUE(heapReturnsTo(before, 1u << 20));
    // The screen still waits and answers.
    auto waiting = send("GET", "/screen?since=" + std::to_string(version));
    kit::RunLoop::main().post([this] { live->clockLabel->text = "changed"; });
    EXPECT_THAT(texts(wait(waiting).json()), testing::Contains("changed"));
}

// Whether something accepts a TCP connection at `address`:`port`.
bool accepts(const std::string& address, int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    const bool connected = ::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(sock);
    return connected;
}

TEST_F(WebScreenTest, ListensOnTheLoopbackAddressOnly) {
    EXPECT_TRUE(accepts("127.0.0.1", web.port()));
    EXPECT_FALSE(accepts("127.0.0.2", web.port())) << "bound to 127.0.0.1, not to every address";
    ifaddrs* list = nullptr;
    ASSERT_EQ(::getifaddrs(&list), 0);
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).starts_with("127.")) continue;
        EXPECT_FALSE(accepts(text, web.port())) << text;
    }
    ::freeifaddrs(list);

    kit::web::WebScreen second(driver);
    std::string error;
    EXPECT_FALSE(second.start(web.port(), error)) << "the port is taken";
    EXPECT_THAT(error, HasSubstr("127.0.0.1:" + std::to_string(web.port())));
}

}  // namespace
