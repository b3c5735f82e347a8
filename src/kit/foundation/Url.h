#pragma once
// Addresses and links taken apart, and the two decodings of their text. The one place the
// application reads "scheme://user@host:port/path?query#fragment": the link handler, the WeChat
// answer, the HTTP client's redirect check and the tests' loopback service all use it.
//
// Parsing never fails; a part that is not there is "". The scheme is the text before the first ':'
// when it is a scheme (a letter, then letters, digits, '+', '-', '.'), so "/a:b" or "127.0.0.1:80"
// have none. The authority (host and port) is read only after "//"; user information is dropped,
// an IPv6 host loses its brackets. Nothing is decoded.
#include <map>
#include <string>
#include <string_view>

namespace kit {

struct Url {
    std::string scheme;    // as written, e.g. "https", "mivo"
    std::string host;      // as written, without user, password, port or IPv6 brackets
    std::string port;      // the digits as written; "" when the link gives none
    std::string path;      // e.g. "/app/index.php"; "" after a bare host
    std::string query;     // as written, without '?'
    std::string fragment;  // as written, without '#'
    bool hasAuthority = false;  // the link has a "//" part (its host may still be "")

    static Url parse(std::string_view text);

    // The port, or the scheme's usual one (http 80, https 443, compared ignoring case); -1 when
    // neither is known or the port is not a number in 1..65535.
    int effectivePort() const;
    // The scheme in lowercase.
    std::string normalizedScheme() const;
};

// %XX sequences (either case of hexadecimal) turned into their bytes; a '%' without two
// hexadecimal digits stays as it is, and so does '+'.
std::string percentDecode(std::string_view text);
// As a form or query pair is decoded: '+' is a space, then as percentDecode.
std::string formDecode(std::string_view text);
// "k=v&k2=v2" as decoded pairs: empty pieces are skipped, a piece without '=' has an empty value,
// and of a key given twice the last value counts.
std::map<std::string, std::string> queryPairs(std::string_view query);

// ASCII letters compared ignoring case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kit
