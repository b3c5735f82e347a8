#include "kit/web/WebScreen.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/TextField.h"
#include "kit/web/Drawing.h"
#include "kit/web/HttpServer.h"
#include "kit/web/PageRequests.h"
#include "kit/web/Touches.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>

namespace kit::web {

namespace {

using Clock = std::chrono::steady_clock;

// The token's random bytes.
constexpr std::size_t kTokenBytes = 32;

const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string dumped(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse plain(int status, const std::string& text) {
    return {.status = status, .contentType = "text/plain; charset=utf-8", .headers = {}, .body = text + "\n"};
}

HttpResponse jsonAnswer(std::string body) {
    return {.status = 200, .contentType = "application/json; charset=utf-8", .headers = {}, .body = std::move(body)};
}

// The page's safety headers, on every answer.
HttpResponse guarded(HttpResponse response) {
    response.headers.insert(response.headers.end(), {{"X-Content-Type-Options", "nosniff"},
                                                     {"Cache-Control", "no-store"},
                                                     {"Referrer-Policy", "no-referrer"},
                                                     {"X-Frame-Options", "DENY"},
                                                     {"Content-Security-Policy", kContentSecurityPolicy}});
    return response;
}

const HttpResponse& stoppingAnswer() {
    static const HttpResponse answer = guarded(plain(503, "The application is stopping"));
    return answer;
}

// Random bytes from the kernel (getrandom, else /dev/urandom) as hexadecimal; "" when neither gives
// them.
std::string randomToken() {
    unsigned char bytes[kTokenBytes];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const auto n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof bytes) {
        const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        got = 0;
        while (fd >= 0 && got < sizeof bytes) {
            const auto n = ::read(fd, bytes + got, sizeof bytes - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (fd >= 0) ::close(fd);
        if (got < sizeof bytes) return {};
    }
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The page's own files: they hold no secret and nothing of the screen, so a tab reloaded after
// the page took the token out of its address gets them without it.
bool isPageFile(const HttpRequest& req) {
    return (req.method == "GET" || req.method == "HEAD") &&
           (req.path == "/" || req.path == "/page.js" || req.path == "/page.css");
}

}  // namespace

struct WebScreen::State : std::enable_shared_from_this<State> {
    State(sim::Driver& d, sim::Screen::WindowSource w)
        : driver(d), window(std::move(w)), touches(window), token(randomToken()) {}

    struct Pending {
        Action action;
        HttpServer::Reply reply;
    };

    sim::Driver& driver;
    sim::Screen::WindowSource window;
    Touches touches;
    const std::string token;
    std::unique_ptr<HttpServer> server;
    std::atomic<int> port{0};  // read on the server's thread
    bool hooked = false;  // the run loop calls refresh after its work
    std::function<void()> onQuit;
    // Tells this run's versions from another's (a page left open while mivo started again).
    const std::uint64_t run = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());

    mutable std::mutex mutex;  // guards what follows
    nlohmann::json screen;      // the last drawing (null before the first)
    std::string screenText;     // and as it was sent, to tell a change
    std::uint64_t version = 0;  // counts the drawings that differed from the one before
    std::uint64_t drawings = 0;
    bool stopping = false;
    std::chrono::milliseconds longPoll{std::chrono::seconds(25)};
    std::vector<HttpServer::Reply> waiting;  // pages waiting for a change
    std::deque<Pending> actions;             // actions not run yet
    bool acting = false;                     // an action is on its way to the main loop, or running there

    // The field being edited, and its number: a new field (or the same one edited again) gets a
    // new number, so the page knows to start its keyboard afresh.
    std::weak_ptr<ui::TextField> editingField;
    std::uint64_t editingKey = 0;

    // Main loop.
    void refresh() {
        nlohmann::json json;
        std::string text;
        try {
            auto drawing = draw(window ? window() : nullptr);
            json = toJson(drawing);
            if (drawing.editing) {
                if (editingField.lock() != drawing.editing->field) {
                    editingField = drawing.editing->field;
                    ++editingKey;
                }
                json["editing"]["key"] = editingKey;
            } else {
                editingField.reset();
            }
            text = driver.screen().render();
        } catch (const std::exception& e) {
            // A fault while laying the screen out (a data source throwing) is shown, not thrown.
            json = {{"shapes", nlohmann::json::array()}, {"editing", nullptr}, {"title", ""}};
            text = std::string("error: ") + e.what() + "\n";
        }
        json["text"] = sim::visible(text, true);
        std::string body = dumped(json);
        std::vector<HttpServer::Reply> answered;
        std::string composed;
        {
            std::lock_guard lock(mutex);
            ++drawings;
            if (body == screenText) return;
            screenText = std::move(body);
            screen = std::move(json);
            ++version;
            answered.swap(waiting);
            composed = dumped(composeLocked());
        }
        const HttpResponse response = guarded(jsonAnswer(std::move(composed)));
        for (const auto& reply : answered) reply.send(response);
    }

    // {"run", "version", "screen"}, with what an action said. Called with `mutex` held.
    nlohmann::json composeLocked(nlohmann::json said = nlohmann::json::object()) const {
        said["run"] = run;
        said["version"] = version;
        said["screen"] = screen;
        return said;
    }
    HttpResponse screenNow() const {
        std::lock_guard lock(mutex);
        if (stopping) return plain(503, "The application is stopping");
        if (version == 0) return plain(503, "The screen is not drawn yet");
        return jsonAnswer(dumped(composeLocked()));
    }

    bool holdsToken(const HttpRequest& req) const { return sameSecret(tokenOf(req), token); }

    // Server's thread, before a request's body is read: only requests addressed to this server by
    // its loopback name, carrying this run's token, get further. Without the token, only a plain
    // request for one of the page's own files does: no body, and its answer closes the connection
    // (pageFile), so a stranger's connection lives no longer than its head's time and one answer.
    // A refusal closes the connection.
    std::optional<HttpResponse> gate(const HttpRequest& req) const {
        const std::string host = req.header("Host");
        const auto colon = host.rfind(':');
        const std::string name = host.substr(0, colon);
        if (colon == std::string::npos || host.substr(colon + 1) != std::to_string(port) ||
            (name != "127.0.0.1" && name != "localhost")) {
            return guarded(plain(403, "This screen answers only at http://127.0.0.1:" + std::to_string(port) + "/"));
        }
        bool given = false;
        const std::string carried = tokenOf(req, &given);
        if (sameSecret(carried, token) || (!given && isPageFile(req) && !carriesBody(req))) return std::nullopt;
        return guarded(plain(403, "This screen opens only at the address mivo printed when it started"));
    }

    // An action must come from the page itself: JSON, from this origin. The refusal, if not.
    std::optional<HttpResponse> refusedAction(const HttpRequest& req) const {
        const std::string origin = req.header("Origin");
        const std::string suffix = ":" + std::to_string(port);
        if (!origin.empty() && origin != "http://127.0.0.1" + suffix && origin != "http://localhost" + suffix) {
            return plain(403, "Actions come only from the page itself");
        }
        const std::string site = req.header("Sec-Fetch-Site");
        if (!site.empty() && site != "same-origin" && site != "none") {
            return plain(403, "Actions come only from the page itself");
        }
        if (!req.header("Content-Type").starts_with("application/json")) {
            return plain(415, "Actions are sent as application/json");
        }
        return std::nullopt;
    }

    // Server's thread: queues one action for the main loop, which answers with what it said and
    // the screen after it. False when the path names no action.
    bool act(const HttpRequest& req, const HttpServer::Reply& reply) {
        if (!isAction(req.path)) return false;
        if (auto refusal = refusedAction(req)) {
            reply.send(guarded(std::move(*refusal)));
            return true;
        }
        std::string why;
        auto action = readAction(req.path, req.body, why);
        if (!action) {
            reply.send(guarded(plain(400, why)));
            return true;
        }
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                reply.send(stoppingAnswer());
                return true;
            }
            actions.push_back({std::move(*action), reply});
            if (acting) return true;
            acting = true;
        }
        postNextAction();
        return true;
    }

    void postNextAction() {
        RunLoop::main().post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->runNextAction();
        });
    }

    // Main loop: what one action does, as the page is told it.
    nlohmann::json perform(const Action& action) {
        struct Perform {
            State& s;
            nlohmann::json operator()(const action::Click& a) const { return said(s.touches.click({a.x, a.y})); }
            nlohmann::json operator()(const action::Drag& a) const {
                return said(s.touches.drag({a.x0, a.y0}, {a.x1, a.y1}));
            }
            nlohmann::json operator()(const action::Type& a) const { return said(s.touches.type(a.text)); }
            nlohmann::json operator()(const action::Return&) const { return said(s.touches.pressReturn()); }
            nlohmann::json operator()(const action::Command& a) const {
                const std::string echo = s.driver.echo(a.line);
                auto json = said(s.driver.execute(a.line));
                if (s.driver.quitRequested() && s.onQuit) s.onQuit();
                json["echo"] = sim::visible(echo);
                return json;
            }
            static nlohmann::json said(const std::string& answer) { return {{"answer", answer}}; }
        };
        return std::visit(Perform{*this}, action);
    }

    // Main loop: runs the oldest action waiting, answers it, and hands the next one over.
    void runNextAction() {
        std::optional<Pending> pending;
        {
            std::lock_guard lock(mutex);
            if (actions.empty() || stopping) {
                acting = false;
                return;
            }
            pending.emplace(std::move(actions.front()));
            actions.pop_front();
        }
        nlohmann::json said;
        try {
            said = perform(pending->action);
        } catch (const std::exception& e) {
            said = {{"answer", std::string("error: ") + e.what()}};
        }
        refresh();
        std::string body;
        {
            std::lock_guard lock(mutex);
            body = dumped(composeLocked(std::move(said)));
        }
        pending->reply.send(guarded(jsonAnswer(std::move(body))));
        {
            std::lock_guard lock(mutex);
            if (actions.empty() || stopping) {
                acting = false;
                return;
            }
        }
        postNextAction();
    }

    // Server's thread: GET /screen?since=V.
    void screenSince(const HttpRequest& req, const HttpServer::Reply& reply) {
        bool given = false;
        const std::string text = req.param("since", &given);
        std::uint64_t since = 0;
        if (given) {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), since);
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
                return reply.send(guarded(plain(400, "since is a version number")));
            }
        }
        std::unique_lock lock(mutex);
        if (!stopping && (version == 0 || version == since)) {
            // Parked until the screen changes (refresh answers it) or the long poll's time is up.
            std::erase_if(waiting, [](const HttpServer::Reply& r) { return !r.open(); });
            waiting.push_back(reply);
            reply.expireAt(Clock::now() + longPoll, [weak = weak_from_this()] {
                auto self = weak.lock();
                if (!self) return stoppingAnswer();
                self->forgetAnswered();
                return guarded(self->screenNow());
            });
            return;
        }
        lock.unlock();
        reply.send(guarded(screenNow()));
    }

    // Lets go of the waiting pages already answered, or gone.
    void forgetAnswered() {
        std::lock_guard lock(mutex);
        std::erase_if(waiting, [](const HttpServer::Reply& r) { return !r.open(); });
    }

    void handle(HttpRequest& req, const HttpServer::Reply& reply) {
        const std::string& path = req.path;
        if (req.method == "GET" || req.method == "HEAD") {
            if (path == "/") return reply.send(pageFile(req, "text/html; charset=utf-8", kPageHtml));
            if (path == "/page.js") return reply.send(pageFile(req, "text/javascript; charset=utf-8", kPageScript));
            if (path == "/page.css") return reply.send(pageFile(req, "text/css; charset=utf-8", kPageStyle));
            if (path == "/screen") return screenSince(req, reply);
            if (path.starts_with("/image/") && path.find('/', 7) == std::string::npos) {
                return picture(path.substr(7), reply);
            }
        } else if (req.method == "POST") {
            if (act(req, reply)) return;
        }
        reply.send(guarded(plain(404, "Not here")));
    }

    // One of the page's own files; asked for without the token, its answer ends the connection.
    HttpResponse pageFile(const HttpRequest& req, const char* type, const char* file) const {
        HttpResponse response = guarded({200, type, {}, file});
        if (!holdsToken(req)) response.headers.emplace_back("Connection", "close");
        return response;
    }

    static void picture(const std::string& name, const HttpServer::Reply& reply) {
        const std::string path = imageFile(name);
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in) return reply.send(guarded(plain(404, "No such picture")));
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const bool png = path.ends_with(".png");
        const bool jpeg = path.ends_with(".jpg") || path.ends_with(".jpeg");
        auto response = guarded({200, png ? "image/png" : jpeg ? "image/jpeg" : "application/octet-stream", {}, bytes.str()});
        for (auto& [header, value] : response.headers) {
            if (header == "Cache-Control") value = "max-age=60";
        }
        reply.send(std::move(response));
    }
};

WebScreen::WebScreen(sim::Driver& driver, sim::Screen::WindowSource window)
    : state_(std::make_shared<State>(driver, std::move(window))) {}

WebScreen::~WebScreen() { stop(); }

bool WebScreen::start(int port, std::string& error, ServerLimits limits) {
    auto& s = *state_;
    if (s.server) {
        error = "already serving";
        return false;
    }
    if (s.token.empty()) {
        error = "no random bytes for the page's token";
        return false;
    }
    std::weak_ptr<State> weak = state_;
    auto server = std::make_unique<HttpServer>(
        [weak](HttpRequest& req, HttpServer::Reply reply) {
            if (auto self = weak.lock()) {
                self->handle(req, reply);
            } else {
                reply.send(stoppingAnswer());
            }
        },
        [weak](const HttpRequest& req) -> std::optional<HttpResponse> {
            auto self = weak.lock();
            return self ? self->gate(req) : std::optional(stoppingAnswer());
        },
        limits);
    if (port < 0 || port > 65535 || !server->start("127.0.0.1", port, error)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)";
        return false;
    }
    s.port = server->port();
    s.server = std::move(server);
    {
        std::lock_guard lock(s.mutex);
        s.stopping = false;
    }
    RunLoop::main().setAfterWork([weak] {
        if (auto self = weak.lock()) self->refresh();
    });
    s.hooked = true;
    // The first drawing.
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->refresh();
    });
    return true;
}

void WebScreen::stop() {
    auto& s = *state_;
    if (s.hooked) {
        RunLoop::main().setAfterWork({});
        s.hooked = false;
    }
    std::vector<HttpServer::Reply> waiting;
    std::deque<State::Pending> actions;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        waiting.swap(s.waiting);
        actions.swap(s.actions);
    }
    for (const auto& reply : waiting) reply.send(stoppingAnswer());
    for (const auto& pending : actions) pending.reply.send(stoppingAnswer());
    if (s.server) {
        s.server->stop();
        s.server.reset();
    }
}

int WebScreen::port() const { return state_->port; }

std::string WebScreen::address() const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + "/?token=" + state_->token;
}

const std::string& WebScreen::token() const { return state_->token; }

std::string WebScreen::authorization() const { return "Bearer " + state_->token; }

void WebScreen::setLongPollTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(state_->mutex);
    state_->longPoll = timeout;
}

void WebScreen::setOnQuit(std::function<void()> onQuit) { state_->onQuit = std::move(onQuit); }

void WebScreen::refresh() { state_->refresh(); }

std::uint64_t WebScreen::drawings() const {
    std::lock_guard lock(state_->mutex);
    return state_->drawings;
}

std::uint64_t WebScreen::version() const {
    std::lock_guard lock(state_->mutex);
    return state_->version;
}

int serve(sim::Driver& driver, int port, std::ostream& out, std::ostream& err) {
    WebScreen web(driver);
    std::string error;
    if (!web.start(port, error)) {
        err << "mivo: " << error << "; give another port: mivo --web PORT\n";
        return 2;
    }
    web.setOnQuit([] { RunLoop::main().quit(); });
    out << "mivo: the screen is at " << web.address() << " (open it in a browser; `quit` on its command line ends)"
        << std::endl;
    RunLoop::main().run();
    web.stop();
    return 0;
}

}  // namespace kit::web
