#pragma once
// A small HTTP/1.1 server for the web screen: one thread, one epoll set, every connection a state
// machine, so no request ever holds a thread.
//
//  - A request is its request line and headers (at most Limits::header bytes, all in within
//    Limits::headerTime of its first byte: a client trickling its header is cut) and a body sent
//    with a Content-Length or in chunks (at most Limits::body bytes either way, else 413; all in
//    within Limits::bodyTime). Connections are kept alive (HTTP/1.1) and let go after
//    Limits::idleTime without a request; requests sent ahead (pipelined) are answered in order.
//  - The handler runs on the server's thread and must not wait: it answers through its Reply at
//    once or later, from any thread (a long poll parks its Reply and answers when there is
//    something to say; Reply::expireAt answers it when nothing came in time). A connection whose
//    client went away is closed at once, and its Reply says so (open() turns false).
//  - Each answer leaves in one write (status line, headers and body together), on a socket with
//    TCP_NODELAY: a small answer is never held back waiting for the client's acknowledgement.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::web {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // percent-decoded, without the query
    std::string query;   // as sent, without '?'
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    bool keepAlive = true;

    // The value of the header `name` (any case), "" when absent.
    std::string header(std::string_view name) const;
    // The decoded value of the query parameter `name`; "" (and `found` false) when absent.
    std::string param(std::string_view name, bool* found = nullptr) const;
    // The value of the cookie `name` in the Cookie headers, "" when absent.
    std::string cookie(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The whole answer as it goes on the wire (Content-Length and Connection added).
    std::string serialize(bool keepAlive) const;
};

// Reads requests out of the bytes of one connection. append() what arrives, then next() until it
// is not Complete; bytes after a request wait for the next one.
class RequestReader {
public:
    struct Limits {
        std::size_t header = 16 * 1024;
        std::size_t body = 64 * 1024;
    };
    enum class State { Incomplete, Complete, Failed };

    explicit RequestReader(Limits limits) : limits_(limits) {}

    void append(std::string_view bytes) { buffer_.append(bytes); }
    // Reads on; Complete leaves the request in request(), Failed the status to answer in failure().
    State next();
    HttpRequest& request() { return request_; }
    int failure() const { return failure_; }
    // Whether a byte of the request under way has come, and whether its headers are all in.
    bool started() const { return !buffer_.empty() || phase_ != Phase::Head; }
    bool headersRead() const { return phase_ != Phase::Head; }
    std::size_t buffered() const { return buffer_.size(); }

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };
    State fail(int status);
    bool readHead(std::string_view head);
    // Moves up to `left_` bytes of what came into the body; true once all of them are in.
    bool takeBody();

    Limits limits_;
    std::string buffer_;
    std::size_t scanned_ = 0;  // of the head: how far no blank line was found
    Phase phase_ = Phase::Head;
    std::size_t left_ = 0;     // body or chunk bytes still to read
    std::size_t trailer_ = 0;  // trailer bytes read so far
    HttpRequest request_;
    int failure_ = 0;
};

// What a server allows a connection.
struct ServerLimits : RequestReader::Limits {
    std::chrono::milliseconds headerTime{std::chrono::seconds(5)};  // from a request's first byte
    std::chrono::milliseconds bodyTime{std::chrono::seconds(10)};   // from the header's end
    std::chrono::milliseconds idleTime{std::chrono::seconds(60)};   // between requests
    std::chrono::milliseconds writeTime{std::chrono::seconds(30)};  // for an answer to leave
    std::size_t connections = 900;  // more are closed as they come
};

class HttpServer {
public:
    using Limits = ServerLimits;

    struct Exchange;
    // The answer to one request. Copies share it; the first send() wins.
    class Reply {
    public:
        explicit Reply(std::shared_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
        // Any thread.
        void send(HttpResponse response) const;
        // False once answered, or once the client is gone or the server stopped.
        bool open() const;
        // On the server's thread, in the handler only: unless answered by `at`, answers then with
        // what `fallback` makes (on the server's thread).
        void expireAt(std::chrono::steady_clock::time_point at, std::function<HttpResponse()> fallback) const;

    private:
        std::shared_ptr<Exchange> exchange_;
    };
    using Handler = std::function<void(HttpRequest&, Reply)>;

    explicit HttpServer(Handler handler, Limits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `address` (an IPv4 address) at `port` (0: one the system picks) and starts the
    // server's thread. False, with the reason in `error`, when it cannot.
    bool start(const std::string& address, int port, std::string& error);
    // Sends what was answered before, closes every connection and ends the thread.
    void stop();
    int port() const { return port_; }

private:
    struct Core;
    std::shared_ptr<Core> core_;
    int port_ = 0;
};

}  // namespace kit::web
