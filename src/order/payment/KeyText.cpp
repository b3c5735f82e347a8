#include "order/payment/KeyText.h"

namespace payment {

std::string pemText(std::string_view body, std::string_view begin, std::string_view end, std::size_t lineLength,
                    bool breakAfterEnd) {
    std::string out;
    out.reserve(begin.size() + body.size() + body.size() / lineLength + end.size() + 4);
    out.append(begin);
    out += '\n';
    std::size_t onLine = 0;
    for (const char c : body) {
        if (c == '\r' || c == '\n') continue;
        if (onLine == lineLength) {
            out += '\n';
            onLine = 0;
        }
        out += c;
        ++onLine;
    }
    out += '\n';
    out.append(end);
    if (breakAfterEnd) out += '\n';
    return out;
}

}  // namespace payment
