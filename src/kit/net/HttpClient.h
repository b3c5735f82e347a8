#pragma once
// The HTTP client: one object per request. The exchange runs on a worker thread with libcurl; the
// success or failure handler then runs on the main run loop. Pairs are written in ascending order
// of key (std::map order, a plain comparison of the key texts). The client sends no headers of its
// own beyond what the form needs, and gives up after a 60-second transport time-out.
//
// A request counts as external work of the main run loop from its start until its handler has been
// posted, so RunLoop::pumpUntilIdle() waits for it. The request holds its client object, and the
// handlers with what they capture, until the handler has run on the main loop; the handlers are
// destroyed there too, never on the worker thread.
//
// Failure: a transport error, a status outside 200..299 (redirects are not followed), or, when
// acceptable content types are set, a 2xx answer of another type. TLS peers are always verified.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <functional>

namespace kit::net {

using Params = std::map<std::string, std::string>;

struct Response {
    long status = 0;
    std::string contentType;  // as sent, e.g. "application/json; charset=utf-8"
    std::string body;         // raw bytes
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

private:
    struct Exchange;  // one request: its form, address, pairs, files and settings
    HttpClient() = default;
    void send(Exchange exchange, Success onSuccess, Failure onFailure);

    std::vector<std::string> acceptableTypes_;  // lowercase media types
    double timeout_ = 60;
};

}  // namespace kit::net
