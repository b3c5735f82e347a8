/*
 * Tests SmsCodeClient, which posts code requests and verifications to the address in the
 * SmsServiceAddress setting, signed with the registered app key and secret. The constructor
 * registers the app and points that setting at the loopback service. The destructor clears the
 * registration, so later tests start unregistered. outcome starts a call, pumps until its handler
 * fires, then idles to confirm the handler ran exactly once. A result of nullopt means success;
 * otherwise it is an SmsError carrying a code and a description.
 */
#include "account/SmsCodeClient.h"

#include "kit/crypto/Digest.h"
#include "kit/net/HttpClient.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr const char* kKey = "1a2b3c4d5e6f7";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

class SmsCodeClientTest : public support::AppHarness {
protected:
    SmsCodeClientTest() {
        setSetting("SmsServiceAddress", service.baseAddress());
        SmsCodeClient::registerApp(kKey, kSecret);
    }
    ~SmsCodeClientTest() override { SmsCodeClient::registerApp("", ""); }

    // Runs `start` with a result handler and waits for the one result.
    std::optional<SmsError> outcome(const std::function<void(SmsCodeClient::Result)>& start) {
        int calls = 0;
        std::optional<SmsError> error;
        start([&](const std::optional<SmsError>& e) {
            ++calls;
            error = e;
        });
        // Idling after the first call gives a second, unwanted call the chance to arrive before
        // the count is checked.
        EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
        pumpUntilIdle();
        EXPECT_EQ(calls, 1);
        return error;
    }

    static std::optional<SmsError> sendCode(SmsCodeClientTest& test) {
        return test.outcome([](SmsCodeClient::Result r) {
            SmsCodeClient::getVerificationCode(0, "13800138000", "86", "", std::move(r));
        });
    }
};

// The pairs of a request as signed: everything but the sign, form-encoded, then the secret.
std::string expectedSign(std::map<std::string, std::string> fields) {
    // The sign is left out of its own input. The remaining pairs are form-encoded in the map's key
    // order, then the secret is appended before hashing.
    fields.erase("sign");
    return kit::crypto::md5Hex(kit::net::HttpClient::formEncode(fields) + kSecret);
}

TEST_F(SmsCodeClientTest, CodeRequestCarriesKeyAndSignatureNeverTheSecret) {
    service.on({.path = "/sms/sendcode"}).reply({{"status", 200}});
    EXPECT_EQ(sendCode(*this), std::nullopt);

    const auto request = service.lastRequest().value();
    EXPECT_EQ(request.method, "POST");
    // The form holds exactly these five pairs and no secret field. The expected sign is recomputed
    // from the request's own form.
    EXPECT_EQ(request.form, (std::map<std::string, std::string>{{"appkey", kKey},
                                                                 {"method", "0"},
                                                                 {"phone", "13800138000"},
                                                                 {"sign", expectedSign(request.form)},
                                                                 {"zone", "86"}}));
    // The secret must appear in neither the request body nor the log.
    EXPECT_EQ(request.body.find(kSecret), std::string::npos);
    EXPECT_FALSE(log.contains(kSecret));
}

TEST_F(SmsCodeClientTest, CommitSendsTheCode) {
    service.on({.path = "/sms/verify"}).reply({{"status", 200}});
    const auto error = outcome([](SmsCodeClient::Result r) {
        SmsCodeClient::commitVerificationCode("1234", "13800138000", "86", std::move(r));
    });
    EXPECT_EQ(error, std::nullopt);
    const auto request = service.lastRequest().value();
    EXPECT_EQ(request.field("code"), "1234");
    EXPECT_EQ(request.field("zone"), "86");
    EXPECT_EQ(request.field("sign"), expectedSign(request.form));
}

TEST_F(SmsCodeClientTest, AnswersOtherThanDoneAreErrors) {
    struct Case {
        const char* what;
        std::function<void(support::LoopbackService::RouteAnswer)> answer;
        int code;
        const char* description;
    };
    // Any status other than 200 is an error that uses that status as its code, with the
    // description taken from the error member when present. A non-JSON body or an HTTP 500 gives
    // code 0.
    const Case cases[] = {
        {"refusal", [](auto a) { a.reply({{"status", 468}, {"error", "验证码错误"}}); }, 468, "验证码错误"},
        {"refusal without text", [](auto a) { a.reply({{"status", 477}}); }, 477, nullptr},
        {"not JSON", [](auto a) { a.replyRaw("<html></html>", "text/html"); }, 0, nullptr},
        {"HTTP 500", [](auto a) { a.replyStatus(500); }, 0, nullptr},
    };
    for (const auto& c : cases) {
        c.answer(service.on({.path = "/sms/sendcode"}));
        const auto error = sendCode(*this);
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->code, c.code) << c.what;
        if (c.description) {
            EXPECT_EQ(error->description, c.description) << c.what;
        }
    }
}

TEST_F(SmsCodeClientTest, NothingIsSentUnregisteredOrWithoutAnAddress) {
    // Without a registration, and again without an address, the call reports an error and nothing
    // reaches the service.
    SmsCodeClient::registerApp("", "");
    EXPECT_TRUE(sendCode(*this).has_value());
    SmsCodeClient::registerApp(kKey, kSecret);
    setSetting("SmsServiceAddress", "");
    EXPECT_TRUE(sendCode(*this).has_value());
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
