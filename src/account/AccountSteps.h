#pragma once
// The steps the account screens share, each with the alert ("提示", one button "确定") that stops it:
// - registration on the login screen, password recovery and the SMS-code
//   registration page check the lengths of the number and of the code before sending;
// - registration and recovery read the web service's code answers alike: status 1
//   goes on, status 0 shows the service's message (`result`), any other status shows nothing;
// - the password form and the reset screen send a new password only when it and its repeat both
//   pass the password rule and are equal.
// Lengths count characters as the platform does (UTF-16 units); spaces count.
#include "kit/ui/ViewController.h"
#include "service/NetworkTool.h"

#include <functional>
#include <memory>
#include <string>

// Exactly 11 characters (no mobile-number rule), else the alert "手机号码不正确".
bool numberHasElevenCharacters(kit::ui::ViewController& screen, const std::string& number);
// Exactly 4 characters (letters too), else the alert "验证码格式不正确".
bool codeHasFourCharacters(kit::ui::ViewController& screen, const std::string& code);

// The callback of a send-code request (getregisterWithMobile, getMobileNumberWithMobile): status 1
// shows "发送成功", status 0 the service's message. Nothing once `screen` is gone. (The request's
// failure handler is `failureAlert(screen)`, common/RequestFailure.h.)
NetworkTool::Callback tellCodeSent(std::weak_ptr<kit::ui::ViewController> screen);

// Has the service check `code` for `number` (getCheckcodeWithCode). On status 1 `passed` gets the
// screen with the number and the code that were checked (whatever the fields hold by then) and
// presents the next step; on status 0 the service's message shows. `answered` runs after every
// answer that reaches the screen, and after a failed request, which shows "网络异常". Nothing once
// the screen is gone.
using CodePassed =
    std::function<void(kit::ui::ViewController& screen, const std::string& number, const std::string& code)>;
void checkCode(kit::ui::ViewController& screen, const std::string& number, const std::string& code, CodePassed passed,
               std::function<void()> answered = {});

// Whether a new password and its repeat may be sent: both pass the password rule and are equal.
// Otherwise shows `ruleMessage` with the buttons "确定" and "取消" when neither passes the rule, or
// "密码不一致" when they differ, and returns false.
bool newPasswordReady(kit::ui::ViewController& screen, const std::string& password, const std::string& repeat,
                      const std::string& ruleMessage);
