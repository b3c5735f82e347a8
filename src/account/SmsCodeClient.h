#pragma once
// Our client of the SMS verification-code service: it has the service send a code to a phone number
// and checks a code the person typed back. The application registers its key and secret once
// (AppDelegate::initShareSDK); every request then carries the key and a signature made with the
// secret, never the secret itself.
//
// A request gives up after the RequestTimeout setting (else the HTTP client's 60 s).
//
// Wire form (the service at the SmsServiceAddress setting; form POSTs, pairs in key order):
//   /sms/sendcode  appkey, zone, phone, method[, template], sign
//   /sms/verify    appkey, zone, phone, code, sign
// where sign = MD5 of the other pairs form-encoded ("k=v&k=v") followed by the secret. The answer is
// a JSON object whose `status` 200 means done; any other answer is an error, with the service's
// `error` text when it gives one.
#include <functional>
#include <optional>
#include <string>

struct SmsError {
    int code = 0;  // the service's status; 0 when there was no usable answer
    std::string description;
};

class SmsCodeClient {
public:
    // Called once on the main run loop: no error means done.
    using Result = std::function<void(const std::optional<SmsError>& error)>;

    SmsCodeClient() = delete;

    static void registerApp(const std::string& appKey, const std::string& appSecret);

    // Has the service send a code to `phoneNumber` in `zone` ("86"); `method` 0 is a text message;
    // an empty `templateId` leaves the service's default message.
    static void getVerificationCode(int method, const std::string& phoneNumber, const std::string& zone,
                                    const std::string& templateId, Result result);
    // Has the service check `code` for `phoneNumber` in `zone`.
    static void commitVerificationCode(const std::string& code, const std::string& phoneNumber,
                                       const std::string& zone, Result result);
};
