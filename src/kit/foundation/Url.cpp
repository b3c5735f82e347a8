/*
 * Splits a link into scheme, host, port, path, query and fragment by cutting pieces off a
 * string_view from the back and then from the front, and provides the percent and form decodings
 * and query-pair splitting. Url::parse cuts the fragment at the first '#', then the query at the
 * first '?' of what is left, then a scheme before the first ':' only when isScheme accepts it,
 * then an authority only after "//". effectivePort and normalizedScheme read the parsed fields
 * afterwards. decode backs both percentDecode and formDecode, and queryPairs runs formDecode on
 * every key and value. The character helpers look at ASCII only, so no locale is involved.
 */
#include "kit/foundation/Url.h"

#include <algorithm>

namespace kit {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only 'A'..'Z' change; every other byte, including the bytes of UTF-8 sequences, passes through
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// -1 marks a non-hexadecimal character, so decode can test both digits before it consumes any.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text.front())) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

std::string decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two characters must follow the '%'. For "a%4" (size 3, i = 1), 1 + 2 < 3 fails, so '%'
        // and '4' are copied as they are. "%41" gives 'A'.
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            // A '+' becomes a space only here. A decoded "%2B" never reaches this branch, so it
            // stays '+' even in form decoding.
            out += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return out;
}

}  // namespace

Url Url::parse(std::string_view text) {
    Url url;
    // The fragment is cut first, so a '?' after '#' belongs to it: "a#b?c" gives fragment "b?c"
    // and query "".
    if (const auto hash = text.find('#'); hash != std::string_view::npos) {
        url.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const auto mark = text.find('?'); mark != std::string_view::npos) {
        url.query = text.substr(mark + 1);
        text = text.substr(0, mark);
    }
    if (const auto colon = text.find(':'); colon != std::string_view::npos && isScheme(text.substr(0, colon))) {
        url.scheme = text.substr(0, colon);
        text.remove_prefix(colon + 1);
    }
    if (text.starts_with("//")) {
        url.hasAuthority = true;
        text.remove_prefix(2);
        const auto slash = text.find('/');
        std::string_view authority = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
        // rfind drops everything up to the last '@', so "u@x@h" leaves "h".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view port;
        // For a bracketed host, a port is read only when ':' directly follows ']': "[::1]:8080"
        // gives host "::1" and port "8080". Without a ']', the rest after '[' becomes the host and
        // no port is read.
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) {
                url.host = authority.substr(1);
            } else {
                url.host = authority.substr(1, close - 1);
                if (authority.substr(close + 1).starts_with(':')) port = authority.substr(close + 2);
            }
        } else {
            const auto colon = authority.find(':');
            url.host = authority.substr(0, colon);
            if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        }
        url.port = port;
    }
    url.path = text;
    return url;
}

std::string Url::normalizedScheme() const {
    std::string out = scheme;
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The length check runs before stoi, so stoi never sees more than five digits. "99999" becomes
// 99999 and is then refused by the range test, as is "0".
int Url::effectivePort() const {
    if (port.empty()) {
        const std::string s = normalizedScheme();
        if (s == "http") return 80;
        if (s == "https") return 443;
        return -1;
    }
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return -1;
    const int value = std::stoi(port);
    return value >= 1 && value <= 65535 ? value : -1;
}

std::string percentDecode(std::string_view text) { return decode(text, false); }

std::string formDecode(std::string_view text) { return decode(text, true); }

std::map<std::string, std::string> queryPairs(std::string_view query) {
    std::map<std::string, std::string> pairs;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        // The query is advanced before an empty piece is skipped, so "a=1&&b" still reaches "b".
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (piece.empty()) continue;
        const auto equals = piece.find('=');
        // The key is decoded as well: "a+b=%31" gives key "a b" and value "1". A later piece with
        // the same key overwrites the earlier one, and "=x" gives the key "".
        pairs[formDecode(piece.substr(0, equals))] =
            equals == std::string_view::npos ? std::string() : formDecode(piece.substr(equals + 1));
    }
    return pairs;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kit
