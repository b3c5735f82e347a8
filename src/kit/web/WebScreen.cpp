#include "kit/web/WebScreen.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/TextField.h"
#include "kit/web/Drawing.h"
#include "kit/web/HttpServer.h"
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

// The longest text the page may send (a typed text, a command line), and the longest body.
constexpr std::size_t kLongestText = 10000;
constexpr std::size_t kLongestBody = 64 * 1024;
// The token's random bytes.
constexpr std::size_t kTokenBytes = 32;

const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse plain(int status, const std::string& text) {
    return {.status = status, .contentType = "text/plain; charset=utf-8", .headers = {}, .body = text + "\n"};
}

HttpResponse jsonAnswer(std::string body) {
    return {.status = 200, .contentType = "application/json; charset=utf-8", .headers = {}, .body = std::move(body)};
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

// Whether `given` is `secret`, in a time that does not depend on where they differ.
bool sameSecret(const std::string& given, const std::string& secret) {
    if (secret.empty() || given.size() != secret.size()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) {
        differ |= static_cast<unsigned char>(given[i] ^ secret[i]);
    }
    return differ == 0;
}

}  // namespace

struct WebScreen::State : std::enable_shared_from_this<State> {
    State(sim::Driver& d, sim::Screen::WindowSource w)
        : driver(d), window(std::move(w)), touches(window), token(randomToken()) {}

    // Answers one request: with the page's safety headers, and with the token's cookie when the
    // request came by the printed address.
    struct Answer {
        HttpServer::Reply reply;
        std::string setCookie;  // "" when the request carried the cookie already

        HttpResponse finish(HttpResponse response) const {
            response.headers.insert(response.headers.end(), {{"X-Content-Type-Options", "nosniff"},
                                                             {"Cache-Control", "no-store"},
                                                             {"Referrer-Policy", "no-referrer"},
                                                             {"X-Frame-Options", "DENY"},
                                                             {"Content-Security-Policy", kContentSecurityPolicy}});
            if (!setCookie.empty()) response.headers.emplace_back("Set-Cookie", setCookie);
            return response;
        }
        void operator()(HttpResponse response) const { reply.send(finish(std::move(response))); }
    };
    struct Action {
        std::function<std::string(State&)> step;
        Answer answer;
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
    std::string screen;         // the last drawing, as JSON
    std::uint64_t version = 0;  // counts the drawings that differed from the one before
    std::uint64_t drawings = 0;
    bool stopping = false;
    std::chrono::milliseconds longPoll{std::chrono::seconds(25)};
    std::vector<Answer> waiting;  // pages waiting for a change
    std::deque<Action> actions;   // actions not run yet
    bool acting = false;          // an action is on its way to the main loop, or running there

    // The field being edited, and its number: a new field (or the same one edited again) gets a
    // new number, so the page knows to start its keyboard afresh.
    std::weak_ptr<ui::TextField> editingField;
    std::uint64_t editingKey = 0;

    std::string cookieName() const { return "mivo-" + std::to_string(port); }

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
        std::string body = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::vector<Answer> answered;
        std::string composed;
        {
            std::lock_guard lock(mutex);
            ++drawings;
            if (body == screen) return;
            screen = std::move(body);
            ++version;
            answered.swap(waiting);
            composed = composeLocked();
        }
        for (const auto& answer : answered) answer(jsonAnswer(composed));
    }

    // {"version": N, "screen": ...} with `extra` fields in front (JSON members, each ending in a
    // comma). Called with `mutex` held.
    std::string composeLocked(const std::string& extra = {}) const {
        return "{" + extra + "\"run\":" + std::to_string(run) + ",\"version\":" + std::to_string(version) +
               ",\"screen\":" + (screen.empty() ? "null" : screen) + "}";
    }
    std::string compose(const std::string& extra = {}) const {
        std::lock_guard lock(mutex);
        return composeLocked(extra);
    }
    HttpResponse screenNow() const {
        std::lock_guard lock(mutex);
        if (stopping) return plain(503, "The application is stopping");
        if (version == 0) return plain(503, "The screen is not drawn yet");
        return jsonAnswer(composeLocked());
    }

    // Whether the request is addressed to this server by its loopback name.
    bool addressedHere(const HttpRequest& req) const {
        const std::string host = req.header("Host");
        const auto colon = host.rfind(':');
        const std::string name = host.substr(0, colon);
        return colon != std::string::npos && host.substr(colon + 1) == std::to_string(port) &&
               (name == "127.0.0.1" || name == "localhost");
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
    // the screen after it.
    void act(const HttpRequest& req, const Answer& answer,
             const std::function<std::optional<std::function<std::string(State&)>>(const nlohmann::json&)>& read) {
        if (auto refusal = refusedAction(req)) return answer(*refusal);
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return answer(plain(400, "The body is not a JSON object"));
        auto step = read(body);
        if (!step) return answer(plain(400, "The body does not hold what this action needs"));
        {
            std::lock_guard lock(mutex);
            if (stopping) return answer(plain(503, "The application is stopping"));
            actions.push_back({std::move(*step), answer});
            if (acting) return;
            acting = true;
        }
        postNextAction();
    }

    void postNextAction() {
        RunLoop::main().post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->runNextAction();
        });
    }

    // Main loop: runs the oldest action waiting, answers it, and hands the next one over.
    void runNextAction() {
        std::optional<Action> action;
        {
            std::lock_guard lock(mutex);
            if (actions.empty() || stopping) {
                acting = false;
                return;
            }
            action.emplace(std::move(actions.front()));
            actions.pop_front();
        }
        std::string said;
        try {
            said = action->step(*this);
        } catch (const std::exception& e) {
            said = "\"answer\":" + quoted(std::string("error: ") + e.what()) + ",";
        }
        refresh();
        action->answer(jsonAnswer(compose(said)));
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
    void screenSince(const HttpRequest& req, const Answer& answer) {
        bool given = false;
        const std::string text = req.param("since", &given);
        std::uint64_t since = 0;
        if (given) {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), since);
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
                return answer(plain(400, "since is a version number"));
            }
        }
        std::unique_lock lock(mutex);
        if (!stopping && (version == 0 || version == since)) {
            // Parked until the screen changes (refresh answers it) or the long poll's time is up.
            std::erase_if(waiting, [](const Answer& a) { return !a.reply.open(); });
            waiting.push_back(answer);
            answer.reply.expireAt(Clock::now() + longPoll, [weak = weak_from_this(), answer] {
                auto self = weak.lock();
                return answer.finish(self ? self->screenNow() : plain(503, "The application is stopping"));
            });
            return;
        }
        lock.unlock();
        answer(screenNow());
    }

    void handle(HttpRequest& req, HttpServer::Reply reply) {
        Answer answer{reply, {}};
        if (!addressedHere(req)) {
            return answer(plain(403, "This screen answers only at http://127.0.0.1:" + std::to_string(port) + "/"));
        }
        bool byAddress = false;
        const std::string given = req.param("token", &byAddress);
        byAddress = byAddress && sameSecret(given, token);
        if (!byAddress && !sameSecret(req.cookie(cookieName()), token)) {
            return answer(plain(403, "This screen opens only at the address mivo printed when it started"));
        }
        if (byAddress) answer.setCookie = cookieName() + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";

        const std::string& path = req.path;
        if (req.method == "GET") {
            if (path == "/") return answer({200, "text/html; charset=utf-8", {}, kPageHtml});
            if (path == "/page.js") return answer({200, "text/javascript; charset=utf-8", {}, kPageScript});
            if (path == "/page.css") return answer({200, "text/css; charset=utf-8", {}, kPageStyle});
            if (path == "/screen") return screenSince(req, answer);
            if (path.starts_with("/image/") && path.find('/', 7) == std::string::npos) return picture(path.substr(7), answer);
        } else if (req.method == "POST") {
            if (post(req, answer)) return;
        }
        answer(plain(404, "Not here"));
    }

    void picture(const std::string& name, const Answer& answer) {
        const std::string path = imageFile(name);
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in) return answer(plain(404, "No such picture"));
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const bool png = path.ends_with(".png");
        const bool jpeg = path.ends_with(".jpg") || path.ends_with(".jpeg");
        HttpResponse response{200, png ? "image/png" : jpeg ? "image/jpeg" : "application/octet-stream", {}, bytes.str()};
        auto finished = answer.finish(std::move(response));
        for (auto& [header, value] : finished.headers) {
            if (header == "Cache-Control") value = "max-age=60";
        }
        answer.reply.send(std::move(finished));
    }

    // The actions; false when `req` names none.
    bool post(const HttpRequest& req, const Answer& reply) {
        const auto number = [](const nlohmann::json& body, const char* key) -> std::optional<double> {
            auto it = body.find(key);
            if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
            return it->get<double>();
        };
        const auto words = [](const nlohmann::json& body, const char* key) -> std::optional<std::string> {
            auto it = body.find(key);
            if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kLongestText) {
                return std::nullopt;
            }
            return it->get<std::string>();
        };
        using Step = std::optional<std::function<std::string(State&)>>;
        const auto answer = [](const std::string& said) { return "\"answer\":" + quoted(said) + ","; };
        const std::string& path = req.path;
        if (path == "/click") {
            act(req, reply, [&](const nlohmann::json& body) -> Step {
                const auto x = number(body, "x");
                const auto y = number(body, "y");
                if (!x || !y) return std::nullopt;
                return [=](State& s) { return answer(s.touches.click({*x, *y})); };
            });
        } else if (path == "/drag") {
            act(req, reply, [&](const nlohmann::json& body) -> Step {
                const auto x0 = number(body, "x0"), y0 = number(body, "y0");
                const auto x1 = number(body, "x1"), y1 = number(body, "y1");
                if (!x0 || !y0 || !x1 || !y1) return std::nullopt;
                return [=](State& s) { return answer(s.touches.drag({*x0, *y0}, {*x1, *y1})); };
            });
        } else if (path == "/type") {
            act(req, reply, [&](const nlohmann::json& body) -> Step {
                const auto text = words(body, "text");
                if (!text) return std::nullopt;
                return [=](State& s) { return answer(s.touches.type(*text)); };
            });
        } else if (path == "/return") {
            act(req, reply, [&](const nlohmann::json&) -> Step {
                return [=](State& s) { return answer(s.touches.pressReturn()); };
            });
        } else if (path == "/command") {
            act(req, reply, [&](const nlohmann::json& body) -> Step {
                const auto line = words(body, "line");
                if (!line) return std::nullopt;
                return [=](State& s) {
                    const std::string echo = s.driver.echo(*line);
                    const std::string said = s.driver.execute(*line);
                    if (s.driver.quitRequested() && s.onQuit) s.onQuit();
                    return answer(said) + "\"echo\":" + quoted(sim::visible(echo)) + ",";
                };
            });
        } else {
            return false;
        }
        return true;
    }
};

WebScreen::WebScreen(sim::Driver& driver, sim::Screen::WindowSource window)
    : state_(std::make_shared<State>(driver, std::move(window))) {}

WebScreen::~WebScreen() { stop(); }

bool WebScreen::start(int port, std::string& error) {
    auto& s = *state_;
    if (s.server) {
        error = "already serving";
        return false;
    }
    if (s.token.empty()) {
        error = "no random bytes for the page's token";
        return false;
    }
    HttpServer::Limits limits;
    limits.body = kLongestBody;
    std::weak_ptr<State> weak = state_;
    auto server = std::make_unique<HttpServer>(
        [weak](HttpRequest& req, HttpServer::Reply reply) {
            if (auto self = weak.lock()) {
                self->handle(req, std::move(reply));
            } else {
                reply.send(plain(503, "The application is stopping"));
            }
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
    std::vector<State::Answer> waiting;
    std::deque<State::Action> actions;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        waiting.swap(s.waiting);
        actions.swap(s.actions);
    }
    for (const auto& answer : waiting) answer(plain(503, "The application is stopping"));
    for (const auto& action : actions) action.answer(plain(503, "The application is stopping"));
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

std::string WebScreen::cookie() const { return state_->cookieName() + "=" + state_->token; }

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
