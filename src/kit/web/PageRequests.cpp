/*
 * Reads what the page's requests carry beyond HTTP: the token, an equal-time comparison of
 * secrets, whether a head announces a body, and the action a POST names. Each function reads only
 * its arguments. readAction checks the path with isAction, parses the body with exceptions off,
 * and reads single keys through number and words.
 */
#include "kit/web/PageRequests.h"

#include "kit/foundation/Url.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kit::web {

std::string tokenOf(const HttpRequest& request, bool* given) {
    constexpr std::string_view bearer = "Bearer ";
    const std::string authorization = request.header("Authorization");
    bool byQuery = false;
    std::string token = request.param("token", &byQuery);
    // `given` is true whenever either source is present, even when it yields an empty token, as a
    // non-Bearer Authorization header does.
    if (given) *given = byQuery || !authorization.empty();
    if (!authorization.empty()) {
        // A request that carries the header is judged by it alone.
        return authorization.starts_with(bearer) ? authorization.substr(bearer.size()) : std::string();
    }
    return token;
}

bool sameSecret(const std::string& given, const std::string& secret) {
    // Unequal lengths and an empty secret return at once; for equal lengths the loop visits every
    // byte and ORs their differences, so its time does not depend on where they differ.
    if (secret.empty() || given.size() != secret.size()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) {
        differ |= static_cast<unsigned char>(given[i] ^ secret[i]);
    }
    return differ == 0;
}

bool carriesBody(const HttpRequest& request) {
    return std::any_of(request.headers.begin(), request.headers.end(), [](const auto& header) {
        const auto& [name, value] = header;
        if (equalsIgnoringCase(name, "Transfer-Encoding")) return true;
        // A Content-Length made only of zeros, spaces and tabs, such as "0" or " 00", announces no
        // body; "10" does, since '1' is outside that set. Any Transfer-Encoding counts, whatever
        // its value.
        return equalsIgnoringCase(name, "Content-Length") && value.find_first_not_of("0 \t") != std::string::npos;
    });
}

namespace {

std::optional<double> number(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    // Integers pass too, read as double; a missing key, another type or a non-finite value gives
    // nothing.
    if (it == body.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<std::string> words(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kLongestText) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace

bool isAction(std::string_view path) {
    return path == "/click" || path == "/drag" || path == "/type" || path == "/return" || path == "/command";
}

std::optional<Action> readAction(const std::string& path, const std::string& body, std::string& why) {
    if (!isAction(path)) {
        why = "No such action";
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "The body is not a JSON object";
        return std::nullopt;
    }
    // Set before the dispatch, so every branch that falls through reports it. /return reads no key
    // but still needs an object body, and since isAction passed, the last branch can only be
    // /command.
    why = "The body does not hold what this action needs";
    if (path == "/click") {
        const auto x = number(json, "x"), y = number(json, "y");
        if (x && y) return action::Click{*x, *y};
    } else if (path == "/drag") {
        const auto x0 = number(json, "x0"), y0 = number(json, "y0");
        const auto x1 = number(json, "x1"), y1 = number(json, "y1");
        if (x0 && y0 && x1 && y1) return action::Drag{*x0, *y0, *x1, *y1};
    } else if (path == "/type") {
        if (auto text = words(json, "text")) return action::Type{std::move(*text)};
    } else if (path == "/return") {
        return action::Return{};
    } else if (auto line = words(json, "line")) {
        return action::Command{std::move(*line)};
    }
    return std::nullopt;
}

}  // namespace kit::web
