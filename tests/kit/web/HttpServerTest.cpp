// The web screen's own HTTP server: reading requests (a table of requests, each read whole and a
// byte at a time), and the server's bounds on what a client may hold: a header trickled in, a body
// without end, a waiting request whose client left, and requests sent ahead.
#include "kit/web/HttpServer.h"
#include "kit/web/WebClient.h"

#include <gmock/gmock.h>

#include <future>
#include <mutex>
#include <thread>

namespace {

using kit::web::HttpRequest;
using kit::web::HttpResponse;
using kit::web::HttpServer;
using kit::web::RequestReader;
using State = RequestReader::State;

constexpr RequestReader::Limits kLimits{.header = 512, .body = 64};

struct Read {
    State state = State::Incomplete;
    int failure = 0;
    HttpRequest request;
};

// Reads the first request of `bytes`, given whole or a byte at a time.
Read readOne(const std::string& bytes, bool byteByByte) {
    RequestReader reader(kLimits);
    Read read;
    if (!byteByByte) {
        reader.append(bytes);
        read.state = reader.next();
    } else {
        for (char c : bytes) {
            reader.append(std::string_view(&c, 1));
            read.state = reader.next();
            if (read.state != State::Incomplete) break;
        }
    }
    read.failure = reader.failure();
    if (read.state == State::Complete) read.request = reader.request();
    return read;
}

TEST(RequestReaderTest, ReadsRequestsAndRefusesWhatBreaksTheRulesOrTheBounds) {
    struct Case {
        const char* what;
        std::string bytes;
        State state;
        int failure = 0;
        std::string body = {};
    };
    const std::string get = "GET / HTTP/1.1\r\nHost: a\r\n";
    const std::vector<Case> cases = {
        {"a body with a length", get + "Content-Length: 5\r\n\r\nhello", State::Complete, 0, "hello"},
        {"a body in chunks", get + "Transfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;x=1\r\npedia\r\n0\r\nT: 1\r\n\r\n",
         State::Complete, 0, "Wikipedia"},
        {"chunks to the limit", get + "Transfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') + "\r\n20\r\n" +
                                    std::string(32, 'b') + "\r\n0\r\n\r\n",
         State::Complete, 0, std::string(32, 'a') + std::string(32, 'b')},
        {"a length past the limit", get + "Content-Length: 65\r\n\r\n", State::Failed, 413},
        {"a huge length", get + "Content-Length: 99999999999999999999999\r\n\r\n", State::Failed, 413},
        {"one chunk past the limit", get + "Transfer-Encoding: chunked\r\n\r\n41\r\n", State::Failed, 413},
        {"chunks past the limit together", get + "Transfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') +
                                               "\r\n21\r\n",
         State::Failed, 413},
        {"a huge chunk", get + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffffffffff\r\n", State::Failed, 413},
        {"a chunk size that is no number", get + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", State::Failed, 400},
        {"a chunk without its line end", get + "Transfer-Encoding: chunked\r\n\r\n1\r\naXY", State::Failed, 400},
        {"an endless chunk size line", get + "Transfer-Encoding: chunked\r\n\r\n" + std::string(2000, '0'),
         State::Failed, 400},
        {"a length and chunks", get + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", State::Failed, 400},
        {"two lengths", get + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", State::Failed, 400},
        {"a length that is no number", get + "Content-Length: 3x\r\n\r\n", State::Failed, 400},
        {"another encoding", get + "Transfer-Encoding: gzip\r\n\r\n", State::Failed, 501},
        {"another version", "GET / HTTP/2.0\r\n\r\n", State::Failed, 505},
        {"no request line", "HELLO\r\n\r\n", State::Failed, 400},
        {"a target that is no path", "GET http://a/ HTTP/1.1\r\n\r\n", State::Failed, 400},
        {"a space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", State::Failed, 400},
        {"a folded line", get + " folded\r\n\r\n", State::Failed, 400},
        {"a header past the limit", get + "X: " + std::string(600, 'a') + "\r\n\r\n", State::Failed, 431},
        {"a header without end past the limit", get + "X: " + std::string(600, 'a'), State::Failed, 431},
        {"trailers past the limit", get + "Transfer-Encoding: chunked\r\n\r\n0\r\nT: " + std::string(600, 'a'),
         State::Failed, 431},
        {"a header under way", get + "X-Slow: 1\r\n", State::Incomplete},
        {"a body under way", get + "Content-Length: 5\r\n\r\nhel", State::Incomplete},
    };
    for (const auto& c : cases) {
        for (bool byteByByte : {false, true}) {
            const auto read = readOne(c.bytes, byteByByte);
            EXPECT_EQ(read.state, c.state) << c.what << (byteByByte ? ", a byte at a time" : "");
            EXPECT_EQ(read.failure, c.failure) << c.what << (byteByByte ? ", a byte at a time" : "");
            if (c.state == State::Complete) {
                EXPECT_EQ(read.request.body, c.body) << c.what;
            }
        }
    }
}

TEST(RequestReaderTest, ReadsTheRequestLineHeadersAndRequestsSentAhead) {
    RequestReader reader(kLimits);
    reader.append("POST /image/a%20b?since=3&x=%41+b HTTP/1.1\r\nHOST: 127.0.0.1:8\r\nCookie: a=1; mivo-8=t\r\n"
                  "Content-Length: 2\r\n\r\n{}"
                  "GET /next HTTP/1.0\r\n\r\nGET /third HTTP/1.0\r\nConnection: keep-alive\r\n");
    ASSERT_EQ(reader.next(), State::Complete);
    const HttpRequest& first = reader.request();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/image/a b");
    EXPECT_EQ(first.param("since"), "3");
    EXPECT_EQ(first.param("x"), "A b");
    bool found = true;
    EXPECT_EQ(first.param("token", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(first.header("host"), "127.0.0.1:8");
    EXPECT_EQ(first.cookie("mivo-8"), "t");
    EXPECT_EQ(first.cookie("mivo"), "");
    EXPECT_EQ(first.body, "{}");
    EXPECT_TRUE(first.keepAlive);

    ASSERT_EQ(reader.next(), State::Complete);
    EXPECT_EQ(reader.request().path, "/next");
    EXPECT_FALSE(reader.request().keepAlive) << "HTTP/1.0 closes unless asked to keep alive";
    EXPECT_EQ(reader.next(), State::Incomplete);
    reader.append("\r\n");
    ASSERT_EQ(reader.next(), State::Complete);
    EXPECT_TRUE(reader.request().keepAlive);
}

// A server whose handler parks every request to /park (answering it on /release) and answers
// anything else with its path.
class HttpServerTest : public testing::Test {
protected:
    void SetUp() override {
        limits.header = 1024;
        limits.body = 64 * 1024;
        limits.headerTime = std::chrono::milliseconds(200);
        limits.bodyTime = std::chrono::milliseconds(200);
        server = std::make_unique<HttpServer>(
            [this](HttpRequest& req, HttpServer::Reply reply) {
                if (req.path == "/park") {
                    std::lock_guard lock(mutex);
                    parked.push_back(reply);
                    if (req.param("expire") == "1") {
                        reply.expireAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(50),
                                       [] { return HttpResponse{.status = 200, .contentType = "", .headers = {}, .body = "expired"}; });
                    }
                    return;
                }
                reply.send({.status = 200, .contentType = "text/plain", .headers = {}, .body = req.path + ":" + req.body});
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
    std::mutex mutex;
    std::vector<HttpServer::Reply> parked;
};

TEST_F(HttpServerTest, AnswersRequestsSentAheadInOrderOnOneConnection) {
    webtest::Connection c(port());
    c.send(webtest::request("GET", "/a", port()) + webtest::request("POST", "/b", port(), {}, "x") +
           webtest::request("GET", "/c", port(), {{"Connection", "close"}}));
    EXPECT_EQ(c.read(std::chrono::seconds(5)).body, "/a:");
    EXPECT_EQ(c.read(std::chrono::seconds(5)).body, "/b:x");
    const auto last = c.read(std::chrono::seconds(5));
    EXPECT_EQ(last.body, "/c:");
    EXPECT_EQ(last.header("Connection"), "close");
    EXPECT_TRUE(c.closedByServer(std::chrono::seconds(5)));
}

TEST_F(HttpServerTest, ParkedRequestsAreAnsweredLaterFromAnyThreadOrWhenTheirTimeIsUp) {
    webtest::Connection waiting(port()), expiring(port());
    waiting.send(webtest::request("GET", "/park", port()));
    ASSERT_TRUE(eventually([&] { return parkedNow().size() == 1; }));
    expiring.send(webtest::request("GET", "/park?expire=1", port()));
    EXPECT_EQ(expiring.read(std::chrono::seconds(5)).body, "expired");

    // Meanwhile the server answers others.
    EXPECT_EQ(webtest::exchange(port(), "GET", "/other").body, "/other:");
    const auto reply = parkedNow().front();
    EXPECT_TRUE(reply.open());
    std::thread([reply] { reply.send({.status = 200, .contentType = "", .headers = {}, .body = "later"}); }).join();
    EXPECT_EQ(waiting.read(std::chrono::seconds(5)).body, "later");
    EXPECT_FALSE(reply.open());
    reply.send({.status = 200, .contentType = "", .headers = {}, .body = "twice"});
    waiting.send(webtest::request("GET", "/next", port()));
    EXPECT_EQ(waiting.read(std::chrono::seconds(5)).body, "/next:") << "a second answer to the same request is dropped";
}

TEST_F(HttpServerTest, AParkedRequestWhoseClientLeftIsLetGoAtOnce) {
    std::vector<webtest::Connection> clients;
    for (int i = 0; i < 20; ++i) clients.emplace_back(port()).send(webtest::request("GET", "/park", port()));
    ASSERT_TRUE(eventually([&] { return parkedNow().size() == 20; }));
    for (int i = 0; i < 10; ++i) clients[i].abandon();
    for (int i = 10; i < 20; ++i) clients[i].close();
    EXPECT_TRUE(eventually([&] {
        const auto all = parkedNow();
        return std::none_of(all.begin(), all.end(), [](const auto& r) { return r.open(); });
    }));
}

TEST_F(HttpServerTest, AClientTooSlowWithItsHeaderOrBodyIsCut) {
    webtest::Connection header(port()), body(port()), idle(port());
    header.send("GET / HTTP/1.1\r\nX-Slow: 1\r\n");
    body.send("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    int cut = 0;
    for (int line = 0; line < 20 && header.send("X-Slow: 2\r\n"); ++line) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    cut += header.closedByServer(std::chrono::seconds(5));
    cut += body.closedByServer(std::chrono::seconds(5));
    EXPECT_EQ(cut, 2);
    // A connection that has sent nothing yet waits for its first request longer, and the header's
    // time runs from its first byte.
    const std::string late = webtest::request("GET", "/late", port());
    idle.send(late.substr(0, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    idle.send(late.substr(10));
    EXPECT_EQ(idle.read(std::chrono::seconds(5)).body, "/late:");
}

TEST_F(HttpServerTest, ABodyInChunksIsBoundedAsOneWithALengthIs) {
    for (bool chunked : {false, true}) {
        webtest::Connection c(port());
        const std::string head = chunked ? "POST /up HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n"
                                         : "POST /up HTTP/1.1\r\nHost: a\r\nContent-Length: 209715200\r\n\r\n";
        c.send(head);
        // 200 MB in chunks of 8 KB, until the server has had enough.
        const std::string chunk = "2000\r\n" + std::string(0x2000, 'x') + "\r\n";
        std::size_t sent = 0;
        while (sent < (std::size_t(200) << 20) && c.send(chunked ? chunk : std::string(0x2000, 'x'))) {
            sent += 0x2000;
            if (sent % (256 * 1024) == 0 && c.closedByServer(std::chrono::milliseconds(0))) break;
        }
        EXPECT_LT(sent, std::size_t(16) << 20) << (chunked ? "chunked" : "with a length");
    }
    // Within the bound, chunks make one body.
    webtest::Connection c(port());
    c.send("POST /up HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    EXPECT_EQ(c.read(std::chrono::seconds(5)).body, "/up:abcde");
}

TEST_F(HttpServerTest, AMalformedRequestIsAnsweredWithItsStatusAndTheConnectionClosed) {
    webtest::Connection c(port());
    c.send("POST /up HTTP/1.1\r\nContent-Length: 70000\r\n\r\n");
    const auto refused = c.read(std::chrono::seconds(5));
    EXPECT_EQ(refused.status, 413);
    EXPECT_TRUE(c.closedByServer(std::chrono::seconds(5)));
}

}  // namespace
