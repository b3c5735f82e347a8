#pragma once
// A stand-in for the web service: an HTTP server on 127.0.0.1 (port chosen by the system) that
// answers routes with canned answers and records every request it receives. The tests use it as
// the web service's stand-in, and the sample service (tools/sample-service) is built on it; it is
// the only code that includes cpp-httplib.
//
//   LoopbackService service;
//   service.on({.do_ = "login", .p = "app_login"}).reply({{"status", 1}, {"result", ...}});
//   service.on({.do_ = "order", .p = "app_pay", .op = "-"}).replyStatus(500);
//   service.on({.path = "/wx/example/query.php"}).replyRaw("<html></html>", "text/html");
//   service.on({.do_ = "shop"}).handle([](const RecordedRequest& r) { return Answer{...}; });
//   ... run the screen ...
//   EXPECT_EQ(service.requestsTo({.do_ = "login"}).at(0).field("mobile"), "13800000000");
//
// Matching: a request's route keys are read from its query and its body (form or multipart plain
// fields). When several routes match, the most specific one (most criteria given) wins; among
// equally specific ones, the one set last (so a test can override what its fixture set up).
// A request no route matches is answered 404 with the body "{}" (so the client sees a failure), or
// by the handler given to answerUnmatched(), except at kWeChatPagePath: there, unless a route says
// otherwise, a small HTML page stands for the service's WeChat payment page and shows the token of
// its `to` parameter (in an element with the id "to"), so the payment page's address can be tried.
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

// The path of the service's WeChat native-pay page under its base address.
inline constexpr const char* kWeChatPagePath = "/wx/example/native.php";

// Which requests a route answers. Each of `do_`, `p`, `op` and `method` is compared with the
// request field of that name: empty matches any value or none, "-" matches only a request without
// the field, any other text matches that exact value. `path` empty matches any path.
struct Route {
    std::string do_{};  // (the braces let callers leave members out without a warning)
    std::string p{};
    std::string op{};
    std::string method{};
    std::string path{};
};

struct UploadedFile {
    std::string field;
    std::string fileName;
    std::string mimeType;
    std::string data;
};

struct RecordedRequest {
    std::string method;       // "GET", "POST"
    std::string path;         // e.g. "/app/index.php"
    std::string rawQuery;     // the query string as sent, without '?'
    std::string contentType;  // the Content-Type header, "" when absent
    std::string body;         // raw bytes; empty for multipart (see form, files, partNames)
    std::map<std::string, std::string> query;  // decoded query pairs
    std::map<std::string, std::string> form;   // decoded form-body pairs or multipart plain fields
    std::vector<UploadedFile> files;           // multipart file parts
    std::vector<std::string> partNames;        // multipart: every part's name, in the order sent
    std::vector<std::pair<std::string, std::string>> headers;
    int remotePort = 0;                        // the client's port: one per connection

    // The field `key` from the query or else the body; "" when absent.
    std::string field(const std::string& key) const;
    bool has(const std::string& key) const;
    // A header's value (name compared ignoring case); "" when absent.
    std::string header(std::string_view name) const;
};

struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body = "{}";
    // Broken transports (tests/roads): further headers (e.g. a redirect's Location); the answer
    // cut after this many bytes of its body, its announced length being the whole body's, and the
    // connection dropped; the answer held back this long (or until the service stops) before
    // anything is sent.
    std::vector<std::pair<std::string, std::string>> headers{};
    std::optional<std::size_t> cutAfter{};
    std::chrono::milliseconds stall{0};
};

// Whether `route` matches `request`, as the service compares them.
bool routeMatches(const Route& route, const RecordedRequest& request);

class LoopbackService {
public:
    using Handler = std::function<Answer(const RecordedRequest&)>;

    // Sets the answer of one route (each call replaces the previous answer of that route).
    class RouteAnswer {
    public:
        void reply(const nlohmann::json& body, int status = 200);
        // The status with an empty text/plain body.
        void replyStatus(int status);
        void replyRaw(std::string body, std::string contentType, int status = 200);
        // Called on the server's thread for each matching request.
        void handle(Handler handler);

    private:
        friend class LoopbackService;
        RouteAnswer(LoopbackService& service, std::size_t index) : service_(service), index_(index) {}
        LoopbackService& service_;
        std::size_t index_;
    };

    // Listening on 127.0.0.1 when it returns: on `port`, or on a free port the system chooses when
    // `port` is 0. Throws std::runtime_error when the port cannot be bound.
    explicit LoopbackService(int port = 0);
    ~LoopbackService();  // stops the server and waits for it
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    int port() const;
    std::string baseAddress() const;  // "http://127.0.0.1:PORT"

    // Stops the server and waits for the requests it is answering, as the destructor does: once
    // it returns no handler runs again, so what the handlers read may go. Stopping again does
    // nothing; the service does not start again.
    void stop();

    // Adds a route, answered with 200 and "{}" until one of RouteAnswer's calls says otherwise.
    RouteAnswer on(Route route);

    // Thread-safe copies of what was recorded, oldest first.
    std::vector<RecordedRequest> requests() const;
    std::optional<RecordedRequest> lastRequest() const;
    // The requests a route would match.
    std::vector<RecordedRequest> requestsTo(const Route& route) const;
    std::vector<RecordedRequest> requestsTo(const std::string& do_, const std::string& p = {},
                                            const std::string& op = {}) const;
    // Forgets the recorded requests (the routes stay).
    void clear();
    // Whether requests are recorded (they are until told otherwise); a long-running service that
    // nobody inspects keeps none.
    void keepRequests(bool keep);

    // From now on a request that no route matches (outside kWeChatPagePath) is answered by
    // `handler`, on the server's thread; an empty function restores the 404.
    void answerUnmatched(Handler handler);

    // What the service answers to `request` (routes, the unmatched answer, the shaping), without
    // recording it or sending anything: a service's answers can be tried without a connection.
    Answer answerFor(const RecordedRequest& request) const;

    // From now on every answer (a route's, or the 404 of no route) passes through `shape` with its
    // request before it is sent, on the server's thread; an empty function sends answers as they
    // are again. The broken-answer table of tests/roads answers whole roads this way.
    using Shape = std::function<Answer(const RecordedRequest&, Answer)>;
    void shapeAnswers(Shape shape);

private:
    struct Server;
    struct Entry {
        Route route;
        Handler handler;
    };
    void setHandler(std::size_t index, Handler handler);

    // Holds a stalled answer back for `stall`, or less when the service stops.
    void holdBack(std::chrono::milliseconds stall);

    mutable std::mutex mutex_;
    Shape shape_;
    Handler unmatched_;
    bool keepRequests_ = true;
    bool stopping_ = false;
    std::condition_variable stopped_;
    std::vector<Entry> routes_;
    std::vector<RecordedRequest> requests_;
    std::unique_ptr<Server> server_;
};

}  // namespace support
