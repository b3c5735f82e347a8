// What the web screen reads of the page's requests itself, once the HTTP server has parsed them:
// the token a request carries (its Authorization header or its ?token=) and the action a POST
// asks for (a click, a drag, typing, the return key, a command line), and whether its head
// announces a body. The first byte's low six bits choose the path, its top bit adds a
// Transfer-Encoding and the next one the body's Content-Length; the rest is the Authorization
// value, the query's token and the body, split at the first two line ends. Whatever arrives, an
// action holds only what the screen can take.
#include "FuzzSupport.h"
#include "kit/web/PageRequests.h"

#include <cmath>

namespace {

const char* const kPaths[] = {"/click", "/drag", "/type", "/return", "/command", "/screen", "/"};

std::string_view cut(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view piece = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return piece;
}

bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view rest = fuzz::text(data + 1, size - 1);
    kit::web::HttpRequest request;
    request.method = "POST";
    request.path = kPaths[(data[0] & 0x3f) % std::size(kPaths)];
    const std::string_view authorization = cut(rest);
    if (!authorization.empty()) request.headers.emplace_back("authorization", std::string(authorization));
    const std::string_view queryToken = cut(rest);
    if (!queryToken.empty()) request.params.emplace_back("token", std::string(queryToken));
    request.body = std::string(rest);
    const bool chunked = data[0] & 0x80, announced = data[0] & 0x40;
    if (chunked) request.headers.emplace_back("Transfer-Encoding", "chunked");
    if (announced) request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
    if (kit::web::carriesBody(request) != (chunked || (announced && !request.body.empty()))) std::abort();

    bool given = false;
    const std::string token = kit::web::tokenOf(request, &given);
    if (!token.empty() && !given) std::abort();
    if (!token.empty() && !kit::web::sameSecret(token, token)) std::abort();
    if (kit::web::sameSecret(token, "")) std::abort();

    std::string why;
    const auto action = kit::web::readAction(request.path, request.body, why);
    if (action && !kit::web::isAction(request.path)) std::abort();
    if (!action && why.empty()) std::abort();
    if (!action) return 0;
    namespace act = kit::web::action;
    if (const auto* click = std::get_if<act::Click>(&*action); click && !finite({click->x, click->y})) std::abort();
    if (const auto* drag = std::get_if<act::Drag>(&*action); drag && !finite({drag->x0, drag->y0, drag->x1, drag->y1})) {
        std::abort();
    }
    if (const auto* type = std::get_if<act::Type>(&*action); type && type->text.size() > kit::web::kLongestText) std::abort();
    if (const auto* command = std::get_if<act::Command>(&*action); command && command->line.size() > kit::web::kLongestText) {
        std::abort();
    }
    return 0;
}
