#include "kit/net/HttpClient.h"

#include "support/AppHarness.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using kit::net::FilePart;
using kit::net::HttpClient;
using kit::net::HttpError;
using kit::net::Params;
using kit::net::Response;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Pairs given out of order, with a space, Chinese text, reserved and unreserved characters.
const Params kPairs = {{"p", "app_login"},
                       {"do", "login"},
                       {"mobile", "138 0000"},
                       {"name", "中文"},
                       {"note", "a&b=c/d?e+f~g.h_i-j%"}};
const std::string kWire =
    "do=login&mobile=138%200000&name=%E4%B8%AD%E6%96%87&note=a%26b%3Dc%2Fd%3Fe%2Bf~g.h_i-j%25&p=app_login";

const std::vector<std::string> kRestrictedTypes = {"text/plain", "multipart/form-data", "application/json",
                                                   "text/html",  "image/jpeg",          "image/png",
                                                   "application/octet-stream", "text/json"};

class HttpClientTest : public support::AppHarness {
protected:
    struct Outcome {
        int successes = 0;
        int failures = 0;
        Response response;
        HttpError error;
        bool onMainThread = true;
    };
    using Start = std::function<void(HttpClient&, HttpClient::Success, HttpClient::Failure)>;

    // Runs one exchange to its end and reports which handler ran, with what.
    Outcome exchange(const Start& start, const std::vector<std::string>& acceptable = {}) {
        auto outcome = std::make_shared<Outcome>();
        const auto mainThread = std::this_thread::get_id();
        auto client = HttpClient::create();
        client->setAcceptableContentTypes(acceptable);
        start(
            *client,
            [=](const Response& r) {
                ++outcome->successes;
                outcome->response = r;
                outcome->onMainThread &= std::this_thread::get_id() == mainThread;
            },
            [=](const HttpError& e) {
                ++outcome->failures;
                outcome->error = e;
                outcome->onMainThread &= std::this_thread::get_id() == mainThread;
            });
        EXPECT_TRUE(pumpUntilIdle());
        EXPECT_TRUE(outcome->onMainThread);
        EXPECT_EQ(outcome->successes + outcome->failures, 1);
        return *outcome;
    }

    Outcome get(const std::string& url, const Params& params, const std::vector<std::string>& acceptable = {}) {
        return exchange([&](HttpClient& c, auto ok, auto fail) { c.GET(url, params, ok, fail); }, acceptable);
    }

    std::string endpoint() const { return service.baseAddress() + "/app/index.php"; }
};

TEST_F(HttpClientTest, GetSendsSortedEncodedPairsAsTheQuery) {
    get(endpoint(), kPairs);

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->path, "/app/index.php");
    EXPECT_EQ(request->rawQuery, kWire);
    EXPECT_EQ(request->query, kPairs);
    EXPECT_EQ(request->body, "");
}

TEST_F(HttpClientTest, PostSendsSortedEncodedPairsAsAFormBody) {
    exchange([&](HttpClient& c, auto ok, auto fail) { c.POST(endpoint(), kPairs, ok, fail); });

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->rawQuery, "");
    EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->body, kWire);
    EXPECT_EQ(request->form, kPairs);
    EXPECT_EQ(request->header("Expect"), "");
}

TEST_F(HttpClientTest, MultipartSendsOnePlainFieldPerPairInKeyOrderThenTheFiles) {
    const Params pairs = {{"refunddata[content]", "坏了 & 退"}, {"openid", "o1"}, {"do", "order"}};
    const FilePart photo{"file", "photo.png", "image/png", std::string("\x89PNG\0\r\n", 7)};
    exchange([&](HttpClient& c, auto ok, auto fail) { c.POSTMultipart(endpoint(), pairs, {photo}, ok, fail); });

    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_THAT(request->contentType, StartsWith("multipart/form-data; boundary="));
    EXPECT_THAT(request->partNames, ElementsAre("do", "openid", "refunddata[content]", "file"));
    EXPECT_EQ(request->form, pairs);
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].field, photo.field);
    EXPECT_EQ(request->files[0].fileName, photo.fileName);
    EXPECT_EQ(request->files[0].mimeType, photo.mimeType);
    EXPECT_EQ(request->files[0].data, photo.data);
    EXPECT_EQ(request->header("Expect"), "");
}

TEST_F(HttpClientTest, ErrorStatusRunsOnlyTheFailureHandlerAndHidesTheQuery) {
    service.on({.do_ = "order"}).replyStatus(500);

    const auto outcome = get(endpoint(), {{"do", "order"}, {"pwd", "secret"}});

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.status, 500);
    EXPECT_EQ(outcome.error.description, "HTTP 500 for " + endpoint());
}

TEST_F(HttpClientTest, TransportErrorFailsWithTheAddressWithoutItsQuery) {
    int port = 0;
    {
        support::LoopbackService closed;
        port = closed.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/app/index.php";

    const auto outcome = get(url, {{"pwd", "secret"}});

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.status, 0);
    EXPECT_THAT(outcome.error.description, testing::EndsWith(" for " + url));
    EXPECT_THAT(outcome.error.description, Not(HasSubstr("secret")));
}

TEST_F(HttpClientTest, RequestKeepsItsClientAliveUntilItsHandlerHasRun) {
    service.on({});  // every request: 200 "{}"
    std::weak_ptr<HttpClient> weak;
    bool ran = false;
    bool aliveInHandler = false;
    {
        auto client = HttpClient::create();
        weak = client;
        client->GET(
            endpoint(), {},
            [&](const Response&) {
                ran = true;
                aliveInHandler = !weak.expired();
            },
            nullptr);
    }
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(pumpUntil([&] { return ran; }));
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(weak.expired());
}

struct TypeCase {
    const char* name;
    std::string contentType;
    bool restricted;  // the client accepts only kRestrictedTypes
    bool succeeds;
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class AcceptableTypesTest : public HttpClientTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(AcceptableTypesTest, DecidesOnTheMediaTypeOfA2xxAnswer) {
    const TypeCase& c = GetParam();
    const std::string body = "<html><body>维护中</body></html>";
    service.on({.do_ = "member"}).replyRaw(body, c.contentType);

    const auto outcome = get(endpoint(), {{"do", "member"}, {"pwd", "secret"}},
                             c.restricted ? kRestrictedTypes : std::vector<std::string>{});

    if (c.succeeds) {
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.response.status, 200);
        EXPECT_EQ(outcome.response.contentType, c.contentType);
        EXPECT_EQ(outcome.response.body, body);
    } else {
        ASSERT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.status, 200);
        EXPECT_THAT(outcome.error.description, HasSubstr(c.contentType));
        EXPECT_THAT(outcome.error.description, testing::EndsWith(" for " + endpoint()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, AcceptableTypesTest,
    ::testing::Values(TypeCase{"XmlRefusedWhenRestricted", "application/xml", true, false},
                      TypeCase{"XmlAcceptedWhenNotRestricted", "application/xml", false, true},
                      TypeCase{"HtmlAcceptedWhenNotRestricted", "text/html", false, true},
                      TypeCase{"ParametersAndCaseIgnored", "Text/HTML; charset=utf-8", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
