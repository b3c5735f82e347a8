#include "kit/web/WebScreen.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/TextField.h"
#include "kit/web/Drawing.h"
#include "kit/web/Touches.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

namespace kit::web {

namespace {

using Clock = std::chrono::steady_clock;

// A page waiting for a change has the screen drawn again this often.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// A redraw asked for and not done within this time is asked for again (the loop may have dropped it).
constexpr auto kRedrawRetry = std::chrono::seconds(1);
// The longest text the page may send (a typed text, a command line).
constexpr std::size_t kLongestText = 10000;

const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void plain(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

}  // namespace

struct WebScreen::State : std::enable_shared_from_this<State> {
    State(sim::Driver& d, sim::Screen::WindowSource w) : driver(d), window(std::move(w)), touches(window) {}

    sim::Driver& driver;
    sim::Screen::WindowSource window;
    Touches touches;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::function<void()> onQuit;
    // Tells this run's versions from another's (a page left open while mivo started again).
    const std::uint64_t run = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());

    std::mutex mutex;  // guards what follows, up to `acting`
    std::condition_variable changed;
    std::string screen;         // the last drawing, as JSON
    std::uint64_t version = 0;  // counts the drawings that differed from the one before
    bool stopping = false;
    bool redrawAsked = false;
    Clock::time_point redrawAskedAt{};
    std::chrono::milliseconds longPoll{std::chrono::seconds(25)};

    std::mutex acting;  // one action at a time

    // The field being edited, and its number: a new field (or the same one edited again) gets a
    // new number, so the page knows to start its keyboard afresh.
    std::weak_ptr<ui::TextField> editingField;
    std::uint64_t editingKey = 0;

    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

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
        {
            std::lock_guard lock(mutex);
            redrawAsked = false;
            if (body != screen) {
                screen = std::move(body);
                ++version;
            }
        }
        changed.notify_all();
    }

    // {"version": N, "screen": ...} with `extra` fields in front (JSON members, each ending in a comma).
    std::string compose(const std::string& extra = {}) {
        std::lock_guard lock(mutex);
        return "{" + extra + "\"run\":" + std::to_string(run) + ",\"version\":" + std::to_string(version) + ",\"screen\":" + (screen.empty() ? "null" : screen) + "}";
    }

    // Runs `task` on the main loop and waits for what it returns; nullopt when the server stops
    // first.
    std::optional<std::string> onMain(std::function<std::string(State&)> task) {
        struct Handoff {
            std::mutex mutex;
            std::condition_variable done;
            std::optional<std::string> result;
        };
        auto handoff = std::make_shared<Handoff>();
        std::weak_ptr<State> weak = shared_from_this();
        RunLoop::main().post([weak, handoff, task = std::move(task)] {
            std::string result;
            if (auto self = weak.lock()) {
                try {
                    result = task(*self);
                } catch (const std::exception& e) {
                    result = "{\"answer\":" + quoted(std::string("error: ") + e.what()) + "}";
                }
            }
            {
                std::lock_guard lock(handoff->mutex);
                handoff->result = std::move(result);
            }
            handoff->done.notify_all();
        });
        std::unique_lock lock(handoff->mutex);
        while (!handoff->result) {
            if (isStopping()) return std::nullopt;
            handoff->done.wait_for(lock, std::chrono::milliseconds(100));
        }
        return handoff->result;
    }

    // Asks the main loop for a new drawing unless one is on its way. Called with `mutex` held.
    void askRedraw(Clock::time_point now) {
        if (redrawAsked && now - redrawAskedAt < kRedrawRetry) return;
        redrawAsked = true;
        redrawAskedAt = now;
        std::weak_ptr<State> weak = shared_from_this();
        RunLoop::main().post([weak] {
            if (auto self = weak.lock()) self->refresh();
        });
    }

    // Whether the request is addressed to this server by its loopback name; answers 403 if not.
    bool addressedHere(const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        const std::string number = std::to_string(port);
        const auto colon = host.rfind(':');
        const std::string name = host.substr(0, colon);
        if (colon != std::string::npos && host.substr(colon + 1) == number && (name == "127.0.0.1" || name == "localhost")) {
            return true;
        }
        plain(res, 403, std::string("This screen answers only at http://127.0.0.1:").append(number).append("/"));
        return false;
    }

    // An action must come from the page itself: JSON, from this origin. Answers 403/415 if not.
    bool fromThePage(const httplib::Request& req, httplib::Response& res) {
        if (!addressedHere(req, res)) return false;
        const std::string origin = req.get_header_value("Origin");
        const std::string suffix = ":" + std::to_string(port);
        if (!origin.empty() && origin != "http://127.0.0.1" + suffix && origin != "http://localhost" + suffix) {
            plain(res, 403, "Actions come only from the page itself");
            return false;
        }
        const std::string site = req.get_header_value("Sec-Fetch-Site");
        if (!site.empty() && site != "same-origin" && site != "none") {
            plain(res, 403, "Actions come only from the page itself");
            return false;
        }
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
            plain(res, 415, "Actions are sent as application/json");
            return false;
        }
        return true;
    }

    // Runs one action on the main loop and answers with what it said and the screen after it.
    void act(const httplib::Request& req, httplib::Response& res,
             const std::function<std::optional<std::function<std::string(State&)>>(const nlohmann::json&)>& read) {
        if (!fromThePage(req, res)) return;
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return plain(res, 400, "The body is not a JSON object");
        const auto step = read(body);
        if (!step) return plain(res, 400, "The body does not hold what this action needs");
        std::lock_guard one(acting);
        const auto answer = onMain([step = *step](State& self) {
            std::string said = step(self);
            self.refresh();
            return self.compose(said);
        });
        if (!answer) return plain(res, 503, "The application is stopping");
        res.set_content(*answer, "application/json; charset=utf-8");
    }

    void routes() {
        server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                    {"Cache-Control", "no-store"},
                                    {"Referrer-Policy", "no-referrer"},
                                    {"X-Frame-Options", "DENY"},
                                    {"Content-Security-Policy", kContentSecurityPolicy}});
        const auto file = [this](const char* content, const char* type) {
            return [this, content, type](const httplib::Request& req, httplib::Response& res) {
                if (addressedHere(req, res)) res.set_content(content, type);
            };
        };
        server.Get("/", file(kPageHtml, "text/html; charset=utf-8"));
        server.Get("/page.js", file(kPageScript, "text/javascript; charset=utf-8"));
        server.Get("/page.css", file(kPageStyle, "text/css; charset=utf-8"));
        server.Get(R"(/image/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!addressedHere(req, res)) return;
            const std::string path = imageFile(req.matches[1]);
            std::ifstream in(path, std::ios::binary);
            if (path.empty() || !in) return plain(res, 404, "No such picture");
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const bool png = path.ends_with(".png");
            const bool jpeg = path.ends_with(".jpg") || path.ends_with(".jpeg");
            res.headers.erase("Cache-Control");
            res.set_header("Cache-Control", "max-age=60");
            res.set_content(bytes.str(), png ? "image/png" : jpeg ? "image/jpeg" : "application/octet-stream");
        });
        server.Get("/screen", [this](const httplib::Request& req, httplib::Response& res) {
            if (!addressedHere(req, res)) return;
            std::uint64_t since = 0;
            try {
                if (req.has_param("since")) since = std::stoull(req.get_param_value("since"));
            } catch (const std::exception&) {
                return plain(res, 400, "since is a version number");
            }
            std::unique_lock lock(mutex);
            const auto deadline = Clock::now() + longPoll;
            while (!stopping && version == since) {
                const auto now = Clock::now();
                askRedraw(now);
                if (now >= deadline) break;
                changed.wait_until(lock, std::min(deadline, now + kRedrawInterval));
            }
            if (stopping || version == 0) {
                lock.unlock();
                return plain(res, 503, stopping ? "The application is stopping" : "The screen is not drawn yet");
            }
            lock.unlock();
            res.set_content(compose(), "application/json; charset=utf-8");
        });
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
        server.Post("/click", [=, this](const httplib::Request& req, httplib::Response& res) {
            act(req, res, [&](const nlohmann::json& body) -> Step {
                const auto x = number(body, "x");
                const auto y = number(body, "y");
                if (!x || !y) return std::nullopt;
                return [=](State& s) { return answer(s.touches.click({*x, *y})); };
            });
        });
        server.Post("/drag", [=, this](const httplib::Request& req, httplib::Response& res) {
            act(req, res, [&](const nlohmann::json& body) -> Step {
                const auto x0 = number(body, "x0"), y0 = number(body, "y0");
                const auto x1 = number(body, "x1"), y1 = number(body, "y1");
                if (!x0 || !y0 || !x1 || !y1) return std::nullopt;
                return [=](State& s) { return answer(s.touches.drag({*x0, *y0}, {*x1, *y1})); };
            });
        });
        server.Post("/type", [=, this](const httplib::Request& req, httplib::Response& res) {
            act(req, res, [&](const nlohmann::json& body) -> Step {
                const auto text = words(body, "text");
                if (!text) return std::nullopt;
                return [=](State& s) { return answer(s.touches.type(*text)); };
            });
        });
        server.Post("/return", [=, this](const httplib::Request& req, httplib::Response& res) {
            act(req, res, [&](const nlohmann::json&) -> Step {
                return [=](State& s) { return answer(s.touches.pressReturn()); };
            });
        });
        server.Post("/command", [=, this](const httplib::Request& req, httplib::Response& res) {
            act(req, res, [&](const nlohmann::json& body) -> Step {
                const auto line = words(body, "line");
                if (!line) return std::nullopt;
                return [=](State& s) {
                    const std::string echo = s.driver.echo(*line);
                    const std::string said = s.driver.execute(*line);
                    if (s.driver.quitRequested() && s.onQuit) s.onQuit();
                    return answer(said) + "\"echo\":" + quoted(sim::visible(echo)) + ",";
                };
            });
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty()) plain(res, res.status, "Not here");
        });
    }
};

WebScreen::WebScreen(sim::Driver& driver, sim::Screen::WindowSource window)
    : state_(std::make_shared<State>(driver, std::move(window))) {}

WebScreen::~WebScreen() { stop(); }

bool WebScreen::start(int port, std::string& error) {
    auto& s = *state_;
    if (s.thread.joinable()) {
        error = "already serving";
        return false;
    }
    // Only SO_REUSEADDR: a port another program (or another mivo) listens on is refused, not shared.
    s.server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.server.set_keep_alive_timeout(1);
    s.server.set_payload_max_length(64 * 1024);
    s.routes();
    if (port == 0) {
        s.port = s.server.bind_to_any_port("127.0.0.1");
    } else if (port > 0 && port < 65536 && s.server.bind_to_port("127.0.0.1", port)) {
        s.port = port;
    } else {
        s.port = -1;
    }
    if (s.port <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)";
        return false;
    }
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    while (!s.server.is_running()) std::this_thread::yield();
    return true;
}

void WebScreen::stop() {
    auto& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.changed.notify_all();
    if (s.thread.joinable()) {
        s.server.stop();
        s.thread.join();
    }
}

int WebScreen::port() const { return state_->port; }

std::string WebScreen::address() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/"; }

void WebScreen::setLongPollTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(state_->mutex);
    state_->longPoll = timeout;
}

void WebScreen::setOnQuit(std::function<void()> onQuit) { state_->onQuit = std::move(onQuit); }

void WebScreen::refresh() { state_->refresh(); }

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
    web.refresh();
    RunLoop::main().run();
    web.stop();
    return 0;
}

}  // namespace kit::web
