#include "kit/web/HttpServer.h"

#include "kit/foundation/Url.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace kit::web {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return {};
}

std::string HttpRequest::param(std::string_view name, bool* found) const {
    const auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
    if (found) *found = it != params.end();
    return it == params.end() ? std::string() : it->second;
}

// One request, from its head to its end. The connection's context owns it (libmicrohttpd hands
// the context back with every call for the request, and once more when the request ends); a Reply
// only refers to it.
struct HttpServer::Exchange {
    std::weak_ptr<Core> core;
    MHD_Connection* connection = nullptr;
    HttpRequest request;
    bool handed = false;  // the handler has it (server's thread only)

    // Guarded by the core's mutex.
    bool answered = false;
    bool parked = false;  // its connection is suspended until the answer comes
    bool ended = false;   // the request is over: the connection is gone or answered
    std::optional<HttpResponse> answer;
    Clock::time_point expiry = Clock::time_point::max();
    std::function<HttpResponse()> fallback;
};

struct HttpServer::Core {
    // A connection, for the head's deadline.
    struct Place {
        int fd = -1;
        Clock::time_point since;  // opened, or last answered
        bool awaitingHead = true;
    };

    Handler handler;
    Gate gate;
    Limits limits;
    MHD_Daemon* daemon = nullptr;

    mutable std::mutex mutex;  // guards what follows (and the exchanges' shared parts)
    std::condition_variable timer;
    std::thread timerThread;
    bool stopping = false;
    Clock::time_point wakeAt = Clock::time_point::max();  // when the timer thread wakes next
    std::unordered_map<MHD_Connection*, Place> places;
    std::unordered_map<Exchange*, std::shared_ptr<Exchange>> waiting;  // parked, or with an expiry

    // --- libmicrohttpd's calls, on its thread ---

    static MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char* /*version*/, const char* data, std::size_t* size, void** context) {
        auto& core = *static_cast<Core*>(cls);
        auto* held = static_cast<std::shared_ptr<Exchange>*>(*context);
        if (!held) return core.begin(connection, url, method, context);
        Exchange& exchange = **held;
        if (*size > 0) {
            // A body that grows past the bound ends the connection (its head said no length).
            if (exchange.request.body.size() + *size > core.limits.body) return MHD_NO;
            exchange.request.body.append(data, *size);
            *size = 0;
            return MHD_YES;
        }
        if (!exchange.handed) {
            exchange.handed = true;
            core.hand(*held);
        }
        return core.answerOrPark(*held);
    }

    // A request's head is in: the gate decides before its body is read.
    MHD_Result begin(MHD_Connection* connection, const char* url, const char* method, void** context) {
        auto exchange = std::shared_ptr<Exchange>(new Exchange);
        exchange->core = self;
        exchange->connection = connection;
        HttpRequest& request = exchange->request;
        request.method = method;
        request.path = url;
        MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &collect, &request.headers);
        MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &collect, &request.params);
        {
            std::lock_guard lock(mutex);
            if (auto it = places.find(connection); it != places.end()) it->second.awaitingHead = false;
        }
        *context = new std::shared_ptr<Exchange>(exchange);

        std::optional<HttpResponse> refusal = gate ? gate(request) : std::nullopt;
        if (!refusal && announcedLength(request) > limits.body) {
            refusal = HttpResponse{.status = 413, .contentType = "text/plain; charset=utf-8", .headers = {},
                                   .body = "The body is too large\n"};
        }
        if (!refusal) return MHD_YES;
        // Answered before the body: libmicrohttpd reads no more of this connection and closes it
        // once the answer is out.
        {
            std::lock_guard lock(mutex);
            exchange->answered = true;
        }
        refusal->headers.emplace_back("Connection", "close");
        return queue(connection, std::move(*refusal));
    }

    static std::size_t announcedLength(const HttpRequest& request) {
        const std::string text = request.header("Content-Length");
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (error == std::errc::result_out_of_range) return static_cast<std::size_t>(-1);
        return error == std::errc() && end == text.data() + text.size() ? length : 0;
    }

    static MHD_Result collect(void* cls, MHD_ValueKind, const char* key, std::size_t keySize, const char* value,
                              std::size_t valueSize) {
        static_cast<std::vector<std::pair<std::string, std::string>>*>(cls)->emplace_back(
            std::string(key, keySize), value ? std::string(value, valueSize) : std::string());
        return MHD_YES;
    }

    void hand(const std::shared_ptr<Exchange>& exchange) {
        try {
            handler(exchange->request, Reply(exchange));
        } catch (const std::exception&) {
            Reply(exchange).send({.status = 500, .contentType = "text/plain; charset=utf-8", .headers = {},
                                  .body = "The server failed\n"});
        }
    }

    // The whole request has been handed over: its answer goes out if it is there, else its
    // connection waits, suspended, for Reply::send (or the fallback) to resume it.
    MHD_Result answerOrPark(const std::shared_ptr<Exchange>& exchange) {
        std::unique_lock lock(mutex);
        if (exchange->answer) {
            HttpResponse response = std::move(*exchange->answer);
            exchange->answer.reset();
            exchange->fallback = nullptr;
            waiting.erase(exchange.get());
            lock.unlock();
            return queue(exchange->connection, std::move(response));
        }
        if (stopping) return MHD_NO;
        exchange->parked = true;
        waiting.emplace(exchange.get(), exchange);
        MHD_suspend_connection(exchange->connection);
        return MHD_YES;
    }

    static MHD_Result queue(MHD_Connection* connection, HttpResponse response) {
        auto* body = new std::string(std::move(response.body));
        MHD_Response* answer = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(), body->data(), [](void* text) { delete static_cast<std::string*>(text); }, body);
        if (!answer) {
            delete body;
            return MHD_NO;
        }
        if (!response.contentType.empty()) MHD_add_response_header(answer, "Content-Type", response.contentType.c_str());
        for (const auto& [name, value] : response.headers) MHD_add_response_header(answer, name.c_str(), value.c_str());
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
        MHD_destroy_response(answer);
        return queued;
    }

    // The request is over (answered, or its connection gone): its exchange goes.
    static void onEnded(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto& core = *static_cast<Core*>(cls);
        auto* held = static_cast<std::shared_ptr<Exchange>*>(*context);
        std::function<HttpResponse()> fallback;  // let go outside the lock
        {
            std::lock_guard lock(core.mutex);
            if (held) {
                Exchange& exchange = **held;
                exchange.ended = true;
                exchange.answer.reset();
                fallback = std::move(exchange.fallback);
                core.waiting.erase(&exchange);
            }
            if (auto it = core.places.find(connection); it != core.places.end()) {
                it->second.awaitingHead = true;
                it->second.since = Clock::now();
                core.wakeFor(it->second.since + core.limits.headTime);
            }
        }
        delete held;
        *context = nullptr;
    }

    static void onConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
        auto& core = *static_cast<Core*>(cls);
        std::lock_guard lock(core.mutex);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            // Told before libmicrohttpd closes the socket: the timer thread never cuts a socket
            // that is not this connection's any more.
            core.places.erase(connection);
            return;
        }
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        Place place{.fd = info ? info->connect_fd : -1, .since = Clock::now(), .awaitingHead = true};
        core.places.emplace(connection, place);
        core.wakeFor(place.since + core.limits.headTime);
    }

    // --- answers from any thread ---

    // Called with the lock held: the timer thread wakes by `at`.
    void wakeFor(Clock::time_point at) {
        if (at < wakeAt) {
            wakeAt = at;
            timer.notify_one();
        }
    }

    void deliver(Exchange& exchange, HttpResponse response) {
        std::lock_guard lock(mutex);
        if (exchange.answered || exchange.ended) return;
        exchange.answered = true;
        exchange.answer = std::move(response);
        if (exchange.parked && !stopping) {
            exchange.parked = false;
            MHD_resume_connection(exchange.connection);
        }
    }

    // --- the timer thread: expired parked requests, and heads that took too long ---

    void runTimer() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            const auto now = Clock::now();
            auto next = Clock::time_point::max();
            std::vector<std::shared_ptr<Exchange>> expired;
            for (const auto& [key, exchange] : waiting) {
                if (exchange->answered || exchange->expiry == Clock::time_point::max()) continue;
                if (exchange->expiry <= now) {
                    expired.push_back(exchange);
                } else {
                    next = std::min(next, exchange->expiry);
                }
            }
            for (auto& [connection, place] : places) {
                if (!place.awaitingHead) continue;
                const auto deadline = place.since + limits.headTime;
                if (deadline <= now) {
                    // libmicrohttpd reads the end of the stream and closes the connection itself.
                    if (place.fd >= 0) ::shutdown(place.fd, SHUT_RDWR);
                    place.awaitingHead = false;
                } else {
                    next = std::min(next, deadline);
                }
            }
            if (!expired.empty()) {
                lock.unlock();
                for (auto& exchange : expired) {
                    std::function<HttpResponse()> fallback;
                    {
                        std::lock_guard guard(mutex);
                        fallback = std::move(exchange->fallback);
                        exchange->expiry = Clock::time_point::max();
                    }
                    if (fallback) deliver(*exchange, fallback());
                }
                expired.clear();
                lock.lock();
                continue;
            }
            wakeAt = next;
            if (next == Clock::time_point::max()) {
                timer.wait(lock);
            } else {
                timer.wait_until(lock, next);
            }
            wakeAt = Clock::time_point::min();
        }
    }

    std::weak_ptr<Core> self;
};

void HttpServer::Reply::send(HttpResponse response) const {
    const auto exchange = exchange_.lock();
    if (!exchange) return;
    if (const auto core = exchange->core.lock()) core->deliver(*exchange, std::move(response));
}

bool HttpServer::Reply::open() const {
    const auto exchange = exchange_.lock();
    const auto core = exchange ? exchange->core.lock() : nullptr;
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    return !exchange->answered && !exchange->ended && !core->stopping;
}

void HttpServer::Reply::expireAt(Clock::time_point at, std::function<HttpResponse()> fallback) const {
    const auto exchange = exchange_.lock();
    const auto core = exchange ? exchange->core.lock() : nullptr;
    if (!core) return;
    std::lock_guard lock(core->mutex);
    if (exchange->answered || exchange->ended) return;
    exchange->expiry = at;
    exchange->fallback = std::move(fallback);
    core->waiting.emplace(exchange.get(), exchange);
    core->wakeFor(at);
}

HttpServer::HttpServer(Handler handler, Gate gate, Limits limits) : core_(std::make_shared<Core>()) {
    core_->self = core_;
    core_->handler = std::move(handler);
    core_->gate = std::move(gate);
    core_->limits = limits;
}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(const std::string& address, int port, std::string& error) {
    auto& core = *core_;
    if (core.daemon) {
        error = "already serving";
        return false;
    }
    sockaddr_in at{};
    at.sin_family = AF_INET;
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
        error = "cannot listen on " + address + ":" + std::to_string(port);
        return false;
    }
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    {
        std::lock_guard lock(core.mutex);
        core.stopping = false;
    }
    // One thread polls every connection through epoll; a request waiting for its answer is
    // suspended. A port another program listens on is refused, not shared (no SO_REUSEPORT).
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    core.daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Core::onRequest, &core,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&at),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(core.limits.connections),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, core.limits.connectionMemory,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(core.limits.idleTime.count()),
        MHD_OPTION_NOTIFY_COMPLETED, &Core::onEnded, &core,
        MHD_OPTION_NOTIFY_CONNECTION, &Core::onConnection, &core,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,
        MHD_OPTION_END);
    if (!core.daemon) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + " (is the port in use?)";
        return false;
    }
    const auto* info = MHD_get_daemon_info(core.daemon, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : port;
    core.timerThread = std::thread([&core] { core.runTimer(); });
    return true;
}

void HttpServer::stop() {
    auto& core = *core_;
    if (!core.daemon) return;
    {
        std::lock_guard lock(core.mutex);
        core.stopping = true;
        core.timer.notify_one();
        // Parked requests are woken to be closed: libmicrohttpd stops only without suspended
        // connections.
        for (auto& [key, exchange] : core.waiting) {
            if (!exchange->parked) continue;
            exchange->parked = false;
            MHD_resume_connection(exchange->connection);
        }
    }
    core.timerThread.join();
    MHD_stop_daemon(core.daemon);
    core.daemon = nullptr;
    std::lock_guard lock(core.mutex);
    core.waiting.clear();
    core.places.clear();
}

std::size_t HttpServer::connections() const {
    std::lock_guard lock(core_->mutex);
    return core_->places.size();
}

std::size_t HttpServer::parked() const {
    std::lock_guard lock(core_->mutex);
    return static_cast<std::size_t>(std::count_if(core_->waiting.begin(), core_->waiting.end(),
                                                  [](const auto& entry) { return entry.second->parked; }));
}

}  // namespace kit::web
