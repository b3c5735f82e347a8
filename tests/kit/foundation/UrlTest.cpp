/*
 * Table-driven checks of the URL helpers. Url::parse splits a text into scheme, host, port, path,
 * query and fragment, and records whether an authority was written. effectivePort gives the port
 * in use. percentDecode and formDecode undo escapes. queryPairs splits a query into decoded pairs,
 * and equalsIgnoringCase compares text without regard to case. SCOPED_TRACE names the input of any
 * failing case.
 */
#include "kit/foundation/Url.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kit::test {
namespace {

TEST(Url, Parts) {
    struct Case {
        std::string text, scheme, host, port, path, query, fragment;
        bool hasAuthority;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/app/index.php?do=login&p=x#top", "http", "127.0.0.1", "8080", "/app/index.php",
         "do=login&p=x", "top", true},
        {"HTTPS://Example.COM", "HTTPS", "Example.COM", "", "", "", "", true},
        {"mivo://user:pw@SafePay:8080/x/y?q", "mivo", "SafePay", "8080", "/x/y", "q", "", true},
        {"mivo://safepay?%7B%7D", "mivo", "safepay", "", "", "%7B%7D", "", true},
        {"wx0123://oauth/?code=C&state=1", "wx0123", "oauth", "", "/", "code=C&state=1", "", true},
        {"http://[::1]:9000/a", "http", "::1", "9000", "/a", "", "", true},
        {"http://a@b@evil.example/x", "http", "evil.example", "", "/x", "", "", true},
        {"mailto:someone@example.com", "mailto", "", "", "someone@example.com", "", "", false},
        // The fragment ends the query; '?' inside a fragment is the fragment's.
        {"http://h/p#f?x=1", "http", "h", "", "/p", "", "f?x=1", true},
        // No scheme: the text before ':' is not one.
        {"/a:b?c", "", "", "", "/a:b", "c", "", false},
        {"127.0.0.1:80/x", "", "", "", "127.0.0.1:80/x", "", "", false},
        {"//host/p", "", "host", "", "/p", "", "", true},
        {"file:///tmp/x", "file", "", "", "/tmp/x", "", "", true},
        {"", "", "", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Url url = Url::parse(c.text);
        EXPECT_EQ(url.scheme, c.scheme);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.path, c.path);
        EXPECT_EQ(url.query, c.query);
        EXPECT_EQ(url.fragment, c.fragment);
        EXPECT_EQ(url.hasAuthority, c.hasAuthority);
    }
}

TEST(Url, EffectivePort) {
    // The scheme's default (80 for http, 443 for https, in any case) applies only when no port is
    // written, and a written port wins even when it is another scheme's default. A scheme with no
    // default, a port of 0, a port above 65535 or a non-digit all give -1.
    const std::pair<std::string, int> cases[] = {
        {"http://h/", 80},       {"HTTPS://h/", 443},      {"http://h:8080/", 8080}, {"https://h:80/", 80},
        {"mivo://h/", -1},       {"http://h:0/", -1},      {"http://h:65536/", -1},  {"http://h:8o/", -1},
        {"http://h:123456/", -1}, {"http://h:65535/", 65535},
    };
    for (const auto& [text, port] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Url::parse(text).effectivePort(), port);
    }
}

TEST(Url, Decoding) {
    struct Case {
        std::string text, percent, form;
    };
    // A '%' that is not followed by two hex digits is kept as it is and decoding goes on, so
    // "%41%4" turns into "A" followed by the untouched "%4". Only formDecode turns '+' into a
    // space. The NUL case is built with an explicit length so the expected string keeps both
    // bytes.
    const Case cases[] = {
        {"%E6%94%AF%e4%bb%98", "支付", "支付"},
        {"a+b%20c", "a+b c", "a b c"},
        {"%2B", "+", "+"},        // an encoded '+' is a plus, not a space
        {"%zz%4%", "%zz%4%", "%zz%4%"},  // an incomplete escape stays as it is
        {"100%", "100%", "100%"},
        {"%41%4", "A%4", "A%4"},
        {"%00x", std::string("\0x", 2), std::string("\0x", 2)},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(percentDecode(c.text), c.percent);
        EXPECT_EQ(formDecode(c.text), c.form);
    }
}

TEST(Url, QueryPairs) {
    using Pairs = std::map<std::string, std::string>;
    EXPECT_EQ(queryPairs("code=C%201&state=a+b"), (Pairs{{"code", "C 1"}, {"state", "a b"}}));
    // A later duplicate wins, so "a" ends as "2". The empty segment between "&&" is skipped. A key
    // without '=' gets an empty value, and "=v" gives an empty key.
    EXPECT_EQ(queryPairs("a=1&&b&c=&=v&a=2"), (Pairs{{"a", "2"}, {"b", ""}, {"c", ""}, {"", "v"}}));
    // The text is split on '&' and '=' before decoding, so the escaped separators end up inside
    // the key and the value.
    EXPECT_EQ(queryPairs("k%3D=v%26w=x"), (Pairs{{"k=", "v&w=x"}}));
    EXPECT_EQ(queryPairs(""), Pairs{});
}

TEST(Url, EqualsIgnoringCase) {
    EXPECT_TRUE(equalsIgnoringCase("Example.COM", "example.com"));
    EXPECT_FALSE(equalsIgnoringCase("example.com", "example.co"));
    EXPECT_FALSE(equalsIgnoringCase("a", "b"));
}

}  // namespace
}  // namespace kit::test
