/*
 * Signs and posts the service's two requests, and turns each outcome into one call of the caller's
 * Result. registerApp fills a function-local registration that send reads on every request. send
 * checks that registration and the service address, adds appkey and sign to the pairs, posts them,
 * and reads the status of the JSON answer. A failure found before sending is reported through
 * fail, which posts the call to the main run loop instead of calling back from inside the request.
 */
#include "account/SmsCodeClient.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/KXMD5.h"
#include "service/Settings.h"

namespace {

struct Registration {
    std::string appKey;
    std::string appSecret;
};

Registration& registration() {
    static Registration value;
    return value;
}

// Logs the failure, then delivers it from the main run loop, so on this path the caller's Result
// does not run inside the call that started the request.
void fail(const SmsCodeClient::Result& result, SmsError error) {
    kit::log("短信验证码服务失败：" + error.description);
    kit::RunLoop::main().post([result, error = std::move(error)] {
        if (result) result(error);
    });
}

void send(const std::string& path, kit::net::Params params, SmsCodeClient::Result result) {
    const Registration& app = registration();
    const Settings settings = Settings::current();
    const std::string& host = settings.SmsServiceAddress;
    // Settings are read again for each request, so a changed SmsServiceAddress or timeout applies
    // to the next one. A missing key, secret or host ends here with code 0, and nothing is sent.
    if (app.appKey.empty() || app.appSecret.empty()) return fail(result, {0, "the application is not registered"});
    if (host.empty()) return fail(result, {0, "SmsServiceAddress is not set"});

    params["appkey"] = app.appKey;
    // The signature covers every pair present at this point, including appkey but not sign itself,
    // followed by the secret. A pair added after this line would go out unsigned.
    params["sign"] = KXMD5::md5(kit::net::HttpClient::formEncode(params) + app.appSecret);
    auto client = kit::net::HttpClient::create();
    if (const auto limit = settings.requestTimeout()) client->setTimeout(*limit);
    client->POST(
        host + path, params,
        [result](const kit::net::Response& response) {
            const kit::Json answer = kit::parseJson(response.body);
            const int status = kit::intValue(kit::member(answer, "status"));
            if (status == 200) {
                if (result) result(std::nullopt);
                return;
            }
            SmsError error{status, kit::textOf(kit::member(answer, "error"))};
            // When the answer carries no error text, the description falls back to the status,
            // e.g. "status 403".
            if (error.description.empty()) error.description = "status " + std::to_string(status);
            kit::log("短信验证码服务拒绝：" + error.description);
            if (result) result(error);
        },
        [result](const kit::net::HttpError& error) {
            kit::log("短信验证码服务失败：" + error.description);
            if (result) result(SmsError{0, error.description});
        });
}

}  // namespace

void SmsCodeClient::registerApp(const std::string& appKey, const std::string& appSecret) {
    registration() = {appKey, appSecret};
}

void SmsCodeClient::getVerificationCode(int method, const std::string& phoneNumber, const std::string& zone,
                                        const std::string& templateId, Result result) {
    kit::net::Params params = {{"zone", zone}, {"phone", phoneNumber}, {"method", std::to_string(method)}};
    if (!templateId.empty()) params["template"] = templateId;
    send("/sms/sendcode", std::move(params), std::move(result));
}

void SmsCodeClient::commitVerificationCode(const std::string& code, const std::string& phoneNumber,
                                           const std::string& zone, Result result) {
    send("/sms/verify", {{"zone", zone}, {"phone", phoneNumber}, {"code", code}}, std::move(result));
}
