#include "support/LoopbackService.h"

#include "kit/foundation/Url.h"
#include "kit/net/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>

namespace support {
namespace {

bool keyMatches(const RecordedRequest& request, const std::string& key, const std::string& wanted) {
    // An empty wanted value sets no condition, "-" requires the key to be absent, and any other
    // value must equal the field, which looks in the query before the form.
    if (wanted.empty()) return true;
    if (wanted == "-") return !request.has(key);
    return request.has(key) && request.field(key) == wanted;
}

bool matches(const Route& route, const RecordedRequest& request) {
    // All criteria must hold together; an empty path accepts any path.
    return keyMatches(request, "do", route.do_) && keyMatches(request, "p", route.p) &&
           keyMatches(request, "op", route.op) && keyMatches(request, "method", route.method) &&
           (route.path.empty() || route.path == request.path);
}

int specificity(const Route& route) {
    // Counts the criteria given, from 0 to 5, so that answerFor can prefer the more precise of two
    // matching routes.
    int given = 0;
    for (const auto* criterion : {&route.do_, &route.p, &route.op, &route.method, &route.path})
        given += !criterion->empty();
    return given;
}

RecordedRequest record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    // The raw query is cut from the request target and split by kit::queryPairs, not taken from
    // the server's own parsed parameters.
    r.rawQuery = kit::Url::parse(req.target).query;
    r.query = kit::queryPairs(r.rawQuery);
    r.remotePort = req.remote_port;
    r.contentType = req.get_header_value("Content-Type");
    // Headers are copied as the server holds them, with repeated names kept.
    r.headers.assign(req.headers.begin(), req.headers.end());
    return r;
}

// Text for an HTML page: the five characters that mean something there written as references.
std::string htmlText(std::string_view text) {
    // For example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The stand-in for the service's WeChat native-pay page: names the token it was opened with.
Answer weChatPage(const RecordedRequest& request) {
    // The to field is escaped before it goes into the page, so whatever it holds shows as text.
    return {200, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>微信支付</title></head>\n"
            "<body><h1>微信支付</h1><p>扫码支付订单</p><p id=\"to\">" + htmlText(request.field("to")) +
                "</p></body></html>\n"};
}

}  // namespace

std::string RecordedRequest::field(const std::string& key) const {
    // The query wins over the form when a key is in both; a key in neither gives an empty text.
    if (auto it = query.find(key); it != query.end()) return it->second;
    if (auto it = form.find(key); it != form.end()) return it->second;
    return {};
}

bool RecordedRequest::has(const std::string& key) const { return query.contains(key) || form.contains(key); }

std::string RecordedRequest::header(std::string_view name) const {
    // The first header whose name matches, ignoring case; an empty text when none does.
    for (const auto& [key, value] : headers)
        if (kit::equalsIgnoringCase(key, name)) return value;
    return {};
}

// The HTTP server and the thread that runs it.
struct LoopbackService::Server {
    httplib::Server http;
    int port = 0;
    std::thread thread;

    ~Server() { stop(); }

    // Returns once the server's thread, and with it every request being answered, has ended.
    void stop() {
        // A second call returns at once, as does a call when the thread never started; both
        // destructors come through here.
        if (!thread.joinable()) return;
        // The client keeps its connections open, and the server would wait out each kept
        // connection's idle time before it stops: they are closed first.
        kit::net::HttpClient::closeIdleConnections();
        http.stop();
        thread.join();
    }
};

LoopbackService::LoopbackService(int port) : server_(std::make_unique<Server>()) {
    auto respond = [this](RecordedRequest request, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            // The request is kept before its answer is made, so a handler can already find it
            // among the recorded requests.
            if (keepRequests_) requests_.push_back(request);
        }
        const Answer a = answerFor(request);
        // A stall waits before anything is written, with no lock held.
        holdBack(a.stall);
        res.status = a.status;
        for (const auto& [name, value] : a.headers) res.set_header(name, value);
        if (!a.cutAfter) {
            res.set_content(a.body, a.contentType);
            return;
        }
        // The whole length is announced; part of the body goes, then the connection drops.
        res.set_content_provider(a.body.size(), a.contentType,
                                 [body = a.body, cut = std::min(*a.cutAfter, a.body.size())](
                                     std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // For example, a 20-byte body cut after 10: the call at
                                     // offset 0 writes 10 bytes and returns true, and the call at
                                     // offset 10 returns false. The connection then ends with 10
                                     // of the 20 announced bytes sent. The cut is capped at the
                                     // body size.
                                     if (offset < cut) sink.write(body.data() + offset, cut - offset);
                                     return offset < cut;
                                 });
    };
    // The ".*" pattern takes every path.
    server_->http.Get(".*", [respond](const httplib::Request& req, httplib::Response& res) { respond(record(req), res); });
    server_->http.Post(".*", [respond](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& read) {
        RecordedRequest request = record(req);
        if (!req.is_multipart_form_data()) {
            // The whole body is read before answering, and form fields are parsed only from a
            // url-encoded body.
            read([&](const char* data, std::size_t size) {
                request.body.append(data, size);
                return true;
            });
            if (request.contentType.starts_with("application/x-www-form-urlencoded"))
                request.form = kit::queryPairs(request.body);
            respond(std::move(request), res);
            return;
        }
        std::vector<httplib::MultipartFormData> parts;
        // The first callback starts a part, and the second appends data to the part started last.
        read(
            [&](const httplib::MultipartFormData& part) {
                parts.push_back(part);
                return true;
            },
            [&](const char* data, std::size_t size) {
                parts.back().content.append(data, size);
                return true;
            });
        // Parts without a file name become form fields, a later one replacing an earlier one of
        // the same name; partNames keeps every name in order, repeats included.
        for (auto& part : parts) {
            request.partNames.push_back(part.name);
            if (part.filename.empty())
                request.form[part.name] = std::move(part.content);
            else
                request.files.push_back({part.name, part.filename, part.content_type, std::move(part.content)});
        }
        respond(std::move(request), res);
    });

    // A kept connection serves any number of requests (the server's default closes it after 5).
    server_->http.set_keep_alive_max_count(std::numeric_limits<int>::max());
    // Headers and body go out in separate writes: without this, the body of an answer on a kept
    // connection waits for the client's delayed acknowledgement of the headers.
    server_->http.set_tcp_nodelay(true);
    // A port in use is refused (the library's default would let a second server share it), while
    // one left waiting by a closed connection may be bound again.
    server_->http.set_socket_options([](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (port == 0) {
        // Port 0 takes any free port; bind_to_any_port returns that port, or a negative value on
        // failure, which the check below turns into an error.
        server_->port = server_->http.bind_to_any_port("127.0.0.1");
    } else if (server_->http.bind_to_port("127.0.0.1", port)) {
        server_->port = port;
    }
    if (server_->port <= 0)
        throw std::runtime_error(port == 0 ? "the loopback service cannot bind a port"
                                           : "the loopback service cannot bind port " + std::to_string(port));
    // The thread gets the raw Server pointer; Server::stop joins the thread, so the Server
    // outlives it.
    server_->thread = std::thread([server = server_.get()] { server->http.listen_after_bind(); });
    // stop() only takes effect once the server runs.
    while (!server_->http.is_running()) std::this_thread::yield();
}

LoopbackService::~LoopbackService() { stop(); }

void LoopbackService::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a holdBack that is woken sees the flag.
        stopping_ = true;
    }
    stopped_.notify_all();  // stalled answers go at once
    server_->stop();
}

void LoopbackService::holdBack(std::chrono::milliseconds stall) {
    if (stall <= std::chrono::milliseconds(0)) return;
    std::unique_lock lock(mutex_);
    // Returns early once stopping_ is set, whether it was set before the wait or during it.
    stopped_.wait_for(lock, stall, [this] { return stopping_; });
}

void LoopbackService::shapeAnswers(Shape shape) {
    std::lock_guard lock(mutex_);
    shape_ = std::move(shape);
}

int LoopbackService::port() const { return server_->port; }

std::string LoopbackService::baseAddress() const { return "http://127.0.0.1:" + std::to_string(port()); }

LoopbackService::RouteAnswer LoopbackService::on(Route route) {
    std::lock_guard lock(mutex_);
    // A new route answers with a default Answer until its RouteAnswer sets a handler.
    routes_.push_back({std::move(route), [](const RecordedRequest&) { return Answer{}; }});
    // The index is the route's place in routes_, which handle() later passes to setHandler.
    return RouteAnswer(*this, routes_.size() - 1);
}

void LoopbackService::setHandler(std::size_t index, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[index].handler = std::move(handler);
}

void LoopbackService::RouteAnswer::reply(const nlohmann::json& body, int status) {
    replyRaw(body.dump(), "application/json", status);
}

void LoopbackService::RouteAnswer::replyStatus(int status) { replyRaw("", "text/plain", status); }

void LoopbackService::RouteAnswer::replyRaw(std::string body, std::string contentType, int status) {
    // The answer is built once and copied out for each matching request.
    handle([answer = Answer{status, std::move(contentType), std::move(body)}](const RecordedRequest&) { return answer; });
}

void LoopbackService::RouteAnswer::handle(Handler handler) { service_.setHandler(index_, std::move(handler)); }

void LoopbackService::keepRequests(bool keep) {
    std::lock_guard lock(mutex_);
    keepRequests_ = keep;
}

void LoopbackService::answerUnmatched(Handler handler) {
    std::lock_guard lock(mutex_);
    unmatched_ = std::move(handler);
}

Answer LoopbackService::answerFor(const RecordedRequest& request) const {
    Handler handler;
    Handler unmatched;
    Shape shape;
    {
        std::lock_guard lock(mutex_);
        shape = shape_;
        unmatched = unmatched_;
        // Starting at -1 lets a route with no criteria match at all. Since the test is >=, the
        // route added last wins among equally specific matches. With routes {do:"a"} and
        // {do:"a",p:"b"}, a request with do=a and p=b takes the second, and one with only do=a
        // takes the first.
        int best = -1;
        for (const auto& entry : routes_) {
            const int given = specificity(entry.route);
            if (given >= best && matches(entry.route, request)) {
                best = given;
                handler = entry.handler;
            }
        }
    }
    // Outside the lock: a handler may look at the recorded requests.
    Answer given = handler                           ? handler(request)
                   : request.path == kWeChatPagePath ? weChatPage(request)
                   : unmatched                       ? unmatched(request)
                                                     : Answer{404, "application/json", "{}"};
    // The shaper sees every answer, including the 404 fallback and the WeChat page.
    return shape ? shape(request, std::move(given)) : given;
}

std::vector<RecordedRequest> LoopbackService::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so callers read it without holding mutex_, which
    // handlers need since answerFor calls them unlocked.
    return requests_;
}

std::optional<RecordedRequest> LoopbackService::lastRequest() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) return std::nullopt;
    return requests_.back();
}

bool routeMatches(const Route& route, const RecordedRequest& request) { return matches(route, request); }

std::vector<RecordedRequest> LoopbackService::requestsTo(const Route& route) const {
    std::vector<RecordedRequest> found;
    // Filters the copy that requests() returns, matching outside the lock.
    for (auto& request : requests())
        if (matches(route, request)) found.push_back(std::move(request));
    return found;
}

std::vector<RecordedRequest> LoopbackService::requestsTo(const std::string& do_, const std::string& p,
                                                         const std::string& op) const {
    // Path and method are left empty, so they match any request.
    return requestsTo(Route{.do_ = do_, .p = p, .op = op});
}

void LoopbackService::clear() {
    std::lock_guard lock(mutex_);
    // Only the kept requests go; routes, handlers and the shaper stay.
    requests_.clear();
}

}  // namespace support
