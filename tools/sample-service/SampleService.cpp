/*
 * Answers the app's requests from JSON sample files through a loopback HTTP service. load() reads
 * the sample folder into one State that every handler shares. The constructor binds each route in
 * the operation table to its State member, and each fixed.json entry to a fixed body. Anything
 * else gets a placeholder picture if it is an image GET, and otherwise a counted 404. Each handler
 * takes the State mutex, runs its operation, fills the {{...}} templates with the base address and
 * the current time, and adds the longest stall of any matching slow route. Money is kept as
 * integer cents and shown with two decimals.
 */
#include "SampleService.h"

#include "SampleState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace sample {

// --- values and answers ---

Cents centsOf(std::string_view text) {
    // Parses an optional minus, whole digits and at most two decimals into cents. Extra decimals
    // are dropped, not rounded, and parsing stops at the first other character: "12.3" gives 1230,
    // "-0.05" gives -5, ".5" gives 50, "3abc" gives 300.
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    Cents whole = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, digits = true) {
        // A whole part past 10^12 returns 0 rather than letting whole*10 overflow.
        if (whole > 1'000'000'000'000) return 0;  // beyond any amount here
        whole = whole * 10 + (text[at] - '0');
    }
    Cents fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Always steps two places, so one decimal is scaled: "1.5" yields a fraction of 50.
        for (int place = 0; place < 2; ++place, ++at) {
            fraction *= 10;
            if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                fraction += text[at] - '0';
                digits = true;
            }
        }
    }
    // Text without digits ("", "-", ".") gives 0, not -0 or an error.
    if (!digits) return 0;
    const Cents cents = whole * 100 + fraction;
    return negative ? -cents : cents;
}

Cents centsOf(const Json& value) {
    // A JSON integer counts as whole units and a float is rounded to the nearest cent (1.25 gives
    // 125). Null, objects and arrays give 0, so an absent balance loads as 0.
    if (value.is_number_integer()) return value.get<long long>() * 100;
    if (value.is_number()) return static_cast<Cents>(std::llround(value.get<double>() * 100));
    if (value.is_string()) return centsOf(std::string_view(value.get_ref<const std::string&>()));
    return 0;
}

std::string money(Cents cents) {
    // The sign is printed apart from the magnitude so -5 cents prints "-0.05"; 12345 prints
    // "123.45".
    const Cents magnitude = cents < 0 ? -cents : cents;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                  static_cast<long long>(magnitude % 100));
    return text;
}

long long wholeOr(std::string_view text, long long otherwise) {
    // Strict whole numbers only: an optional leading minus, then digits. Empty text, a bare "-",
    // any other character, or more than 15 characters gives `otherwise`. The length cap keeps the
    // value inside long long.
    if (text.empty() || text.size() > 15) return otherwise;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return otherwise;
    long long value = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return otherwise;
        value = value * 10 + (text[i] - '0');
    }
    return at ? -value : value;
}

Json done(Json result) { return {{"status", 1}, {"result", std::move(result)}}; }

Json refused(int status, const std::string& message) { return {{"status", status}, {"result", message}}; }

Json listPage(const RecordedRequest& request, Json rows, int status) {
    const long long page = wholeOr(request.field("page"), 1);
    // A missing or invalid page reads as 1. Page 1 (or below) returns every row; any later page
    // returns an empty list, so a client paging until empty stops after one page.
    return {{"status", status}, {"result", {{"list", page <= 1 ? std::move(rows) : Json::array()}}}};
}

namespace {

// One template's value, or nullopt when `name` is none of them: "base", "epoch+N", "epoch-N",
// "local+N FORMAT", "local-N FORMAT".
std::optional<std::string> templateValue(std::string_view name, const std::string& base, std::time_t now) {
    // "base" gives the service's base address, which the constructor takes from the HTTP service.
    if (name == "base") return base;
    const bool epoch = name.starts_with("epoch");
    if (!epoch && !name.starts_with("local")) return std::nullopt;
    // After the five-letter "epoch"/"local" prefix comes a signed offset in seconds, and for local
    // a space and a strftime format. "epoch+60" gives now+60 as epoch-seconds text; "local-3600
    // %H:%M" gives the local time an hour ago.
    const std::string_view rest = name.substr(5);
    const std::size_t space = rest.find(' ');
    const std::string_view offset = rest.substr(0, space);
    if (offset.size() < 2 || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
    const long long seconds = wholeOr(offset.substr(1), -1);
    // Also rejects a second sign such as "+-5", since wholeOr's -1 marks the failure.
    if (seconds < 0) return std::nullopt;
    const std::time_t at = now + static_cast<std::time_t>(offset[0] == '-' ? -seconds : seconds);
    // An epoch name with a format, or a local name without one, is not a template and stays as
    // written.
    if (epoch) return space == std::string_view::npos ? std::optional(std::to_string(static_cast<long long>(at))) : std::nullopt;
    if (space == std::string_view::npos) return std::nullopt;
    std::tm local{};
    localtime_r(&at, &local);
    std::ostringstream out;
    out << std::put_time(&local, std::string(rest.substr(space + 1)).c_str());
    return out.str();
}

std::string expandText(const std::string& text, const std::string& base, std::time_t now) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find("{{", from);
        // With no "{{", or a "{{" without a later "}}", the scan stops and the rest is copied
        // verbatim.
        const std::size_t close = open == std::string::npos ? open : text.find("}}", open + 2);
        if (close == std::string::npos) break;
        const auto value = templateValue(std::string_view(text).substr(open + 2, close - open - 2), base, now);
        out.append(text, from, open - from);
        // A name that is not a template keeps its braces, so other placeholder text passes through
        // unchanged.
        out += value ? *value : text.substr(open, close + 2 - open);
        from = close + 2;
    }
    return out + text.substr(from);
}

}  // namespace

// Rebuilds arrays and objects element by element. Object keys are never expanded; numbers,
// booleans, null and strings without "{{" come back unchanged.
Json expandTemplates(const Json& value, const std::string& base, std::time_t now) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return text.find("{{") == std::string::npos ? value : Json(expandText(text, base, now));
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& element : value) out.push_back(expandTemplates(element, base, now));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, member] : value.items()) out[key] = expandTemplates(member, base, now);
        return out;
    }
    return value;
}

// --- loading ---

namespace {

// Both failures, an unreadable file and text that is not JSON, become runtime_error naming the
// file, so loading stops with the path in the message.
Json readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the sample file " + file.string());
    try {
        return Json::parse(in);
    } catch (const Json::exception& e) {
        throw std::runtime_error("the sample file " + file.string() + " is not JSON: " + e.what());
    }
}

// The member `key` of `file` (read from `name`), which must be of the kind `check` accepts.
const Json& need(const Json& file, const char* name, const char* key, bool (Json::*check)() const noexcept) {
    // `check` is a member test such as &Json::is_array. A non-object file, a missing key and a
    // wrong kind all give the same error.
    if (!file.is_object() || !file.contains(key) || !(file.at(key).*check)())
        throw std::runtime_error(std::string("the sample file ") + name + " lacks its member \"" + key + "\"");
    return file.at(key);
}

}  // namespace

// Each file is parsed first and its members pulled afterwards. A missing or malformed file throws
// before the service registers any route.
void SampleService::State::load(const std::filesystem::path& folder) {
    accountFile = readFile(folder / "account.json");
    mallsFile = readFile(folder / "malls.json");
    goodsFile = readFile(folder / "goods.json");
    shopFile = readFile(folder / "shop.json");
    addresses = need(readFile(folder / "addresses.json"), "addresses.json", "list", &Json::is_array);
    orchardFile = readFile(folder / "orchard.json");
    walletFile = readFile(folder / "wallet.json");
    fixedFile = readFile(folder / "fixed.json");
    if (!fixedFile.is_array()) throw std::runtime_error("the sample file fixed.json is not a list of answers");

    // These four account values must be JSON strings; a numeric mobile, for example, fails the
    // load.
    const auto text = [&](const char* key) { return textOf(need(accountFile, "account.json", key, &Json::is_string)); };
    account = {text("mobile"), text("number"), text("password"), text("smsCode")};
    userinfo = need(accountFile, "account.json", "userinfo", &Json::is_object);
    openid = textOf(userinfo.value("openid", Json()));
    // treeAction stamps this openid on the user's own trees, so an empty one is refused here.
    if (openid.empty()) throw std::runtime_error("the sample file account.json gives the user no openid");
    profile = need(accountFile, "account.json", "profile", &Json::is_object);
    // centre, dispatch and newTree are only checked for kind here and are read later by the
    // operations.
    need(accountFile, "account.json", "centre", &Json::is_object);
    // The sign-in table starts with just the account's own number.
    passwords[account.mobile] = account.password;
    const Json& balances = need(accountFile, "account.json", "balances", &Json::is_object);
    cloudFruit = centsOf(balances.value("cloudFruit", Json()));
    stolenFruit = centsOf(balances.value("stolenFruit", Json()));
    points = centsOf(balances.value("points", Json()));
    equity = kit::integerValue(balances.value("equity", Json()));

    if (!mallsFile.is_object() || !goodsFile.is_object())
        throw std::runtime_error("the sample files malls.json and goods.json are objects keyed by page and goods id");
    cart = need(shopFile, "shop.json", "cart", &Json::is_array);
    orders = need(shopFile, "shop.json", "orders", &Json::is_array);
    need(shopFile, "shop.json", "dispatch", &Json::is_array);
    trees = need(orchardFile, "orchard.json", "trees", &Json::is_array);
    friendTrees = need(orchardFile, "orchard.json", "friendTrees", &Json::is_array);
    fruit = need(orchardFile, "orchard.json", "fruit", &Json::is_array);
    need(orchardFile, "orchard.json", "newTree", &Json::is_object);
    withdrawals = need(walletFile, "wallet.json", "records", &Json::is_array);
}

// Ids are nextId's successive values behind the prefix; an empty prefix gives plain numbers.
std::string SampleService::State::newId(const char* prefix) { return prefix + std::to_string(nextId++); }

// goods.json is an object keyed by goods id. The result points into goodsFile, or is null when the
// id is absent.
const Json* SampleService::State::goods(const std::string& id) const {
    const auto found = goodsFile.find(id);
    return found == goodsFile.end() ? nullptr : &*found;
}

// Linear search of the mutable orders copy by id text; null when no order matches.
Json* SampleService::State::order(const std::string& id) {
    for (auto& candidate : orders)
        if (textOf(candidate.value("id", Json())) == id) return &candidate;
    return nullptr;
}

// --- the routes ---

namespace {

using support::Answer;
using support::Route;

// A route of /app/index.php; "-" as in Route: the key must be absent.
Route route(std::string do_, std::string p, std::string op = {}, std::string method = {}) {
    return Route{.do_ = std::move(do_), .p = std::move(p), .op = std::move(op), .method = std::move(method),
                 .path = "/app/index.php"};
}

// A 1 × 1 picture in PNG: every image address under the service shows it.
const std::string& picture() {
    // Built once on first use; initialising a function-local static is thread-safe in C++.
    static const std::string png = [] {
        const unsigned char bytes[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
            0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00,
            0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
            0x42, 0x60, 0x82};
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }();
    return png;
}

bool isImagePath(const std::string& path) {
    // Matches the path's ending only and is case-sensitive, so ".PNG" is not treated as an image.
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif"})
        if (path.ends_with(extension)) return true;
    return false;
}

// How a request is named on the service's output: its path and route keys, never its other fields
// (a password, an openid).
std::string describe(const RecordedRequest& r) {
    std::string text = r.method + " " + r.path;
    // Only these route keys are appended, each as key=value, so request fields such as passwords
    // and openids never reach the output.
    for (const char* key : {"do", "p", "op", "method", "act", "par", "status", "type"})
        if (r.has(key)) text += std::string(" ") + key + "=" + r.field(key);
    return text;
}

using Operation = Json (SampleService::State::*)(const RecordedRequest&);

// Pairs a route with the State member function that answers it.
struct Row {
    Route route;
    Operation operation;
};

// Every operation of the service, by route; fixed.json adds the routes with fixed answers.
const std::vector<Row>& rows() {
    using S = SampleService::State;
    // Routes whose op is "-" answer only when op is absent. The plain page view and its
    // sub-actions ("submit", "check") therefore reach different operations.
    static const std::vector<Row> table = {
        // accounts
        {route("login", "app_login"), &S::loginByPhone},
        {route("login", "app_oldlogin"), &S::loginByNumber},
        {route("login", "app_register_ismobile"), &S::isMobileFree},
        {route("login", "app_sendcode", "forgetcode"), &S::sendCode},
        {route("login", "app_sendcode", "checkcode"), &S::checkCode},
        {route("login", "app_register"), &S::registerUser},
        {route("login", "app_forget"), &S::changePassword},
        {route("login", "app_getpaw"), &S::resetPassword},
        {route("member", "app_center"), &S::centre},
        {Route{.path = "/sms/sendcode"}, &S::smsSend},
        {Route{.path = "/sms/verify"}, &S::smsVerify},
        // profile, wallet, team, points, equity
        {route("member", "app_info", "-"), &S::profilePage},
        {route("member", "app_info", "edit"), &S::saveProfile},
        {route("member", "app_info", "img"), &S::avatar},
        {route("member", "app_withdraw", "-"), &S::wallet},
        {route("member", "app_withdraw", "submit"), &S::withdraw},
        {route("member", "app_ygzr", "-"), &S::cloudFruitCount},
        {route("member", "app_ygzr", "check"), &S::checkReceiver},
        {route("member", "app_ygzr", "submit"), &S::transfer},
        {route("member", "app_log"), &S::withdrawRecords},
        {route("plugin", "commission", {}, "app_team"), &S::team},
        {route("plugin", "commission", {}, "app_order"), &S::commission},
        {route("member", "app_qr"), &S::promote},
        {route("member", "app_jf", "-"), &S::pointsPage},
        {route("member", "app_jf", "submit"), &S::cashPoints},
        {route("member", "app_guquan", "-"), &S::equityPage},
        {route("member", "app_guquan", "submit"), &S::subscribe},
        {route("member", "app_gqfhlog"), &S::bonus},
        // malls, goods, cart
        {route("plugin", "designer", {}, "app_index"), &S::mallPage},
        {route("shop", "app_detail"), &S::goodsDetail},
        {route("shop", "app_cart", "-"), &S::cartList},
        {route("shop", "app_cart", "add"), &S::addToCart},
        {route("shop", "app_cart", "updatenum"), &S::changeCartLine},
        {route("shop", "app_cart", "remove"), &S::removeCartLines},
        // confirmation, orders, payment
        {route("order", "app_confirm1", "-"), &S::preview},
        {route("order", "app_confirm1", "getdispatchprice"), &S::deliveryFee},
        {route("order", "app_confirm1", "create"), &S::createOrder},
        {route("order", "app_pay", "-"), &S::orderToPay},
        {route("order", "app_pay", "complete"), &S::payWithCloudFruit},
        {route("order", "app_pay", "pay"), &S::startPayment},
        {route("order", "app_list", "-"), &S::orderList},
        {route("order", "app_detail"), &S::orderDetail},
        {route("order", "app_op", "refund"), &S::refund},
        {route("order", "app_op", "complete"), &S::confirmReceipt},
        {route("order", "app_op", "comment"), &S::comment},
        {route("order", "app_op", "delete"), &S::deleteRow},
        // addresses
        {route("shop", "app_address", "-"), &S::addressList},
        {route("shop", "app_address", "setdefault"), &S::setDefaultAddress},
        {route("shop", "app_address", "submit"), &S::saveAddress},
        {route("shop", "app_address", "remove"), &S::removeAddress},
        // orchard
        {route("order", "app_seed", "-"), &S::treeAction},
        {route("order", "app_seed", "pick"), &S::harvest},
        {route("order", "app_seed", "tou"), &S::steal},
        {route("order", "app_seed", "dogfood"), &S::feedDog},
        {route("order", "app_list", "fruit"), &S::tradeFruit},
        {route("order", "app_tags", "-"), &S::stolenBalance},
        {route("order", "app_tags", "submit"), &S::tradeStolenFruit},
    };
    return table;
}

Route routeOf(const Json& entry) {
    // Reads a fixed.json entry's route object. Missing keys, or a route that is not an object,
    // read as empty text.
    const Json& r = entry.value("route", Json::object());
    const auto key = [&](const char* name) { return r.is_object() ? textOf(r.value(name, Json())) : std::string(); };
    Route out{.do_ = key("do"), .p = key("p"), .op = key("op"), .method = key("method"), .path = key("path")};
    // An entry without a path is a route of /app/index.php, like the table's routes.
    if (out.path.empty()) out.path = "/app/index.php";
    return out;
}

}  // namespace

SampleService::SampleService(support::LoopbackService& http, const std::filesystem::path& folder, Say say, bool verbose,
                             std::vector<SlowRoute> slow)
    : state_(std::make_shared<State>()) {
    // A bad sample folder throws before any handler is registered.
    state_->load(folder);
    state_->say = std::move(say);
    state_->verbose = verbose;
    state_->slow = std::move(slow);
    state_->base = http.baseAddress();
    http.keepRequests(false);

    // Every answer leaves with its templates filled, and is said when asked to be.
    const auto send = [state = state_](const RecordedRequest& request, Json body) {
        // Templates are filled at answer time, so "epoch+N" values move with the clock on every
        // request.
        Answer answer{.body = expandTemplates(body, state->base, std::time(nullptr)).dump()};
        // Every matching slow route is checked and the longest stall is kept.
        for (const SlowRoute& slow : state->slow)
            if (support::routeMatches(slow.route, request)) answer.stall = std::max(answer.stall, slow.after);
        if (state->verbose && state->say) state->say(describe(request) + " -> " + std::to_string(answer.status));
        return answer;
    };
    for (const Row& row : rows()) {
        http.on(row.route).handle([state = state_, send, operation = row.operation](const RecordedRequest& request) {
            // One mutex serialises every operation, fixed answer and unmatched answer, since they
            // all read and change the same State.
            std::lock_guard lock(state->mutex);
            try {
                return send(request, ((*state).*operation)(request));
            } catch (const std::exception& e) {  // a sample file of an unexpected shape
                ++state->unanswered;
                if (state->say) state->say("unanswered: " + describe(request) + " (the sample answers failed: " + e.what() + ")");
                return Answer{500, "application/json", Json{{"status", 500}, {"result", "the sample answers failed"}}.dump()};
            }
        });
    }
    for (const Json& entry : state_->fixedFile) {
        // An entry without "answer" throws during construction, not at request time.
        if (!entry.is_object() || !entry.contains("answer"))
            throw std::runtime_error("an entry of the sample file fixed.json has no \"answer\"");
        // The body is taken once from the file; each request gets the same body with its templates
        // filled anew.
        http.on(routeOf(entry)).handle([state = state_, send, body = entry.at("answer")](const RecordedRequest& request) {
            std::lock_guard lock(state->mutex);
            return send(request, body);
        });
    }
    http.answerUnmatched([state = state_](const RecordedRequest& request) {
        std::lock_guard lock(state->mutex);
        // Image GETs get the picture and are not counted as unanswered.
        if (request.method == "GET" && isImagePath(request.path)) return Answer{200, "image/png", picture()};
        ++state->unanswered;
        const std::string what = describe(request);
        if (state->say) state->say("unanswered: " + what);
        return Answer{404, "application/json",
                      Json{{"status", 404}, {"result", "the sample service has no answer for " + what}}.dump()};
    });
}

SampleService::~SampleService() = default;

SampleAccount SampleService::account() const {
    // Returns a copy taken under the lock, so the caller never reads State while a handler is
    // changing it.
    std::lock_guard lock(state_->mutex);
    return state_->account;
}

std::size_t SampleService::unanswered() const {
    std::lock_guard lock(state_->mutex);
    return state_->unanswered;
}

}  // namespace sample
