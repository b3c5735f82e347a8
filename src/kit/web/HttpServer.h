#pragma once
// The web screen's HTTP server, on libmicrohttpd: one thread with one epoll set reads, parses and
// writes every connection, so no request ever holds a thread.
//
//  - A request is first seen by the gate, once its head (request line and headers) is in and before
//    any of its body is read: a refusal is answered at once and the connection closed after it, the
//    body left unread. A body announced past Limits::body is refused the same way (413); one sent in
//    chunks that grows past it ends the connection.
//  - The handler then gets the whole request, on the server's thread, and must not wait: it answers
//    through its Reply at once or later, from any thread. A request not answered by the time the
//    handler returns is parked (libmicrohttpd suspends its connection: no thread, no polling) until
//    its answer comes, or until the time its Reply::expireAt gave, when the fallback answers it.
//  - Bounds: Limits::connections connections at once (more are refused as they come); each holds at
//    most Limits::connectionMemory for its request's head and what it buffers; a connection that
//    has not sent a whole request head within Limits::headTime of opening or of its last answer is
//    cut, and so is one silent for Limits::idleTime while reading or writing.
//  - HEAD is answered as GET without the body; Content-Length is always set.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::web {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;  // the query's, decoded
    std::string body;

    // The value of the header `name` (any case), "" when absent.
    std::string header(std::string_view name) const;
    // The value of the query parameter `name`; "" (and `found` false) when absent.
    std::string param(std::string_view name, bool* found = nullptr) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// What a server allows its connections (see above).
struct ServerLimits {
    std::size_t body = 64 * 1024;
    std::size_t connections = 900;
    std::size_t connectionMemory = 32 * 1024;
    std::chrono::milliseconds headTime{std::chrono::seconds(10)};
    std::chrono::seconds idleTime{10};
};

class HttpServer {
public:
    using Limits = ServerLimits;

    struct Exchange;
    // The answer to one request. Copies share it; the first send() wins. It does not keep the
    // request alive: once the connection is gone, send() does nothing and open() is false.
    class Reply {
    public:
        explicit Reply(std::weak_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
        // Any thread.
        void send(HttpResponse response) const;
        // False once answered, or once the client is gone or the server stopped.
        bool open() const;
        // Any thread: unless answered by `at`, answers then with what `fallback` makes (on the
        // server's timer thread).
        void expireAt(std::chrono::steady_clock::time_point at, std::function<HttpResponse()> fallback) const;

    private:
        std::weak_ptr<Exchange> exchange_;
    };
    using Handler = std::function<void(HttpRequest&, Reply)>;
    // Sees a request's head (no body yet); an answer refuses the request.
    using Gate = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    explicit HttpServer(Handler handler, Gate gate = {}, Limits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `address` (an IPv4 address) at `port` (0: one the system picks) and starts the
    // server's threads. False, with the reason in `error`, when it cannot.
    bool start(const std::string& address, int port, std::string& error);
    // Closes every connection (parked requests unanswered) and ends the threads.
    void stop();
    int port() const { return port_; }
    // Connections open now, and requests parked now.
    std::size_t connections() const;
    std::size_t parked() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
    int port_ = 0;
};

}  // namespace kit::web
