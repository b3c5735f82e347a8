// The web screen's HTTP server: what a handler is given of a request, the gate that refuses a
// request before its body is read, parked requests answered later or when their time is up, HEAD,
// and the server's bounds on what a client may hold: a head trickled in, a body without end, a
// connection that never sends a request.
#include "kit/web/HttpServer.h"
#include "kit/web/WebClient.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using kit::web::HttpRequest;
using kit::web::HttpResponse;
using kit::web::HttpServer;
using testing::HasSubstr;

HttpResponse text(std::string body) {
    return {.status = 200, .contentType = "text/plain", .headers = {}, .body = std::move(body)};
}

// A server whose handler parks every request to /park (answered by the test) and answers anything
// else with what it was given; its gate refuses requests to /refused.
class HttpServerTest : public testing::Test {
protected:
    void SetUp() override {
        limits.body = 64 * 1024;
        limits.headTime = std::chrono::milliseconds(300);
        start();
    }
    void start() {
        server = std::make_unique<HttpServer>(
            [this](HttpRequest& req, HttpServer::Reply reply) {
                ++handled;
                if (req.path == "/park") {
                    std::lock_guard lock(mutex);
                    parked.push_back(reply);
                    if (req.param("expire") == "1") {
                        reply.expireAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(50),
                                       [] { return text("expired"); });
                    }
                    return;
                }
                if (req.path == "/throw") throw std::runtime_error("the handler failed");
                reply.send(text(req.method + " " + req.path + ":" + req.body));
            },
            [](const HttpRequest& req) -> std::optional<HttpResponse> {
                if (req.path != "/refused") return std::nullopt;
                return HttpResponse{.status = 403, .contentType = "text/plain", .headers = {}, .body = "no\n"};
            },
            limits);
        std::string error;
        ASSERT_TRUE(server->start("127.0.0.1", 0, error)) << error;
    }
    std::vector<HttpServer::Reply> parkedNow() {
        std::lock_guard lock(mutex);
        return parked;
    }
    // Waits (up to five seconds) until `done` holds.
    static bool eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    int port() const { return server->port(); }

    HttpServer::Limits limits;
    std::unique_ptr<HttpServer> server;
    std::atomic<int> handled{0};
    std::mutex mutex;
    std::vector<HttpServer::Reply> parked;
};

TEST_F(HttpServerTest, TheHandlerGetsThePathTheQueryTheHeadersAndTheWholeBody) {
    HttpRequest seen;
    server = std::make_unique<HttpServer>([&](HttpRequest& req, HttpServer::Reply reply) {
        seen = req;
        reply.send(text("ok"));
    });
    std::string error;
    ASSERT_TRUE(server->start("127.0.0.1", 0, error)) << error;

    webtest::Connection c(port());
    c.send("POST /image/a%20b?since=3&x=%41b&flag HTTP/1.1\r\nHOST: 127.0.0.1:8\r\nX-Note: one\r\n"
           "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    ASSERT_EQ(c.read(std::chrono::seconds(5)).body, "ok");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/image/a b");
    EXPECT_EQ(seen.param("since"), "3");
    EXPECT_EQ(seen.param("x"), "Ab");
    bool found = false;
    EXPECT_EQ(seen.param("flag", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(seen.param("token", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(seen.header("host"), "127.0.0.1:8");
    EXPECT_EQ(seen.header("x-note"), "one");
    EXPECT_EQ(seen.body, "abcde");
}

TEST_F(HttpServerTest, AnswersRequestsSentAheadInOrderAndAHeadAnswerHasNoBody) {
    webtest::Connection c(port());
    c.send(webtest::request("GET", "/a", port()) + webtest::request("HEAD", "/h", port()) +
           webtest::request("POST", "/b", port(), {}, "x") +
           webtest::request("GET", "/c", port(), {{"Connection", "close"}}));
    EXPECT_EQ(c.read(std::chrono::seconds(5)).body, "GET /a:");
    const auto head = c.readHead(std::chrono::seconds(5));
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), "8") << "the length GET would have";
    // A body after HEAD's headers would be read as the start of the next answer.
    const auto next = c.read(std::chrono::seconds(5));
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(next.body, "POST /b:x");
    EXPECT_EQ(c.read(std::chrono::seconds(5)).body, "GET /c:");
    EXPECT_TRUE(c.closedByServer(std::chrono::seconds(5)));
}

TEST_F(HttpServerTest, ParkedRequestsAreAnsweredLaterFromAnyThreadOrWhenTheirTimeIsUp) {
    webtest::Connection waiting(port()), expiring(port());
    waiting.send(webtest::request("GET", "/park", port()));
    ASSERT_TRUE(eventually([&] { return parkedNow().size() == 1; }));
    expiring.send(webtest::request("GET", "/park?expire=1", port()));
    EXPECT_EQ(expiring.read(std::chrono::seconds(5)).body, "expired");

    // Meanwhile the server answers others.
    EXPECT_EQ(webtest::exchange(port(), "GET", "/other").body, "GET /other:");
    EXPECT_EQ(server->parked(), 1u);
    const auto reply = parkedNow().front();
    EXPECT_TRUE(reply.open());
    std::thread([reply] { reply.send(text("later")); }).join();
    EXPECT_EQ(waiting.read(std::chrono::seconds(5)).body, "later");
    EXPECT_FALSE(reply.open());
    reply.send(text("twice"));
    waiting.send(webtest::request("GET", "/next", port()));
    EXPECT_EQ(waiting.read(std::chrono::seconds(5)).body, "GET /next:") << "a second answer to the same request is dropped";
    EXPECT_EQ(server->parked(), 0u);
}

TEST_F(HttpServerTest, AHandlerThatThrowsIsAnswered500) {
    EXPECT_EQ(webtest::exchange(port(), "GET", "/throw").status, 500);
    EXPECT_EQ(webtest::exchange(port(), "GET", "/after").body, "GET /after:");
}

// The gate answers from the head alone: the body is never waited for, and the connection ends.
TEST_F(HttpServerTest, ARefusedRequestIsAnsweredBeforeItsBodyAndItsConnectionClosed) {
    struct Case {
        const char* what;
        std::string head;
        int status;
    };
    const std::vector<Case> cases = {
        {"refused by the gate, 64 KB announced", "POST /refused HTTP/1.1\r\nHost: a\r\nContent-Length: 65536\r\n\r\n", 403},
        {"refused by the gate, in chunks", "POST /refused HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n", 403},
        {"refused by the gate, asking to continue",
         "POST /refused HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\nExpect: 100-continue\r\n\r\n", 403},
        {"a body past the bound", "POST /up HTTP/1.1\r\nHost: a\r\nContent-Length: 70000\r\n\r\n", 413},
        {"a huge body", "POST /up HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
    };
    for (const auto& c : cases) {
        webtest::Connection client(port());
        client.send(c.head + "abc");
        const auto reply = client.read(std::chrono::seconds(2));
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.header("Connection"), "close") << c.what;
        EXPECT_TRUE(client.closedByServer(std::chrono::seconds(2))) << c.what;
    }
    EXPECT_EQ(handled, 0) << "no refused request reached the handler";
}

TEST_F(HttpServerTest, ABodyInChunksPastTheBoundEndsTheConnection) {
    webtest::Connection c(port());
    c.send("POST /up HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n");
    // 200 MB in chunks of 8 KB, until the server has had enough.
    const std::string chunk = "2000\r\n" + std::string(0x2000, 'x') + "\r\n";
    std::size_t sent = 0;
    while (sent < (std::size_t(200) << 20) && c.send(chunk)) {
        sent += 0x2000;
        if (sent % (256 * 1024) == 0 && c.closedByServer(std::chrono::milliseconds(0))) break;
    }
    EXPECT_LT(sent, std::size_t(16) << 20);
    EXPECT_EQ(handled, 0);
}

// A connection place is held only while a whole request head comes in time: from the
// connection's start, and again from each answer.
TEST_F(HttpServerTest, AConnectionWithoutAWholeRequestInTimeIsCut) {
    webtest::Connection silent(port()), trickling(port()), blank(port());
    const auto started = std::chrono::steady_clock::now();
    trickling.send("GET / HTTP/1.1\r\n");
    bool sending = true;
    for (int i = 0; i < 10 && sending; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sending = trickling.send("X-Slow: " + std::to_string(i) + "\r\n") && blank.send("\r\n");
    }
    for (auto* c : {&silent, &trickling, &blank}) EXPECT_TRUE(c->closedByServer(std::chrono::seconds(3)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // A request within the time is answered, and the connection waits again for the next.
    webtest::Connection prompt(port());
    prompt.send(webtest::request("GET", "/a", port()));
    EXPECT_EQ(prompt.read(std::chrono::seconds(2)).body, "GET /a:");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    prompt.send(webtest::request("GET", "/b", port()));
    EXPECT_EQ(prompt.read(std::chrono::seconds(2)).body, "GET /b:");
    EXPECT_TRUE(prompt.closedByServer(std::chrono::seconds(3)));
    EXPECT_TRUE(eventually([&] { return server->connections() == 0; }));
}

TEST_F(HttpServerTest, StoppingWithParkedRequestsClosesThem) {
    std::vector<webtest::Connection> clients;
    for (int i = 0; i < 5; ++i) clients.emplace_back(port()).send(webtest::request("GET", "/park", port()));
    ASSERT_TRUE(eventually([&] { return parkedNow().size() == 5; }));
    server->stop();
    for (auto& c : clients) EXPECT_TRUE(c.closedByServer(std::chrono::seconds(5)));
    for (const auto& reply : parkedNow()) {
        EXPECT_FALSE(reply.open());
        reply.send(text("too late"));  // does nothing
    }
}

TEST_F(HttpServerTest, APortInUseIsRefused) {
    HttpServer second([](HttpRequest&, HttpServer::Reply reply) { reply.send(text("second")); });
    std::string error;
    EXPECT_FALSE(second.start("127.0.0.1", port(), error));
    EXPECT_THAT(error, HasSubstr("127.0.0.1:" + std::to_string(port())));
    EXPECT_FALSE(second.start("not an address", 0, error));
}

}  // namespace
