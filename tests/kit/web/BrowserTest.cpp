// The web screen in a real browser: the built mivo, started with --web against this test's loopback
// service, is driven through Debian's headless Chromium by chromedriver's WebDriver API as a person
// with a mouse and a keyboard would: the intro pages by dragging, "立即体验" by a click, the login by
// typing and clicking, then the tillage grid, whose goods names carry markup that must show as
// text. Each step leaves a screenshot in <build>/web-screens/ for a person to look at.
#include "kit/web/WebClient.h"
#include "support/AppHarness.h"

#include "kit/crypto/Base64.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

const fs::path kShots = MIVO_SCREENSHOT_DIR;
const char* const kElement = "element-6066-11e4-a52e-4f735466cecf";

std::string program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= dirs.size();) {
        const auto colon = std::min(dirs.find(':', from), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(from, colon - from)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = colon + 1;
    }
    return {};
}

// A program started by the test; stopped (SIGTERM, then SIGKILL) when it is let go.
class Child {
public:
    // Starts `argv`; its standard output goes to a pipe (see readUntil), its errors nowhere.
    explicit Child(std::vector<std::string> argv) {
        int pipeEnds[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (::pipe(pipeEnds) == 0) {
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    ~Child() {
        stop();
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // What it writes up to the end of the line holding `marker`, waiting up to `timeout`.
    std::string readUntil(const std::string& marker, std::chrono::milliseconds timeout) {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + timeout;
        const auto done = [&] {
            const auto at = text.find(marker);
            return at != std::string::npos && text.find('\n', at) != std::string::npos;
        };
        while (out_ >= 0 && !done() && std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            const auto n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
    // Its exit status once it has ended within `timeout`, else -1.
    int exitStatus(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (exitStatus(std::chrono::seconds(5)) == -1 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// chromedriver's W3C WebDriver API, one session.
class WebDriver {
public:
    explicit WebDriver(int port) : port_(port) {}
    ~WebDriver() {
        if (!session_.empty()) call("DELETE", "");
    }

    bool ready(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (send("GET", "/status").status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // A new session of headless Chromium; the error text, or "".
    std::string start(const std::string& chromium, const fs::path& profile) {
        const json args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                           "--disable-background-networking", "--disable-component-update", "--disable-sync",
                           "--user-data-dir=" + profile.string(), "--window-size=480,900"};
        const json capabilities = {
            {"capabilities",
             {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", {{"binary", chromium}, {"args", args}}}}}}}};
        const auto r = send("POST", "/session", capabilities.dump());
        if (r.status == 0) return "chromedriver does not answer";
        const auto answer = r.json();
        if (r.status != 200 || answer.is_discarded()) return r.body;
        session_ = answer["value"]["sessionId"];
        return {};
    }
    json call(const std::string& method, const std::string& path, const json& body = json::object()) {
        const std::string where = "/session/" + session_ + path;
        const auto r = send(method, where, method == "POST" ? body.dump() : std::string());
        if (r.status == 0) return {{"error", "no answer"}};
        const auto answer = r.json();
        if (answer.is_discarded()) return {{"error", r.body}};
        return answer["value"];
    }
    json script(const std::string& code, const json& args = json::array()) {
        return call("POST", "/execute/sync", {{"script", code}, {"args", args}});
    }
    // A press at (x, y), a move to (x1, y1) (the same point for a click) and a release, in the
    // window's coordinates.
    void press(double x, double y, double x1, double y1) {
        const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
        const json moves = {{{"type", "pointerMove"}, {"duration", 0}, {"origin", "viewport"}, {"x", at(x)}, {"y", at(y)}},
                            {{"type", "pointerDown"}, {"button", 0}},
                            {{"type", "pointerMove"}, {"duration", x == x1 && y == y1 ? 0 : 250}, {"origin", "viewport"},
                             {"x", at(x1)}, {"y", at(y1)}},
                            {{"type", "pointerUp"}, {"button", 0}}};
        call("POST", "/actions",
             {{"actions", {{{"type", "pointer"}, {"id", "mouse"}, {"parameters", {{"pointerType", "mouse"}}}, {"actions", moves}}}}});
        call("DELETE", "/actions");
    }
    std::string element(const std::string& css) {
        const auto found = call("POST", "/element", {{"using", "css selector"}, {"value", css}});
        return found.is_object() && found.contains(kElement) ? found[kElement].get<std::string>() : std::string();
    }
    void keys(const std::string& element, const std::string& text) {
        call("POST", "/element/" + element + "/value", {{"text", text}});
    }
    std::string screenshot() {
        const auto data = call("GET", "/screenshot");
        if (!data.is_string()) return {};
        const auto bytes = kit::crypto::base64_decode_string(data.get<std::string>());
        return std::string(bytes.begin(), bytes.end());
    }

private:
    webtest::Reply send(const std::string& method, const std::string& path, const std::string& body = {}) {
        return webtest::exchange(port_, method, path, {}, body, method == "POST" ? "application/json" : "",
                                 std::chrono::seconds(60));
    }

    int port_;
    std::string session_;
};

// The tillage tab's page: two empty banners and ten goods; three names carry markup and control
// characters.
json tillagePage() {
    const std::vector<std::string> names = {"<script>window.__mivoInjected=1</script>",
                                            "\"><img src=x onerror=\"window.__mivoInjected=2\">", "红富士\x1b[31m",
                                            "苗3", "苗4", "苗5", "苗6", "苗7", "苗8", "苗9"};
    json goods = json::array();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        goods.push_back({{"id", i}, {"img", ""}, {"goodid", 100 + i}, {"name", names[i]}, {"priceold", "120"},
                         {"pricenow", "100.00"}});
    }
    return json::array({{{"data", {{{"imgurl", ""}}}}}, {{"data", {{{"imgurl", ""}}}}}, {{"data", goods}}});
}

class BrowserTest : public support::AppHarness {
protected:
    void SetUp() override {
        chromium = program("chromium");
        chromedriver = program("chromedriver");
        if (chromium.empty() || chromedriver.empty()) {
            GTEST_SKIP() << "chromium and chromedriver are not installed (scripts/setup installs them)";
        }
        service.on({.do_ = "login", .p = "app_login"}).handle([](const support::RecordedRequest& r) {
            const bool right = r.field("mobile") == "13800138000" && r.field("password") == "right1";
            const json user = {{"id", 42}, {"openid", "oUser42"}, {"mobile", "13800138000"}, {"pwd", "x"}};
            return support::Answer{.body = (right ? json{{"status", 200}, {"result", {{"userinfo", user}}}}
                                                  : json{{"status", 108}})
                                               .dump()};
        });
        service.on({.do_ = "plugin", .p = "designer", .method = "app_index"}).reply(tillagePage());
        // Another server's pages on the loopback address.
        for (const char* path : {"/sent", "/visited"}) {
            service.on({.path = path}).handle([](const support::RecordedRequest&) {
                return support::Answer{.contentType = "text/html", .body = "<!doctype html><p>elsewhere</p>"};
            });
        }
        fs::create_directories(kShots);
    }

    std::string chromium;
    std::string chromedriver;
};

TEST_F(BrowserTest, IntroPagesLoginAndTheTillageGridInHeadlessChromium) {
    Child mivo({MIVO_BINARY, "--home", (home / "mivo").string(), "--web", "0"});
    ASSERT_TRUE(mivo.started());
    const std::string said = mivo.readUntil("http://127.0.0.1:", std::chrono::seconds(15));
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << said;
    // The whole address, its token included.
    const std::string address = said.substr(at, said.find_first_of(" \n", at) - at);
    ASSERT_THAT(address, testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+/\\?token=[0-9a-f]{64}"));
    // Whoever finds the port without the address gets nothing of the screen.
    const int port = std::atoi(address.c_str() + std::strlen("http://127.0.0.1:"));
    for (const char* path : {"/screen?since=0", "/image/4.jpg"}) {
        EXPECT_EQ(webtest::exchange(port, "GET", path).status, 403) << path;
    }
    const std::string token = address.substr(address.find("token=") + 6);

    Child driverProcess({chromedriver, "--port=0", "--log-path=" + (kShots / "chromedriver.log").string()});
    const std::string started = driverProcess.readUntil("successfully on port ", std::chrono::seconds(15));
    const auto portAt = started.find("successfully on port ");
    ASSERT_NE(portAt, std::string::npos) << started;
    WebDriver browser(std::atoi(started.c_str() + portAt + std::strlen("successfully on port ")));
    ASSERT_TRUE(browser.ready(std::chrono::seconds(15))) << "chromedriver did not start";
    const std::string failure = browser.start(chromium, home / "chromium-profile");
    ASSERT_EQ(failure, "");
    browser.call("POST", "/url", {{"url", address}});

    const auto value = [&](const std::string& code) { return browser.script("return " + code + ";"); };
    // The screen as text, for messages.
    const auto described = [&] { return value("document.getElementById('text').textContent").dump(); };
    const auto waitUntil = [&](const std::string& condition, const std::string& what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (value("Boolean(" + condition + ")") == true) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the page never showed " << what << "; it shows " << described() << "\n"
                      << value("document.getElementById('answer').textContent");
        return false;
    };
    const auto shows = [](const std::string& text) {
        return "[...document.querySelectorAll('#layer .shape')].some(e => e.textContent === " + json(text).dump() + ")";
    };
    const auto shot = [&](const std::string& name) {
        std::ofstream(kShots / (name + ".png"), std::ios::binary) << browser.screenshot();
    };
    // A point of the phone's screen in the window's coordinates.
    const auto onScreen = [&](double x, double y) {
        const auto r = value("(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
                             "return [r.left, r.top, r.width / 375]; })()");
        return std::pair{r[0].get<double>() + x * r[2].get<double>(), r[1].get<double>() + y * r[2].get<double>()};
    };
    // The middle of the shape showing `text` (with `role`), in the window's coordinates.
    const auto middleOf = [&](const std::string& role, const std::string& text) {
        const auto r = value("(() => { const e = [...document.querySelectorAll('#layer .shape')].find(e => "
                             "e.dataset.role === " + json(role).dump() + " && e.textContent === " + json(text).dump() +
                             "); if (!e) return null; const r = e.getBoundingClientRect(); "
                             "return [r.left + r.width / 2, r.top + r.height / 2]; })()");
        EXPECT_TRUE(r.is_array()) << "no " << role << " " << text << " on " << described();
        return r.is_array() ? std::pair{r[0].get<double>(), r[1].get<double>()} : std::pair{0.0, 0.0};
    };
    const auto click = [&](std::pair<double, double> p) { browser.press(p.first, p.second, p.first, p.second); };

    // The first intro page, on a phone-shaped screen scaled into the window.
    ASSERT_TRUE(waitUntil(shows("4.jpg"), "the first intro page"));
    const auto size = value("(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
                            "return [r.width, r.height]; })()");
    EXPECT_NEAR(size[0].get<double>() / size[1].get<double>(), 375.0 / 667, 0.01);
    EXPECT_GT(size[0].get<double>(), 300);
    // The token has left the address bar (and the history entry it replaced), and a reload of the
    // tab shows the screen again.
    EXPECT_EQ(value("window.location.href"), "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(value("document.cookie"), "");
    browser.call("POST", "/refresh");
    ASSERT_TRUE(waitUntil(shows("4.jpg"), "the first intro page after a reload"));
    EXPECT_EQ(value("window.location.href"), "http://127.0.0.1:" + std::to_string(port) + "/");
    browser.script("window.__mivoSamePage = 'yes';");
    if (value(shows("确定")) == true) click(middleOf("action", "确定"));  // no network at the start
    shot("1-intro");

    // The intro pages by dragging.
    for (const char* picture : {"5.jpg", "3.jpg", "2.jpg"}) {
        const auto from = onScreen(320, 300);
        const auto to = onScreen(60, 300);
        browser.press(from.first, from.second, to.first, to.second);
        ASSERT_TRUE(waitUntil(shows(picture), picture));
    }
    ASSERT_TRUE(waitUntil(shows("立即体验"), "the button of the last intro page"));
    shot("2-last-intro-page");

    // "立即体验" by a click.
    click(middleOf("button", "立即体验"));
    ASSERT_TRUE(waitUntil("document.querySelector('[data-name=phoneLoginBtn]')", "the login"));
    shot("3-login");

    // The login by typing and clicking: a wrong password first.
    click(middleOf("field", "请输入手机号"));
    ASSERT_TRUE(waitUntil("!document.getElementById('keyboard').hidden", "the keyboard on the phone field"));
    browser.keys(browser.element("#keyboard"), "13800138000");
    ASSERT_TRUE(waitUntil("document.getElementById('text').textContent.includes('phoneNumberTF \"13800138000\"')",
                          "the typed number"));
    click(middleOf("field", "请输入密码"));
    ASSERT_TRUE(waitUntil("!document.getElementById('keyboard').hidden && document.getElementById('keyboard').type === 'password'", "the keyboard on the password"));
    browser.keys(browser.element("#keyboard"), "wrong");
    // Five bullets once the last key has reached the field (the right password has six).
    ASSERT_TRUE(waitUntil("document.getElementById('text').textContent.includes('checkTF \"•••••\"')",
                          "the password's bullets"));
    click(middleOf("button", "登录"));
    ASSERT_TRUE(waitUntil(shows("密码错误"), "the wrong password's alert"));
    shot("4-wrong-password");
    click(middleOf("action", "确定"));
    ASSERT_TRUE(waitUntil("!" + shows("密码错误"), "the alert answered"));

    // The password field keeps the keyboard: select what it holds and type over it.
    ASSERT_TRUE(waitUntil("!document.getElementById('keyboard').hidden && document.getElementById('keyboard').type === 'password'", "the keyboard still there"));
    browser.keys(browser.element("#keyboard"), "\xee\x80\x89" "a" "\xee\x80\x80" "right1");  // Control+A, then the text
    ASSERT_TRUE(waitUntil("document.getElementById('text').textContent.includes('checkTF \"••••••\"')",
                          "the new password's bullets"));
    click(middleOf("button", "登录"));
    ASSERT_TRUE(waitUntil("[...document.querySelectorAll('#layer .shape.selected')].some(e => e.textContent === '庄主府')",
                          "the tab frame"));
    shot("5-home");
    const auto logins = service.requestsTo("login", "app_login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].field("password"), "wrong");
    EXPECT_EQ(logins[1].field("mobile"), "13800138000");
    EXPECT_EQ(logins[1].field("password"), "right1");

    // The tillage grid, its goods names shown as text.
    click(middleOf("tab", "认耕园"));
    ASSERT_TRUE(waitUntil(shows("<script>window.__mivoInjected=1</script>"), "the goods name holding <script>"));
    EXPECT_TRUE(value(shows("\"><img src=x onerror=\"window.__mivoInjected=2\">")) == true) << described();
    shot("6-tillage-grid");
    // A drag moves the grid up to the goods below.
    const auto from = onScreen(200, 560);
    const auto to = onScreen(200, 260);
    browser.press(from.first, from.second, to.first, to.second);
    ASSERT_TRUE(waitUntil(shows("红富士\\x1B[31m"), "the goods name with a control character, escaped"));
    shot("7-tillage-grid-scrolled");
    EXPECT_EQ(value("typeof window.__mivoInjected"), "undefined");
    EXPECT_EQ(value("document.querySelectorAll('#layer script, #layer [onerror], #layer img:not([src^=\"/image/\"])').length"), 0);
    EXPECT_EQ(value("window.__mivoSamePage"), "yes") << "everything above happened without a reload";

    // A server on another loopback port (any local user may open one), visited from the page and
    // directly: it receives no token, in a cookie, a referrer or its address.
    browser.script("window.location.href = arguments[0];", json::array({service.baseAddress() + "/sent"}));
    ASSERT_TRUE(waitUntil("document.body && document.body.textContent.includes('elsewhere')", "the other port's page"));
    browser.call("POST", "/url", {{"url", service.baseAddress() + "/visited"}});
    ASSERT_TRUE(waitUntil("window.location.pathname === '/visited'", "the other port's second page"));
    int visits = 0;
    for (const auto& r : service.requests()) {
        if (r.path != "/sent" && r.path != "/visited") continue;
        ++visits;
        EXPECT_THAT(r.rawQuery, Not(HasSubstr(token))) << r.path;
        for (const auto& [name, headerValue] : r.headers) EXPECT_THAT(headerValue, Not(HasSubstr(token))) << r.path << " " << name;
    }
    EXPECT_GE(visits, 2);
    // Back in the tab, the page finds its token again.
    browser.call("POST", "/back");
    browser.call("POST", "/back");
    ASSERT_TRUE(waitUntil("document.getElementById('status') && document.getElementById('status').textContent === 'live'",
                          "the screen, back in the tab"));

    // The command line under the phone takes the terminal's commands.
    const auto line = browser.element("#command");
    browser.keys(line, "tab 庄主府\xee\x80\x87");  // U+E007: the Enter key
    ASSERT_TRUE(waitUntil("[...document.querySelectorAll('#layer .shape.selected')].some(e => e.textContent === '庄主府')",
                          "the tab chosen by a command"));
    browser.keys(line, "quit\xee\x80\x87");
    EXPECT_EQ(mivo.exitStatus(std::chrono::seconds(10)), 0) << "quit on the command line ends mivo";
}

}  // namespace
