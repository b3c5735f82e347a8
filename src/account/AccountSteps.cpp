/*
 * Implements the shared account steps on top of one reader of code answers, codeAccepted, so that
 * the send-code and check-code answers treat each status the same way. The length checks and the
 * new-password check run at once and show their alert before returning false. tellCodeSent and
 * checkCode instead hand callbacks to NetworkTool; those callbacks hold the screen only weakly and
 * lock it when the answer arrives, doing nothing if it has gone.
 */
#include "account/AccountSteps.h"

#include "account/PassWordUtils.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Utf8.h"

namespace {

// Reads a code answer: true for status 1; status 0 shows the service's message.
bool codeAccepted(kit::ui::ViewController& screen, const nlohmann::json& answer) {
    // Only 1 and 0 are handled; any other status, such as 2, returns false without an alert.
    switch (kit::intValue(kit::member(answer, "status"))) {
    case 1:
        return true;
    case 0:
        presentTipAlert(screen, kit::textOf(kit::member(answer, "result")));
        return false;
    default:
        return false;
    }
}

}  // namespace

bool numberHasElevenCharacters(kit::ui::ViewController& screen, const std::string& number) {
    // UTF-16 units are counted, so a character outside the Basic Multilingual Plane counts as two
    // and ten such characters would pass as 20, not 11.
    if (kit::ui::utf16Length(number) == 11) return true;
    presentTipAlert(screen, "手机号码不正确");
    return false;
}

bool codeHasFourCharacters(kit::ui::ViewController& screen, const std::string& code) {
    if (kit::ui::utf16Length(code) == 4) return true;
    presentTipAlert(screen, "验证码格式不正确");
    return false;
}

// The weak pointer is moved into the callback, so a pending request does not keep the screen
// alive.
NetworkTool::Callback tellCodeSent(std::weak_ptr<kit::ui::ViewController> screen) {
    return [screen = std::move(screen)](const nlohmann::json& answer) {
        auto self = screen.lock();
        if (self && codeAccepted(*self, answer)) presentTipAlert(*self, "发送成功");
    };
}

void checkCode(kit::ui::ViewController& screen, const std::string& number, const std::string& code, CodePassed passed,
               std::function<void()> answered) {
    // number and code are copied into the callback when the request is sent, so passed receives
    // the values that were checked, not the fields' later text.
    NetworkTool::getCheckcodeWithCode(
        code, number,
        [weak = kit::ui::weakFrom(&screen), number, code, passed = std::move(passed),
         answered](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            if (codeAccepted(*self, answer) && passed) passed(*self, number, code);
            // answered runs whether the code was accepted or refused, and failureAlert also
            // receives it, so it runs after a failed request too.
            if (answered) answered();
        },
        failureAlert(screen, answered));
}

bool newPasswordReady(kit::ui::ViewController& screen, const std::string& password, const std::string& repeat,
                      const std::string& ruleMessage) {
    switch (PassWordUtils::checkNewPassword(password, repeat)) {
    case PassWordUtils::NewPasswordProblem::none:
        return true;
    case PassWordUtils::NewPasswordProblem::rule:
        presentTipAlert(screen, ruleMessage, true);
        return false;
    case PassWordUtils::NewPasswordProblem::differ:
        presentTipAlert(screen, "密码不一致");
        return false;
    }
    // Reached only for a value outside the three enumerators, and it refuses the password.
    return false;
}
