#include "app/AppLink.h"

#include <cctype>

AppLink AppLink::parse(std::string_view link) {
    AppLink parts;
    if (const auto hash = link.find('#'); hash != std::string_view::npos) link = link.substr(0, hash);
    if (const auto mark = link.find('?'); mark != std::string_view::npos) {
        parts.query = link.substr(mark + 1);
        link = link.substr(0, mark);
    }
    if (const auto colon = link.find(':'); colon != std::string_view::npos) {
        parts.scheme = link.substr(0, colon);
        link = link.substr(colon + 1);
    }
    if (link.starts_with("//")) {
        link.remove_prefix(2);
        const auto slash = link.find('/');
        std::string_view authority = link.substr(0, slash);
        link = slash == std::string_view::npos ? std::string_view{} : link.substr(slash);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        parts.host = authority.substr(0, authority.find(':'));
    }
    parts.path = link;
    return parts;
}

std::string percentDecode(std::string_view text) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto value = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
            decoded += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
