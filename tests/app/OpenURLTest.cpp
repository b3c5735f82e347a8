/*
 * Tests how the launched application handles links opened from another application, and the
 * AppLink parser it relies on. Only links with the safepay host log one result line giving memo
 * and resultStatus. Other links log nothing. openURL returns true for each of them, and the screen
 * never changes.
 */
#include "app/AppTest.h"

#include "app/AppLink.h"

namespace {

class OpenURLTest : public AppTest {};

TEST_F(OpenURLTest, SafepayLinksAreReadOthersIgnored) {
    // {"resultStatus":"9000","memo":"支付成功","result":"seller_id=\"a@b.cn\"&sign=\"xyz\""}
    const std::string carried =
        "%7B%22resultStatus%22%3A%229000%22%2C%22memo%22%3A%22%E6%94%AF%E4%BB%98%E6%88%90%E5%8A%9F%22%2C"
        "%22result%22%3A%22seller_id%3D%5C%22a%40b.cn%5C%22%26sign%3D%5C%22xyz%5C%22%22%7D";
    struct Case {
        std::string url;
        std::string logged;  // "" when nothing is logged
    };
    // A safepay link with no query, or with a query that is not JSON, still logs the line with
    // both fields empty.
    const Case cases[] = {
        {"mivo://safepay/?" + carried, R"(result = {"memo":"支付成功","resultStatus":"9000"})"},
        {"mivo://safepay/", R"(result = {"memo":"","resultStatus":""})"},
        {"mivo://safepay/?not%20json", R"(result = {"memo":"","resultStatus":""})"},
        {"mivo://platformapi/?" + carried, ""},
        {"safepay", ""},
    };
    launch();
    const auto screen = topScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        log.clear();
        EXPECT_TRUE(kit::ui::Application::shared().openURL(c.url, "com.alipay.iphoneclient"));
        settle();
        const auto lines = log.matching("result = ");
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty()) << log.text();
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.logged});
        }
        // The signed order text never reaches the log.
        EXPECT_FALSE(log.contains("sign")) << log.text();
        EXPECT_EQ(topScreen(), screen);
    }
}

TEST(AppLink, Parts) {
    struct Case {
        std::string link, scheme, host, path, query;
    };
    // In these cases the fragment, user info and port are dropped, the host keeps its case, and
    // the query stays percent-encoded. A link without "//" after the scheme puts everything in the
    // path.
    const Case cases[] = {
        {"mivo://safepay/?a=1#top", "mivo", "safepay", "/", "a=1"},
        {"mivo://user:pw@SafePay:8080/x/y?q", "mivo", "SafePay", "/x/y", "q"},
        {"mivo://safepay?%7B%7D", "mivo", "safepay", "", "%7B%7D"},
        {"mailto:someone@example.com", "mailto", "", "someone@example.com", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const auto parts = AppLink::parse(c.link);
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.query, c.query);
    }
    // Valid escapes are decoded, '+' stays as it is, and malformed escapes such as %zz and a
    // trailing %4 are left untouched.
    EXPECT_EQ(percentDecode("%E6%94%AF+%zz%4"), "支+%zz%4");
}

}  // namespace
