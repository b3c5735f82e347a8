// The answer and failure contract of the service client: what reaches the callback, what reaches
// the failure handler, and what the debug log holds.
#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using support::Route;

// Counts what one request reports.
struct Outcome {
    int answers = 0;
    int failures = 0;
    nlohmann::json answer;

    // Each call bumps `answers` and keeps the value, so after several answers `answer` holds the
    // last one.
    NetworkTool::Callback callback() {
        return [this](const nlohmann::json& value) {
            ++answers;
            answer = value;
        };
    }
    NetworkTool::Failure failure() {
        return [this] { ++failures; };
    }
    // True once either handler has fired; run waits on this before waiting for idle.
    bool done() const { return answers + failures > 0; }
};

using Send = std::function<void(Outcome&)>;

class NetworkToolTest : public support::AppHarness {
protected:
    // Sends, waits for the outcome and for the loop to settle, so late extra calls would show.
    void run(const Send& send, Outcome& outcome) {
        send(outcome);
        ASSERT_TRUE(pumpUntil([&] { return outcome.done(); }));
        ASSERT_TRUE(pumpUntilIdle());
    }
};

// `refused` expects the failure handler and one log line; `bareLine` expects that line without the
// "请求失败：" prefix.
struct TypeCase {
    const char* label;
    Send send;
    bool refused;
    bool bareLine;  // the refund application logs the error alone
};

// One XML reply serves every case: the five operations marked refused must fail with one log line,
// while the plain POST and the GET still call back, with a null answer and no log line.
TEST_F(NetworkToolTest, OnlyRestrictedOperationsRefuseAnAnswerOfAnotherType) {
    const TypeCase cases[] = {
        {"confirmrefund (multipart)",
         [](Outcome& o) { NetworkTool::confirmrefundWithOpenid("o", "1", "2", {{"reason", "r"}}, o.callback(), o.failure()); },
         true, true},
        {"confirmEvaluation (POST)",
         [](Outcome& o) { NetworkTool::confirmEvaluationWithOpenid("o", "1", "c", o.callback(), o.failure()); }, true, false},
        {"confirmTags (POST)", [](Outcome& o) { NetworkTool::confirmTagsWithOpenid("o", "5", o.callback(), o.failure()); },
         true, false},
        {"confirmintergral (POST)",
         [](Outcome& o) { NetworkTool::confirmintergralWithOpenid("o", "p", "5", "n", "1", "2", o.callback(), o.failure()); },
         true, false},
        {"confirmSubscribe (POST)",
         [](Outcome& o) { NetworkTool::confirmSubscribeWithOpenid("o", "5", o.callback(), o.failure()); }, true, false},
        {"cancelrefund (plain POST)",
         [](Outcome& o) { NetworkTool::cancelrefundWithOpenid("o", "1", "2", o.callback(), o.failure()); }, false, false},
        {"getTags (GET)", [](Outcome& o) { NetworkTool::getTagsWithOpenid("o", o.callback(), o.failure()); }, false, false},
    };
    // An XML body and type that is neither JSON nor one of the types the restricted operations
    // accept.
    service.on({}).replyRaw("<status>1</status>", "application/xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        Outcome outcome;
        run(c.send, outcome);
        if (c.refused) {
            EXPECT_EQ(outcome.answers, 0);
            EXPECT_EQ(outcome.failures, 1);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].starts_with("请求失败："), !c.bareLine) << log.lines()[0];
        } else {
            EXPECT_EQ(outcome.answers, 1);
            EXPECT_EQ(outcome.failures, 0);
            // The XML body does not parse as an object or array, so the callback gets null.
            EXPECT_TRUE(outcome.answer.is_null());
            EXPECT_TRUE(log.lines().empty()) << log.text();
        }
    }
}

TEST_F(NetworkToolTest, RestrictedOperationAcceptsTheListedTypes) {
    // A JSON body sent as "text/html; charset=utf-8" is a listed type, so it parses into
    // {"status":1} and reaches the callback.
    service.on({}).replyRaw(R"({"status":1})", "text/html; charset=utf-8");
    Outcome outcome;
    run([](Outcome& o) { NetworkTool::confirmTagsWithOpenid("o", "5", o.callback(), o.failure()); }, outcome);
    EXPECT_EQ(outcome.answers, 1);
    EXPECT_EQ(outcome.answer, nlohmann::json({{"status", 1}}));
}

TEST_F(NetworkToolTest, HtmlPageOrBareValueWithSuccessStatusReachesTheCallbackAsNull) {
    // Only an object or an array is an answer; a bare JSON text or number is not.
    for (const char* body : {"<html><body>维护中</body></html>", "1", "\"ok\""}) {
        SCOPED_TRACE(body);
        service.on({}).replyRaw(body, "text/html");
        Outcome outcome;
        run([](Outcome& o) { NetworkTool::getMallWithPageid("35", o.callback(), o.failure()); }, outcome);
        EXPECT_EQ(outcome.answers, 1);
        EXPECT_EQ(outcome.failures, 0);
        // Each of the three bodies counts as a success, and the callback still runs with null
        // instead of the failure handler.
        EXPECT_TRUE(outcome.answer.is_null());
    }
}

TEST_F(NetworkToolTest, FailedRequestLogsOneLineWithoutItsQueryAndReportsTheFailure) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
    };
    // Two HTTP error statuses and a connection refused, from an address on port 1 where nothing
    // listens.
    const Case cases[] = {
        {"status 500", [this] { service.on({}).replyStatus(500); }},
        {"status 404", [this] { service.on({}).replyStatus(404); }},
        {"nothing listening", [this] { setSetting("ServiceBaseAddress", "http://127.0.0.1:1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        log.clear();
        Outcome outcome;
        run([](Outcome& o) { NetworkTool::loginUserWithPhone("13800001111", "secretpw", o.callback(), o.failure()); },
            outcome);
        EXPECT_EQ(outcome.answers, 0);
        EXPECT_EQ(outcome.failures, 1);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        const std::string line = log.lines()[0];
        EXPECT_TRUE(line.starts_with("请求失败：")) << line;
        // "?" stands for the whole query string; the phone and password are the ones passed to the
        // sign-in, so neither may show up in the failure line.
        for (const char* leak : {"?", "13800001111", "secretpw", "mobile=", "ewei_shop"}) {
            EXPECT_EQ(line.find(leak), std::string::npos) << line;
        }
    }
}

TEST_F(NetworkToolTest, MissingSettingSendsNothingAndReportsTheFailureOnTheLoop) {
    struct Case {
        const char* setting;
        Send send;
    };
    const Case cases[] = {
        {"ServiceBaseAddress", [](Outcome& o) { NetworkTool::getTagsWithOpenid("o", o.callback(), o.failure()); }},
        {"ServiceToken", [](Outcome& o) { NetworkTool::getPickBtnWithOpenid("o", "1", o.callback(), o.failure()); }},
        {"ServiceToken", [](Outcome& o) { NetworkTool::getpromoteWithOpenid("o", o.callback(), o.failure()); }},
        {"RegisterSignSuffix",
         [](Outcome& o) { NetworkTool::uploadUserInfoDataWithPhone("1", "p", "c", o.callback(), o.failure()); }},
        {"PasswordSignSuffix",
         [](Outcome& o) { NetworkTool::changepassworkWithPhone("1", "p", "q", o.callback(), o.failure()); }},
    };
    service.on({}).reply({{"status", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Emptying the setting must stop the request before anything is sent.
        setSetting(c.setting, "");
        log.clear();
        Outcome outcome;
        c.send(outcome);
        // The failure is checked before the loop runs, so a handler fired inside the call itself
        // would show here.
        EXPECT_EQ(outcome.failures, 0) << "reported before the caller's turn ends";
        ASSERT_TRUE(pumpUntilIdle());
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.answers, 0);
        // The service saw no request, so the refusal happened on the client side.
        EXPECT_TRUE(service.requests().empty());
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find(c.setting), std::string::npos) << log.lines()[0];
        // Puts the setting back before the next case: the base address goes back to the service's
        // own, the others to "word". ServiceToken is tested twice, so its second case depends on
        // this restore.
        setSetting(c.setting, c.setting == std::string("ServiceBaseAddress") ? service.baseAddress() : "word");
    }
}

TEST_F(NetworkToolTest, OperationsWithoutTokenDoNotNeedIt) {
    service.on({}).reply({{"status", 1}});
    // An empty token; getFruitTreeWithFid must still be sent and answered.
    setSetting("ServiceToken", "");
    Outcome outcome;
    run([](Outcome& o) { NetworkTool::getFruitTreeWithFid("1", "o", o.callback(), o.failure()); }, outcome);
    EXPECT_EQ(outcome.answers, 1);
}

TEST_F(NetworkToolTest, NoCallbackAndNoFailureHandlerAreAllowed) {
    service.on({}).reply({{"status", 1}});
    // `{}` passes an empty callback and leaves out the failure handler; the request must still go
    // out and the loop must settle.
    NetworkTool::getTagsWithOpenid("o", {});
    ASSERT_TRUE(pumpUntil([&] { return service.requests().size() == 1; }));
    EXPECT_TRUE(pumpUntilIdle());

    // The same with a failing reply: no handler to call and nothing left waiting.
    service.on({}).replyStatus(500);
    NetworkTool::getTagsWithOpenid("o", {});
    ASSERT_TRUE(pumpUntil([&] { return service.requests().size() == 2; }));
    EXPECT_TRUE(pumpUntilIdle());
}

// The operations that write their answer line: the sign-ins, the points load and cash-back, the
// withdrawal records and the commission list; others write none.
TEST_F(NetworkToolTest, AnswerLineOfTheLoggedOperationsLeavesOutSecrets) {
    struct Case {
        const char* label;
        Send send;
        bool logged;
    };
    // Eight operations that must log their answer, and two that must log nothing.
    const Case cases[] = {
        {"loginUserWithPhone", [](Outcome& o) { NetworkTool::loginUserWithPhone("1", "p", o.callback()); }, true},
        {"loginOldUserWithUid", [](Outcome& o) { NetworkTool::loginOldUserWithUid("1", "p", o.callback()); }, true},
        {"loginOldUserWithPhone", [](Outcome& o) { NetworkTool::loginOldUserWithPhone("1", "p", o.callback()); }, true},
        {"payWeChatWithTo", [](Outcome& o) { NetworkTool::payWeChatWithTo("t", o.callback()); }, true},
        {"getIntergralWithOpenid", [](Outcome& o) { NetworkTool::getIntergralWithOpenid("o", o.callback()); }, true},
        {"confirmintergralWithOpenid",
         [](Outcome& o) { NetworkTool::confirmintergralWithOpenid("o", "p", "1", "a", "n", "13800000000", o.callback()); },
         true},
        {"getWithdrawrecordWithOpenid",
         [](Outcome& o) { NetworkTool::getWithdrawrecordWithOpenid("o", "1", 1, o.callback()); }, true},
        {"getcommissionWithOpenid", [](Outcome& o) { NetworkTool::getcommissionWithOpenid("o", 2, "", o.callback()); },
         true},
        {"getUserInfoOpenid", [](Outcome& o) { NetworkTool::getUserInfoOpenid("o", o.callback()); }, false},
        {"getgqfhlogWithOpenid", [](Outcome& o) { NetworkTool::getgqfhlogWithOpenid("o", 1, o.callback()); }, false},
    };
    // Secrets at the top, inside userinfo and inside an array element, next to harmless fields
    // (nickname, status) that must stay in the line.
    const nlohmann::json answer = {
        {"status", 200},
        {"openid", "top-openid"},
        {"token", "top-token"},
        {"sign", "top-sign"},
        {"result",
         {{"userinfo",
           {{"nickname", "小明"}, {"openid", "user-openid"}, {"password", "user-password"}, {"pwd", "user-pwd"},
            {"token", "user-token"}, {"banknum", "6222020000000000001"}, {"bankusername", "王小明"},
            {"bankname", "工商银行"}, {"bankaddress", "城东支行"}, {"applynum", "alipay@example.com"},
            {"applyname", "王支付"}, {"ylnum", "6222020000000000003"}, {"ylname", "李银联"},
            {"ylphone", "13900000000"}}},
          {"cards", nlohmann::json::array({{{"banknum", "6222020000000000002"}, {"sign", "card-sign"}}})}}}};
    service.on({}).reply(answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        Outcome outcome;
        run(c.send, outcome);
        // The callback gets the answer whole; only the logged copy loses fields.
        EXPECT_EQ(outcome.answer, answer) << "the callback gets the whole answer";
        if (!c.logged) {
            EXPECT_TRUE(log.lines().empty()) << log.text();
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        const std::string line = log.lines()[0];
        EXPECT_TRUE(line.starts_with("+++++++++++++")) << line;
        EXPECT_NE(line.find("小明"), std::string::npos) << line;
        EXPECT_NE(line.find("200"), std::string::npos) << line;
        // Key names such as "openid" and "token" must be gone along with their values; the values
        // alone are not enough, since the list is checked against the whole line.
        for (const char* secret : {"openid", "password", "pwd", "token", "sign", "6222020000000000001",
                                   "6222020000000000002", "王小明", "工商银行", "城东支行", "alipay@example.com", "王支付",
                                   "6222020000000000003", "李银联", "13900000000"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        }
        // The "cards" key stays in the line even though its element's banknum and sign are hidden.
        EXPECT_NE(line.find("cards"), std::string::npos) << line;
    }
}

// Nesting: an answer within the parse limit but deeper than the answer line walks is logged with a
// cut ("…"), and nothing past the cut reaches the log; one nested far deeper than any real answer
// (600 KB of brackets) is refused as a failure, its body never logged, the stack never exhausted.
TEST_F(NetworkToolTest, DeeplyNestedAnswersAreCutInTheLogOrRefused) {
    // Each level adds `{"token":"deep-token","a":`; e.g. depth 2 gives
    // {"token":"deep-token","a":{"token":"deep-token","a":1}}, a token at every depth.
    const auto nestedObjects = [](std::size_t depth) {
        std::string body;
        for (std::size_t i = 0; i < depth; ++i) body += R"({"token":"deep-token","a":)";
        return body + "1" + std::string(depth, '}');
    };
    // Arrays use this many levels; objects use a tenth, 30000 levels of 26 characters each, which
    // is still hundreds of kilobytes.
    constexpr std::size_t kHostile = 300'000;
    struct Case {
        const char* label;
        std::string body;
        bool answered;
    };
    const Case cases[] = {
        {"arrays within the limit", std::string(100, '[') + std::string(100, ']'), true},
        {"objects within the limit", nestedObjects(100), true},
        {"arrays far too deep", std::string(kHostile, '[') + std::string(kHostile, ']'), false},
        {"objects far too deep", nestedObjects(kHostile / 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        service.on({}).replyRaw(c.body, "application/json");
        int answered = 0, failed = 0;
        NetworkTool::loginUserWithPhone(
            "1", "p", [&answered](const nlohmann::json&) { ++answered; }, [&failed] { ++failed; });
        ASSERT_TRUE(pumpUntil([&] { return answered + failed > 0; }));
        ASSERT_TRUE(pumpUntilIdle());
        EXPECT_EQ(answered, c.answered ? 1 : 0);
        EXPECT_EQ(failed, c.answered ? 0 : 1);
        // Answered or refused, there is exactly one line, and it stays under 2000 characters.
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        const std::string line = log.lines()[0];
        EXPECT_LT(line.size(), 2000u);
        if (c.answered) {
            // A 100-level answer is deeper than the answer line walks, so the line must show the
            // cut.
            EXPECT_NE(line.find("…"), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("deep-token"), std::string::npos) << line;
    }
}

TEST_F(NetworkToolTest, ARequestNotSentNamesTheMissingSettingsToItsFailureHandlerAndInANotification) {
    std::vector<std::string> seen;
    const kit::Observation token = kit::NotificationCenter::defaultCenter().addObserver(
        NetworkTool::kRequestNotSentNotification,
        [&](const kit::Notification& n) { seen.push_back("notified " + kit::textOf(kit::member(n.userInfo, "settings"))); });
    // Reads refusedSettings() inside the failure handler, where it names what stopped this
    // request.
    const auto failed = [&] { seen.push_back("failed [" + NetworkTool::refusedSettings() + "]"); };

    setSetting("ServiceBaseAddress", "");
    setSetting("ServiceToken", "");
    NetworkTool::getPickBtnWithOpenid("o", "1", {}, failed);
    // getTagsWithOpenid needs no token, so its notification names only the base address.
    NetworkTool::getTagsWithOpenid("o", {});  // no failure handler: still told
    EXPECT_TRUE(seen.empty()) << "told before the caller's turn ends";
    ASSERT_TRUE(pumpUntilIdle());
    // The first request sends its notification before its failure handler, and the handler sees
    // both settings; the second request, with no handler, is only notified.
    EXPECT_EQ(seen, (std::vector<std::string>{"notified ServiceBaseAddress, ServiceToken",
                                              "failed [ServiceBaseAddress, ServiceToken]",
                                              "notified ServiceBaseAddress"}));
    // Once the handlers have run, refusedSettings() is empty again.
    EXPECT_EQ(NetworkTool::refusedSettings(), "");
    EXPECT_EQ(NetworkTool::notSentMessage("ServiceToken"), "请求未发送，缺少设置：ServiceToken");

    // A request that was sent and failed names nothing.
    seen.clear();
    // Both settings are restored, so the next request really goes out and the reply of 500 makes
    // it fail.
    setSetting("ServiceBaseAddress", service.baseAddress());
    setSetting("ServiceToken", "word");
    service.on({}).replyStatus(500);
    NetworkTool::getTagsWithOpenid("o", {}, failed);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    // No notification and an empty refusedSettings() inside the handler: only requests stopped
    // before sending name settings.
    EXPECT_EQ(seen, std::vector<std::string>{"failed []"});
}

}  // namespace
