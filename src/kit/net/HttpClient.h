#pragma once
// The HTTP client: one object per request. The exchange runs with libcurl on the main run loop's
// thread, which waits on the exchanges' sockets while it sleeps (kit::LoopSource); the success or
// failure handler then runs on the main run loop as a task. Up to mostConnections() exchanges run
// at once; those beyond wait their turn in the order they were started. Open connections are kept
// for the next exchanges. A large answer read as JSON (setReadsJson) is read on a thread of its
// own, so that it does not hold the screen.
// Pairs are written in ascending order of key (std::map order, a plain comparison of the key
// texts). The client sends no headers of its own beyond what the form needs, and gives up after a
// 60-second transport time-out (counted from the exchange's start, across redirects).
//
// A request counts as external work of the main run loop from its start until its handler has been
// posted, so RunLoop::pumpUntilIdle() waits for it. The request holds its client object, and the
// handlers with what they capture, until the handler has run on the main loop; the handlers are
// destroyed there too, never on another thread. With an owner set (setOwner), the handlers run
// only if the owner still lives when the result reaches the main loop; otherwise the result is
// dropped and the handlers are destroyed unrun, so a screen that went away is never touched.
//
// Redirects: up to kMaximumRedirects are followed while each one stays on the same host (same
// scheme and port) or goes from http to https on the same host (mayFollowRedirect); the method and
// body are sent again, except after a 303, which is followed with a GET. Any other redirect, or
// one more than the limit, is a failure.
//
// Failure: a transport error, a status outside 200..299 (after the redirects followed), an answer
// body larger than the maximum (setMaximumBodySize), or, when acceptable content types are set, a
// 2xx answer of another type. TLS peers are always verified. No failure text holds a query string.
#include "kit/foundation/Json.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <functional>

namespace kit::net {

using Params = std::map<std::string, std::string>;

struct Response {
    long status = 0;
    std::string contentType;  // as sent, e.g. "application/json; charset=utf-8"
    std::string body;         // raw bytes
    // The body read as JSON (kit::readJson) before the handler runs, when the client was told to
    // (setReadsJson); otherwise nothing.
    std::optional<JsonRead> json;
};

struct HttpError {
    long status = 0;          // 0 for a transport error
    // What went wrong, with the address but never its query string, e.g.
    // "HTTP 500 for http://127.0.0.1:8080/app/index.php".
    std::string description;
};

struct FilePart {
    std::string field;        // form field name, e.g. "file"
    std::string fileName;     // e.g. "avatar.png"
    std::string mimeType;     // e.g. "image/png"
    std::string data;         // bytes
};

class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    using Success = std::function<void(const Response&)>;
    using Failure = std::function<void(const HttpError&)>;

    static std::shared_ptr<HttpClient> create();

    // Restricts the acceptable answer content types (compared on the media type, without
    // parameters, ignoring case). Empty, the default, accepts any type.
    void setAcceptableContentTypes(std::vector<std::string> types);
    void setTimeout(double seconds);  // default 60
    // The largest answer body accepted, in bytes; a longer one fails the exchange. Applies to the
    // body of each redirect answer as well.
    void setMaximumBodySize(std::size_t bytes);
    // Ties the handlers to an object (a screen): once it is gone, a result is dropped unhandled.
    void setOwner(std::weak_ptr<const void> owner);
    // Reads the body of a successful answer as JSON before the handler runs (Response::json); a
    // large answer away from the main thread.
    void setReadsJson(bool reads);

    // Each call starts one exchange; call them on the main thread.
    // GET with the pairs as the query string of `url`.
    void GET(const std::string& url, const Params& params, Success onSuccess, Failure onFailure);
    // POST with the pairs form-encoded in the body (application/x-www-form-urlencoded).
    void POST(const std::string& url, const Params& params, Success onSuccess, Failure onFailure);
    // POST as multipart/form-data: one plain field per pair, then the file parts.
    void POSTMultipart(const std::string& url, const Params& params, std::vector<FilePart> files,
                       Success onSuccess, Failure onFailure);

    // Percent-encoding of one key or value (ALPHA, DIGIT and -._~ as they are, every other byte
    // as %XX in uppercase hexadecimal), and the joined "k=v&k=v" form of the pairs.
    static std::string percentEncode(const std::string& text);
    static std::string formEncode(const Params& params);

    static constexpr std::size_t kDefaultMaximumBodySize = 16 * 1024 * 1024;
    static constexpr int kMaximumRedirects = 5;
    // The most exchanges that run at once, each over a connection of its own.
    static std::size_t mostConnections();
    // Closes the connections kept open: at once when no exchange runs, else when the last one
    // ends. A test service calls this before it stops, so that no kept connection holds it up.
    // This and cancelAll() are called on the main loop's thread, as the exchanges are started.
    static void closeIdleConnections();
    // Drops every exchange under way: their handlers are destroyed unrun and their connections
    // closed. For a test that ends with requests running.
    static void cancelAll();

private:
    // Only create() can name the key; the constructor is public so that make_shared can call it.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit HttpClient(Key) {}

private:
    struct Exchange;  // one request: its form, address, encoded pairs, files and settings
    struct Request;   // an exchange with its handlers, from its start to its handler on the main loop
    void send(Exchange exchange, Success onSuccess, Failure onFailure);

    std::vector<std::string> acceptableTypes_;  // lowercase media types
    double timeout_ = 60;
    std::size_t maximumBodySize_ = kDefaultMaximumBodySize;
    std::weak_ptr<const void> owner_;
    bool hasOwner_ = false;
    bool readsJson_ = false;
};

// Whether a redirect from the address `from` to `to` may be followed: both http or https, the same
// host (ignoring case), and either the same scheme and port or from http to https.
bool mayFollowRedirect(std::string_view from, std::string_view to);

}  // namespace kit::net
