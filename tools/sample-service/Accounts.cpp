// Sign-in, registration, codes and passwords, and the owner's-centre data. There is one account's
// data: a number registered here signs in to it too (with its own number and password).
#include "SampleState.h"

namespace sample {
namespace {

// The user record of a login answer for `mobile` (the sample account's record, with that number).
Json loggedIn(const Json& userinfo, const std::string& mobile) {
    // Copies the loaded userinfo and replaces only its mobile, so every registered number signs in
    // to the same record under its own number. Status 200 is the login success code here, not
    // done()'s 1.
    Json user = userinfo;
    user["mobile"] = mobile;
    return {{"status", 200}, {"result", {{"userinfo", user}}}};
}

}  // namespace

Json SampleService::State::loginByPhone(const RecordedRequest& r) {
    // `passwords` maps each registered mobile to its password. load() seeds it with the account's
    // own pair, and registerUser adds to it.
    const auto known = passwords.find(r.field("mobile"));
    if (known == passwords.end()) return {{"status", 106}, {"result", "手机号码不存在"}};
    if (known->second != r.field("password")) return {{"status", 108}, {"result", "密码错误"}};
    return loggedIn(userinfo, known->first);
}

Json SampleService::State::loginByNumber(const RecordedRequest& r) {
    // The farm-owner page logs in by number (`id`); its phone form (no caller) sends `mobile`.
    if (r.has("mobile")) return loginByPhone(r);
    // Only the one account has a number. A match answers with the account's mobile, whatever
    // numbers were registered later.
    if (r.field("id") != account.number) return {{"status", 106}, {"result", "庄主编号不存在"}};
    if (r.field("password") != account.password) return {{"status", 108}, {"result", "密码错误"}};
    return loggedIn(userinfo, account.mobile);
}

Json SampleService::State::isMobileFree(const RecordedRequest& r) {
    // A taken number gets status 0 with a message. A free one gets done()'s status 1.
    if (passwords.contains(r.field("mobile"))) return {{"status", 0}, {"result", "该手机号已被注册！"}};
    return done("该手机号可以注册");
}

Json SampleService::State::sendCode(const RecordedRequest& r) {
    // Only a request with register=register skips the known-number check, which lets a new number
    // receive a code. Every number gets the same account.smsCode, said through `say` when one is
    // set.
    const bool registering = r.field("register") == "register";
    if (!registering && !passwords.contains(r.field("mobile"))) return refused(0, "手机号码不存在");
    if (say) say("text message to " + r.field("mobile") + ": the code is " + account.smsCode);
    return done("发送成功");
}

Json SampleService::State::checkCode(const RecordedRequest& r) {
    if (r.field("code") != account.smsCode) return refused(0, "验证码错误");
    return done("验证成功");
}

Json SampleService::State::registerUser(const RecordedRequest& r) {
    const std::string mobile = r.field("mobile");
    // Checks run in this order: duplicate number, code, empty password. Nothing is stored until
    // all three pass.
    if (passwords.contains(mobile)) return refused(0, "该手机号已被注册！");
    if (r.field("code") != account.smsCode) return refused(0, "验证码错误");
    if (r.field("password").empty()) return refused(0, "密码不能为空");
    passwords[mobile] = r.field("password");
    Json answer = loggedIn(userinfo, mobile);
    // Reuses the login body but with status 1 instead of 200.
    answer["status"] = 1;
    return answer;
}

Json SampleService::State::changePassword(const RecordedRequest& r) {
    const auto known = passwords.find(r.field("mobile"));
    if (known == passwords.end()) return {{"status", 106}, {"result", "手机号不存在"}};
    if (r.field("oldpassword").empty()) return {{"status", 107}, {"result", "原密码不能为空"}};
    if (known->second != r.field("oldpassword")) return {{"status", 108}, {"result", "原密码不正确"}};
    if (r.field("password").empty()) return refused(0, "新密码不能为空");
    known->second = r.field("password");
    // Keeps account.password in step when the account's own mobile changes, so loginByNumber
    // accepts the new password too.
    if (known->first == account.mobile) account.password = known->second;
    return {{"status", 200}, {"result", "修改成功"}};
}

Json SampleService::State::resetPassword(const RecordedRequest& r) {
    const auto known = passwords.find(r.field("mobile"));
    if (known == passwords.end()) return refused(0, "手机号码不存在");
    // The recovery's last step carries the code; the signed form (no caller) does not.
    if (r.field("op") == "checkcode" && r.field("code") != account.smsCode) return refused(0, "验证码错误");
    if (r.field("password").empty()) return refused(0, "新密码不能为空");
    known->second = r.field("password");
    if (known->first == account.mobile) account.password = known->second;
    return {{"status", 200}, {"result", "修改成功"}};
}

Json SampleService::State::centre(const RecordedRequest&) {
    // Copies account.json's centre object, which load() required to be an object. It then
    // overwrites member.credit2 with the live balance (12345 cents gives "123.45") and guquan with
    // the share count.
    Json result = accountFile.at("centre");
    Json& member = result["member"];
    member["credit2"] = money(cloudFruit);
    member["guquan"] = std::to_string(equity);
    return done(std::move(result));
}

Json SampleService::State::smsSend(const RecordedRequest& r) {
    // The /sms routes read `phone` instead of `mobile` and answer with a bare status and no
    // result. The code is not tied to the number.
    if (say) say("text message to " + r.field("phone") + ": the code is " + account.smsCode);
    return {{"status", 200}};
}

Json SampleService::State::smsVerify(const RecordedRequest& r) {
    // A wrong code gets status 468 with the message under "error", not "result".
    if (r.field("code") != account.smsCode) return {{"status", 468}, {"error", "验证码错误"}};
    return {{"status", 200}};
}

}  // namespace sample
