#include "kit/web/HttpServer.h"

#include "kit/foundation/Url.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace kit::web {

namespace {

using Clock = std::chrono::steady_clock;

// The longest chunk-size line (hexadecimal digits and extensions).
constexpr std::size_t kLongestChunkLine = 1024;

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether `text` holds only the characters a header value may (no control characters but tab).
bool isFieldValue(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

}  // namespace

// --- the request ---

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return {};
}

std::string HttpRequest::param(std::string_view name, bool* found) const {
    const auto pairs = queryPairs(query);
    const auto it = pairs.find(std::string(name));
    if (found) *found = it != pairs.end();
    return it == pairs.end() ? std::string() : it->second;
}

std::string HttpRequest::cookie(std::string_view name) const {
    std::string value;
    for (const auto& [key, line] : headers) {
        if (key != "cookie") continue;
        std::string_view rest = line;
        while (!rest.empty()) {
            const auto semicolon = std::min(rest.find(';'), rest.size());
            const std::string_view piece = trimmed(rest.substr(0, semicolon));
            rest.remove_prefix(std::min(semicolon + 1, rest.size()));
            const auto equals = piece.find('=');
            if (equals != std::string_view::npos && trimmed(piece.substr(0, equals)) == name) {
                value = std::string(trimmed(piece.substr(equals + 1)));
            }
        }
    }
    return value;
}

std::string HttpResponse::serialize(bool keepAlive) const {
    std::string out;
    out.reserve(body.size() + 512);
    out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ").append(reasonOf(status)).append("\r\n");
    if (!contentType.empty()) out.append("Content-Type: ").append(contentType).append("\r\n");
    for (const auto& [name, value] : headers) out.append(name).append(": ").append(value).append("\r\n");
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    out.append(keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
    out.append(body);
    return out;
}

// --- reading requests ---

RequestReader::State RequestReader::fail(int status) {
    failure_ = status;
    buffer_.clear();
    scanned_ = 0;
    phase_ = Phase::Head;
    return State::Failed;
}

bool RequestReader::readHead(std::string_view head) {
    request_ = HttpRequest{};
    const auto firstEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, firstEnd);
    const auto space1 = line.find(' ');
    const auto space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
    if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos) {
        failure_ = 400;
        return false;
    }
    const std::string_view method = line.substr(0, space1);
    const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = line.substr(space2 + 1);
    if (!isToken(method) || target.empty() || target.front() != '/' || !isFieldValue(target)) {
        failure_ = 400;
        return false;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        failure_ = version.starts_with("HTTP/") ? 505 : 400;
        return false;
    }
    request_.method = std::string(method);
    const auto question = target.find('?');
    request_.path = percentDecode(target.substr(0, question));
    if (question != std::string_view::npos) request_.query = std::string(target.substr(question + 1));

    std::string_view rest = firstEnd == std::string_view::npos ? std::string_view() : head.substr(firstEnd + 2);
    while (!rest.empty()) {
        const auto end = std::min(rest.find("\r\n"), rest.size());
        const std::string_view field = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 2, rest.size()));
        const auto colon = field.find(':');
        // No folded lines, no space before the colon.
        if (colon == std::string_view::npos || !isToken(field.substr(0, colon)) || !isFieldValue(field)) {
            failure_ = 400;
            return false;
        }
        request_.headers.emplace_back(lower(field.substr(0, colon)), std::string(trimmed(field.substr(colon + 1))));
    }

    const std::string connection = lower(request_.header("Connection"));
    request_.keepAlive = version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                               : connection.find("keep-alive") != std::string::npos;
    std::string length;
    int lengths = 0;
    bool chunked = false;
    for (const auto& [name, value] : request_.headers) {
        if (name == "content-length") {
            if (lengths++ > 0 && value != length) {
                failure_ = 400;
                return false;
            }
            length = value;
        } else if (name == "transfer-encoding") {
            if (chunked || !equalsIgnoringCase(value, "chunked")) {
                failure_ = 501;
                return false;
            }
            chunked = true;
        }
    }
    if (chunked && lengths > 0) {
        failure_ = 400;
        return false;
    }
    if (chunked) {
        phase_ = Phase::ChunkSize;
        return true;
    }
    std::size_t size = 0;
    if (lengths > 0) {
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), size);
        if (length.empty() || error != std::errc() || end != length.data() + length.size()) {
            failure_ = error == std::errc::result_out_of_range ? 413 : 400;
            return false;
        }
        if (size > limits_.body) {
            failure_ = 413;
            return false;
        }
    }
    left_ = size;
    phase_ = Phase::Body;
    return true;
}

bool RequestReader::takeBody() {
    const std::size_t take = std::min(left_, buffer_.size());
    request_.body.append(buffer_, 0, take);
    buffer_.erase(0, take);
    left_ -= take;
    return left_ == 0;
}

RequestReader::State RequestReader::next() {
    for (;;) {
        switch (phase_) {
        case Phase::Head: {
            // Blank lines before a request are let pass, as RFC 9112 allows.
            while (buffer_.starts_with("\r\n")) {
                buffer_.erase(0, 2);
                scanned_ = 0;
            }
            const auto end = buffer_.find("\r\n\r\n", scanned_);
            if (end == std::string::npos) {
                if (buffer_.size() > limits_.header) return fail(431);
                scanned_ = buffer_.size() < 3 ? 0 : buffer_.size() - 3;
                return State::Incomplete;
            }
            if (end + 4 > limits_.header) return fail(431);
            const bool read = readHead(std::string_view(buffer_).substr(0, end + 2));
            buffer_.erase(0, end + 4);
            scanned_ = 0;
            if (!read) return fail(failure_);
            break;
        }
        case Phase::Body:
            if (!takeBody()) return State::Incomplete;
            phase_ = Phase::Head;
            return State::Complete;
        case Phase::ChunkSize: {
            const auto end = buffer_.find("\r\n");
            if (end == std::string::npos) {
                if (buffer_.size() > kLongestChunkLine) return fail(400);
                return State::Incomplete;
            }
            if (end > kLongestChunkLine) return fail(400);
            const std::string_view line = std::string_view(buffer_).substr(0, end);
            const std::string_view digits = trimmed(line.substr(0, std::min(line.find(';'), line.size())));
            std::size_t size = 0;
            const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
                return fail(error == std::errc::result_out_of_range ? 413 : 400);
            }
            if (size > limits_.body - request_.body.size()) return fail(413);
            buffer_.erase(0, end + 2);
            left_ = size;
            phase_ = size == 0 ? Phase::Trailer : Phase::ChunkData;
            trailer_ = 0;
            break;
        }
        case Phase::ChunkData:
            if (!takeBody()) return State::Incomplete;
            phase_ = Phase::ChunkEnd;
            break;
        case Phase::ChunkEnd:
            if (buffer_.size() < 2) return State::Incomplete;
            if (!buffer_.starts_with("\r\n")) return fail(400);
            buffer_.erase(0, 2);
            phase_ = Phase::ChunkSize;
            break;
        case Phase::Trailer: {
            // Trailer fields are read past, up to the blank line; they count against the header
            // limit.
            const auto end = buffer_.find("\r\n");
            if (end == std::string::npos) {
                if (trailer_ + buffer_.size() > limits_.header) return fail(431);
                return State::Incomplete;
            }
            trailer_ += end + 2;
            if (trailer_ > limits_.header) return fail(431);
            buffer_.erase(0, end + 2);
            if (end == 0) {
                phase_ = Phase::Head;
                return State::Complete;
            }
            break;
        }
        }
    }
}

// --- the server ---

struct HttpServer::Exchange {
    std::weak_ptr<Core> core;
    std::uint64_t connection = 0;
    std::atomic<bool> answered{false};
    std::atomic<bool> gone{false};
    // Server's thread only.
    Clock::time_point expiry = Clock::time_point::max();
    std::function<HttpResponse()> fallback;
};

struct HttpServer::Core {
    struct Connection {
        int fd = -1;
        std::uint64_t id = 0;
        RequestReader reader;
        bool keepAlive = true;
        bool writing = false;  // EPOLLOUT is asked for
        std::string out;
        std::size_t sent = 0;
        std::shared_ptr<Exchange> exchange;  // the request being answered, while it is
        Clock::time_point since;             // when the current phase began
        std::size_t readTotal = 0;           // bytes read while waiting for the answer

        explicit Connection(RequestReader::Limits limits) : reader(limits) {}
    };

    std::weak_ptr<Core> self;
    Handler handler;
    Limits limits;
    int listener = -1;
    int spare = -1;  // a descriptor kept to be let go when they run out (see accept)
    int epoll = -1;
    int wake = -1;  // an eventfd: answers are waiting, or the server is to stop
    std::thread thread;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
    std::uint64_t nextId = 1;

    std::mutex mutex;  // guards what follows
    std::vector<std::pair<std::shared_ptr<Exchange>, HttpResponse>> outbox;
    bool stopping = false;

    ~Core() {
        for (int fd : {listener, epoll, wake, spare}) {
            if (fd >= 0) ::close(fd);
        }
    }

    // Any thread: `response` answers `exchange` (sent from the server's thread).
    void post(std::shared_ptr<Exchange> exchange, HttpResponse response) {
        bool first = false;
        {
            std::lock_guard lock(mutex);
            first = outbox.empty();
            outbox.emplace_back(std::move(exchange), std::move(response));
        }
        // Answers that come together wake the server once: it takes the whole outbox.
        if (first) signal();
    }

    void signal() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
    }

    void watch(Connection& c, bool out) {
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP | (out ? EPOLLOUT : 0u);
        ev.data.u64 = c.id;
        ::epoll_ctl(epoll, EPOLL_CTL_MOD, c.fd, &ev);
        c.writing = out;
    }

    void close(std::uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        auto& c = *it->second;
        if (c.exchange) c.exchange->gone = true;
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
        ::close(c.fd);
        connections.erase(it);
    }

    void accept() {
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0 && (errno == EMFILE || errno == ENFILE) && spare >= 0) {
                // Out of descriptors: the waiting connection is taken with the spare one and
                // closed, else the listener would stay ready and the loop spin.
                ::close(spare);
                const int refused = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (refused >= 0) ::close(refused);
                spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (refused < 0) return;
                continue;
            }
            if (fd < 0) return;
            if (connections.size() >= limits.connections) {
                ::close(fd);
                continue;
            }
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto c = std::make_unique<Connection>(limits);
            c->fd = fd;
            c->id = nextId++;
            c->since = Clock::now();
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP;
            ev.data.u64 = c->id;
            if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
                ::close(fd);
                continue;
            }
            connections.emplace(c->id, std::move(c));
        }
    }

    // Starts sending `response` on `c` (the answer to its current request).
    void answer(Connection& c, const HttpResponse& response) {
        if (c.exchange) {
            c.exchange->answered = true;
            c.exchange.reset();
        }
        c.out = response.serialize(c.keepAlive);
        c.sent = 0;
        c.since = Clock::now();
        flush(c);
    }

    // Writes what is left of the answer; once it is out, reads the next request (or closes).
    void flush(Connection& c) {
        const std::uint64_t id = c.id;
        while (c.sent < c.out.size()) {
            const auto n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!c.writing) watch(c, true);
                return;
            }
            if (n <= 0) return close(id);
            c.sent += static_cast<std::size_t>(n);
        }
        c.out.clear();
        c.sent = 0;
        if (c.writing) watch(c, false);
        if (!c.keepAlive) return close(id);
        c.since = Clock::now();
        c.readTotal = 0;
        serve(c);
    }

    // Reads the requests that are in and hands the next complete one to the handler.
    void serve(Connection& c) {
        const std::uint64_t id = c.id;
        if (c.exchange || !c.out.empty()) return;
        const bool hadHeaders = c.reader.headersRead();
        switch (c.reader.next()) {
        case RequestReader::State::Incomplete:
            // The body's time runs from the header's end.
            if (!hadHeaders && c.reader.headersRead()) c.since = Clock::now();
            return;
        case RequestReader::State::Failed: {
            HttpResponse refusal{.status = c.reader.failure(), .contentType = "text/plain; charset=utf-8", .headers = {},
                                 .body = std::string(reasonOf(c.reader.failure())) + "\n"};
            c.keepAlive = false;
            return answer(c, refusal);
        }
        case RequestReader::State::Complete: break;
        }
        HttpRequest& request = c.reader.request();
        c.keepAlive = request.keepAlive;
        auto exchange = std::make_shared<Exchange>();
        exchange->core = self;
        exchange->connection = id;
        c.exchange = exchange;
        c.since = Clock::now();
        try {
            handler(request, Reply(exchange));
        } catch (const std::exception&) {
            Reply(exchange).send({.status = 500, .contentType = "text/plain; charset=utf-8", .headers = {},
                                  .body = "The server failed\n"});
        }
    }

    void readable(Connection& c) {
        const std::uint64_t id = c.id;
        char buffer[16 * 1024];
        for (;;) {
            const auto n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The client closed (or half-closed) or failed: nobody is left to answer.
            if (n <= 0) return close(id);
            // The header's time runs from the request's first byte.
            if (!c.reader.started() && !c.exchange && c.out.empty()) c.since = Clock::now();
            c.reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
            if (c.exchange || !c.out.empty()) {
                // Sent ahead while an answer is due: kept, up to one more request's worth.
                c.readTotal += static_cast<std::size_t>(n);
                if (c.readTotal > limits.header + limits.body) return close(id);
            }
            if (static_cast<std::size_t>(n) < sizeof buffer) break;
        }
        serve(c);
    }

    void deliver() {
        std::uint64_t count = 0;
        [[maybe_unused]] auto got = ::read(wake, &count, sizeof count);
        std::vector<std::pair<std::shared_ptr<Exchange>, HttpResponse>> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(outbox);
        }
        for (auto& [exchange, response] : ready) {
            auto it = connections.find(exchange->connection);
            if (it == connections.end() || it->second->exchange != exchange) continue;
            answer(*it->second, response);
        }
    }

    // Cuts what took too long and answers the parked requests whose time is up; returns how long
    // epoll may sleep.
    int sweep() {
        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        std::vector<std::uint64_t> late;
        std::vector<std::uint64_t> expired;
        for (auto& [id, c] : connections) {
            Clock::time_point deadline;
            if (c->exchange) {
                deadline = c->exchange->expiry;
                if (deadline <= now) expired.push_back(id);
            } else {
                const auto allowed = !c->out.empty()          ? limits.writeTime
                                     : c->reader.headersRead() ? limits.bodyTime
                                     : c->reader.started()     ? limits.headerTime
                                                               : limits.idleTime;
                deadline = c->since + allowed;
                if (deadline <= now) late.push_back(id);
            }
            next = std::min(next, deadline);
        }
        for (auto id : late) close(id);
        for (auto id : expired) {
            auto it = connections.find(id);
            if (it == connections.end() || !it->second->exchange) continue;
            auto exchange = it->second->exchange;
            exchange->expiry = Clock::time_point::max();
            if (exchange->answered.exchange(true) || !exchange->fallback) continue;
            answer(*it->second, exchange->fallback());
        }
        if (!late.empty() || !expired.empty()) return 0;
        if (next == Clock::time_point::max()) return -1;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
    }

    void loop() {
        epoll_event events[64];
        for (;;) {
            const int timeout = sweep();
            const int n = ::epoll_wait(epoll, events, 64, timeout);
            bool stop = false;
            for (int i = 0; i < n; ++i) {
                const std::uint64_t id = events[i].data.u64;
                if (id == 0) {
                    accept();
                    continue;
                }
                if (id == ~std::uint64_t(0)) {
                    deliver();
                    std::lock_guard lock(mutex);
                    stop = stopping;
                    continue;
                }
                auto it = connections.find(id);
                if (it == connections.end()) continue;
                auto& c = *it->second;
                if (events[i].events & (EPOLLERR | EPOLLHUP)) {
                    close(id);
                    continue;
                }
                if (events[i].events & EPOLLOUT) {
                    flush(c);
                    if (!connections.contains(id)) continue;
                }
                if (events[i].events & (EPOLLIN | EPOLLRDHUP)) readable(c);
            }
            if (stop) break;
        }
        deliver();
        std::vector<std::uint64_t> all;
        for (const auto& entry : connections) all.push_back(entry.first);
        for (auto id : all) close(id);
    }
};

void HttpServer::Reply::send(HttpResponse response) const {
    if (exchange_->answered.exchange(true)) return;
    if (auto core = exchange_->core.lock()) core->post(exchange_, std::move(response));
}

bool HttpServer::Reply::open() const {
    return !exchange_->answered && !exchange_->gone && !exchange_->core.expired();
}

void HttpServer::Reply::expireAt(Clock::time_point at, std::function<HttpResponse()> fallback) const {
    exchange_->expiry = at;
    exchange_->fallback = std::move(fallback);
}

HttpServer::HttpServer(Handler handler, Limits limits) : core_(std::make_shared<Core>()) {
    core_->self = core_;
    core_->handler = std::move(handler);
    core_->limits = limits;
}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(const std::string& address, int port, std::string& error) {
    auto& core = *core_;
    if (core.thread.joinable()) {
        error = "already serving";
        return false;
    }
    const auto refuse = [&](const std::string& why) {
        error = why;
        for (int* fd : {&core.listener, &core.epoll, &core.wake, &core.spare}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        return false;
    };
    sockaddr_in at{};
    at.sin_family = AF_INET;
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
        return refuse("cannot listen on " + address + ":" + std::to_string(port));
    }
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    core.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Only SO_REUSEADDR: a port another program listens on is refused, not shared.
    int yes = 1;
    ::setsockopt(core.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (core.listener < 0 || ::bind(core.listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(core.listener, SOMAXCONN) != 0) {
        return refuse("cannot listen on " + address + ":" + std::to_string(port) + " (is the port in use?)");
    }
    socklen_t size = sizeof at;
    ::getsockname(core.listener, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    core.epoll = ::epoll_create1(EPOLL_CLOEXEC);
    core.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    core.spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (core.epoll < 0 || core.wake < 0) return refuse("cannot wait for connections: " + std::string(std::strerror(errno)));
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;
    ::epoll_ctl(core.epoll, EPOLL_CTL_ADD, core.listener, &ev);
    ev.data.u64 = ~std::uint64_t(0);
    ::epoll_ctl(core.epoll, EPOLL_CTL_ADD, core.wake, &ev);
    {
        std::lock_guard lock(core.mutex);
        core.stopping = false;
    }
    core.thread = std::thread([&core] { core.loop(); });
    return true;
}

void HttpServer::stop() {
    auto& core = *core_;
    if (!core.thread.joinable()) return;
    {
        std::lock_guard lock(core.mutex);
        core.stopping = true;
    }
    core.signal();
    core.thread.join();
}

}  // namespace kit::web
