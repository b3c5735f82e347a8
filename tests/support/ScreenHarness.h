#pragma once
// The base fixture of screen tests: AppHarness plus the terminal driver, so a test acts on the
// screen as a person (or a script) does and reads what is shown.
//
//   class LoginTest : public support::ScreenHarness {};
//   TEST_F(LoginTest, ...) {
//       showRoot(std::make_shared<LoginViewController>());
//       type("phoneNumberTF", "13800000000");
//       tap("phoneLoginBtn");
//       EXPECT_EQ(alertMessage(), "手机号码为空或密码为空");
//       answerAlert("确定");
//   }
//
// Every action runs one driver command and lets the run loop settle (requests answered, timers
// due now fired, animations completed); an action the driver refuses fails the test. The
// application object and the key window are let go when the test ends.
#include "support/AppHarness.h"

#include "kit/sim/Driver.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <memory>
#include <string>
#include <string_view>

namespace support {

class ScreenHarness : public AppHarness {
protected:
    ScreenHarness() = default;
    ~ScreenHarness() override;

    // A new key window showing `root`, as an application delegate makes it (the harness keeps
    // it); settles.
    std::shared_ptr<kit::ui::Window> showRoot(std::shared_ptr<kit::ui::ViewController> root);

    // Runs one terminal command ("tap phoneLoginBtn", "swipe left", "alert 确定", ...) and settles.
    // Returns the driver's answer; an answer starting with "error: " fails the test.
    std::string command(std::string_view line);
    // The same, for a command that is expected to be refused: returns the driver's answer.
    std::string tryCommand(std::string_view line);
    void tap(std::string_view handle);
    void type(std::string_view handle, std::string_view text);
    void answerAlert(std::string_view button, std::string_view text = {});
    // Lets the run loop settle without a command.
    void settle();

    // What the screen shows, as the terminal prints it.
    std::string screenText();
    // The view on screen that a handle names (outlet name, visible text or #N, with @S.R or @R in
    // a row); null when none.
    std::shared_ptr<kit::ui::View> findView(std::string_view handle);
    template <class T>
    std::shared_ptr<T> findViewAs(std::string_view handle) {
        return std::dynamic_pointer_cast<T>(findView(handle));
    }
    // The screen on top of the key window (the last presented, else the root); null without one.
    std::shared_ptr<kit::ui::ViewController> topScreen() const;
    template <class T>
    std::shared_ptr<T> topScreenAs() const {
        return std::dynamic_pointer_cast<T>(topScreen());
    }
    // The innermost screen on show (the top of the selected tab's navigation stack, ...), under any
    // alert.
    std::shared_ptr<kit::ui::ViewController> visibleScreen();
    // The alert on show, else null; its message, else "".
    std::shared_ptr<kit::ui::AlertController> alert();
    std::string alertMessage();

    kit::sim::Driver driver;

private:
    std::shared_ptr<kit::ui::Window> window_;
};

}  // namespace support
