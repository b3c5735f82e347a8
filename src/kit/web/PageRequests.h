#pragma once
// What the web screen reads of the page's requests, apart from HTTP itself: the token a request
// carries, and the actions the page posts. Pure functions of the request, so that they can be
// fuzzed on their own.
#include "kit/web/HttpServer.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kit::web {

// The longest text the page may send (a typed text, a command line).
inline constexpr std::size_t kLongestText = 10000;

// The token a request carries: the page sends it as `Authorization: Bearer TOKEN`; a script may
// give it as `?token=TOKEN` instead. "" when it carries none; `given` tells whether it tried.
std::string tokenOf(const HttpRequest& request, bool* given = nullptr);
// Whether `given` is `secret`, in a time that does not depend on where they differ.
bool sameSecret(const std::string& given, const std::string& secret);

// Whether a request's head announces a body: a Content-Length above 0, or any Transfer-Encoding.
bool carriesBody(const HttpRequest& request);

namespace action {
struct Click {
    double x, y;
};
struct Drag {
    double x0, y0, x1, y1;
};
struct Type {
    std::string text;
};
struct Return {};
struct Command {
    std::string line;
};
}  // namespace action
using Action = std::variant<action::Click, action::Drag, action::Type, action::Return, action::Command>;

// Whether a POST to `path` asks for an action.
bool isAction(std::string_view path);
// The action a POST to `path` with `body` asks for; nothing when `path` names no action or the body
// is not what the action needs (`why` says what is wrong).
std::optional<Action> readAction(const std::string& path, const std::string& body, std::string& why);

}  // namespace kit::web
