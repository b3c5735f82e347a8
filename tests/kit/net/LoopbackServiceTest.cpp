// The loopback service's routing, seen through the real client: what screen tests rely on.
#include "kit/net/HttpClient.h"

#include "support/AppHarness.h"

#include <gmock/gmock.h>

namespace {

using kit::net::HttpClient;
using kit::net::HttpError;
using kit::net::Params;
using kit::net::Response;
using support::Answer;
using support::RecordedRequest;

class LoopbackServiceTest : public support::AppHarness {
protected:
    // The answer's status and body, whichever handler ran.
    std::pair<long, std::string> send(const std::string& path, const Params& params, bool post = false) {
        // The status stays -1 if neither callback runs before the loop goes idle, so a lost answer
        // shows up as status -1.
        std::pair<long, std::string> result{-1, ""};
        auto ok = [&](const Response& r) { result = {r.status, r.body}; };
        // On failure only the status is kept, which is why the UnmatchedIs404 case expects an
        // empty body.
        auto fail = [&](const HttpError& e) { result = {e.status, ""}; };
        const std::string url = service.baseAddress() + path;
        auto client = HttpClient::create();
        post ? client->POST(url, params, ok, fail) : client->GET(url, params, ok, fail);
        // The result is read only after the loop goes idle, once one of the two callbacks has run.
        EXPECT_TRUE(pumpUntilIdle());
        return result;
    }
};

struct RouteCase {
    const char* name;
    std::string path;
    Params params;
    long status;
    std::string body;
    // gtest prints just the case name, so a failing instance is named rather than dumped field by
    // field.
    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class RoutingTest : public LoopbackServiceTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    RoutingTest() {
        // Order counts. The most specific matching route answers, and among equal routes the one
        // set last answers, so do=member answers "second".
        service.on({.do_ = "shop"}).reply("shop");
        // An op of "-" matches only a request without op. With op=x the request falls through to
        // the next, less specific route.
        service.on({.do_ = "shop", .p = "app_list", .op = "-"}).reply("list without op");
        service.on({.do_ = "shop", .p = "app_list"}).reply("list");
        service.on({.do_ = "plugin", .p = "designer", .method = "app_index"}).reply("designer");
        service.on({.path = "/wx/example/query.php"}).reply("wx");
        service.on({.do_ = "member"}).reply("first");
        service.on({.do_ = "member"}).reply("second");
    }
};

TEST_P(RoutingTest, AnswersWithTheMostSpecificRouteSetLast) {
    const RouteCase& c = GetParam();
    // A reply body is the replied text wrapped in double quotes, so reply("list") answers
    // "\"list\"".
    EXPECT_EQ(send(c.path, c.params), std::make_pair(c.status, c.body));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RoutingTest,
    ::testing::Values(
        RouteCase{"AbsentKeyMatchesDash", "/app/index.php", {{"do", "shop"}, {"p", "app_list"}}, 200, "\"list without op\""},
        RouteCase{"MoreSpecificWins", "/app/index.php", {{"do", "shop"}, {"p", "app_list"}, {"op", "x"}}, 200, "\"list\""},
        RouteCase{"EmptyKeyMatchesAnyValue", "/app/index.php", {{"do", "shop"}, {"p", "app_cart"}}, 200, "\"shop\""},
        RouteCase{"PluginMethod", "/app/index.php", {{"do", "plugin"}, {"p", "designer"}, {"method", "app_index"}}, 200, "\"designer\""},
        RouteCase{"PlainPath", "/wx/example/query.php", {{"to", "testtok"}}, 200, "\"wx\""},
        RouteCase{"LaterRouteReplacesEqualOne", "/app/index.php", {{"do", "member"}}, 200, "\"second\""},
        RouteCase{"UnmatchedIs404", "/app/index.php", {{"do", "order"}}, 404, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopbackServiceTest, HandlerSeesTheRecordedRequestAndKeysMatchInTheBody) {
    service.on({.do_ = "order"}).handle([](const RecordedRequest& r) {
        // field reads "page" from the query on GET and from the body on POST, as the two sends
        // below show.
        return Answer{201, "text/plain", r.method + " page " + r.field("page")};
    });

    EXPECT_EQ(send("/app/index.php", {{"do", "order"}, {"page", "2"}}), std::make_pair(201L, std::string("GET page 2")));
    EXPECT_EQ(send("/app/index.php", {{"do", "order"}, {"page", "3"}}, true),
              std::make_pair(201L, std::string("POST page 3")));

    // requestsTo selects recorded requests by their do value: two for order and none for shop.
    EXPECT_EQ(service.requestsTo("order").size(), 2u);
    EXPECT_TRUE(service.requestsTo("shop").empty());
    // clear empties the record, so there is no last request afterwards.
    service.clear();
    EXPECT_FALSE(service.lastRequest());
}

TEST_F(LoopbackServiceTest, UnmatchedRequestsGoToTheirHandlerAfterTheRoutesAndTheWeChatPage) {
    service.on({.do_ = "shop"}).reply("shop");
    service.answerUnmatched([](const RecordedRequest& r) { return Answer{418, "text/plain", "none for " + r.path}; });

    EXPECT_EQ(send("/app/index.php", {{"do", "shop"}}), std::make_pair(200L, std::string("\"shop\"")));
    EXPECT_EQ(send("/elsewhere", {}).first, 418);
    // The page at kWeChatPagePath answers 200 with no route set, because it is served before the
    // unmatched handler.
    EXPECT_EQ(send(support::kWeChatPagePath, {{"to", "tok"}}).first, 200);
    // Without a live connection, the same answers.
    RecordedRequest unmatched;
    unmatched.path = "/elsewhere";
    // answerFor picks the answer by the same order as a real request does, without opening a
    // connection.
    EXPECT_EQ(service.answerFor(unmatched).body, "none for /elsewhere");

    // An empty handler brings back the plain 404 for unmatched requests.
    service.answerUnmatched({});
    EXPECT_EQ(send("/elsewhere", {}).first, 404);
}

TEST_F(LoopbackServiceTest, RequestsAreRecordedUntilToldOtherwise) {
    service.on({}).reply("ok");
    send("/app/index.php", {{"do", "shop"}});
    // Only recording stops. The shop request made before this call stays recorded, and the order
    // request after it does not.
    service.keepRequests(false);
    send("/app/index.php", {{"do", "order"}});
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requestsTo("order").size(), 0u);
}

TEST_F(LoopbackServiceTest, AGivenPortIsUsedAndOneInUseIsRefused) {
    // A service asked for a port that is already bound throws std::runtime_error.
    EXPECT_THROW(support::LoopbackService{service.port()}, std::runtime_error);

    // Once the first service is destroyed its port is free, and a new service given that number
    // binds it exactly.
    int port = 0;
    {
        support::LoopbackService first;
        port = first.port();
    }
    support::LoopbackService again(port);
    EXPECT_EQ(again.port(), port);
    EXPECT_EQ(again.baseAddress(), "http://127.0.0.1:" + std::to_string(port));
}

}  // namespace
