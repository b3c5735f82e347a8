#pragma once
// The parts of a link opened in the application ("scheme://host/path?query#fragment").
#include <string>
#include <string_view>

struct AppLink {
    std::string scheme;
    std::string host;   // without user, password and port; "" when the link has no "//" part
    std::string path;
    std::string query;  // as it stands in the link, without '?'

    static AppLink parse(std::string_view link);
};

// %XX sequences turned into their bytes; a '%' without two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);
