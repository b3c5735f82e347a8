/*
 * Implements the screen-test fixture: each action becomes a quoted driver command line sent
 * through command, so a refused one fails the test along with the screen's text. The queries
 * refresh the driver's screen before reading it. showRoot creates the key window the harness
 * holds, and the destructor releases it and resets the shared application, so the next test starts
 * with neither.
 */
#include "support/ScreenHarness.h"

#include "kit/ui/Application.h"

namespace support {

ScreenHarness::~ScreenHarness() {
    window_.reset();
    kit::ui::Application::shared().reset();
}

std::shared_ptr<kit::ui::Window> ScreenHarness::showRoot(std::shared_ptr<kit::ui::ViewController> root) {
    window_ = std::make_shared<kit::ui::Window>();
    window_->makeKeyAndVisible();
    window_->setRootViewController(std::move(root));
    // Settles so the root's first loading, and any requests it sends, are done before the test
    // looks at the screen.
    settle();
    return window_;
}

std::string ScreenHarness::tryCommand(std::string_view line) { return driver.execute(line); }

std::string ScreenHarness::command(std::string_view line) {
    std::string answer = driver.execute(line);
    // The screen's text is printed with the failure, so a refused command shows what was on screen
    // at that moment.
    EXPECT_FALSE(answer.starts_with("error: ")) << "> " << line << "\n" << answer << "\n" << screenText();
    return answer;
}

void ScreenHarness::tap(std::string_view handle) { command("tap " + kit::sim::quote(handle)); }

void ScreenHarness::type(std::string_view handle, std::string_view text) {
    command("type " + kit::sim::quote(handle) + " " + kit::sim::quote(text));
}

void ScreenHarness::answerAlert(std::string_view button, std::string_view text) {
    std::string line = "alert " + kit::sim::quote(button);
    // With no text the line is the bare "alert <button>" command, and no empty argument is added.
    if (!text.empty()) line.append(" ").append(kit::sim::quote(text));
    command(line);
}

void ScreenHarness::settle() { kit::sim::Driver::settle(); }

std::string ScreenHarness::screenText() { return driver.screen().render(); }

std::shared_ptr<kit::ui::View> ScreenHarness::findView(std::string_view handle) {
    // Each query refreshes the driver's screen first, so it sees what the last action left.
    driver.screen().refresh();
    const auto* element = driver.screen().find(handle);
    return element ? element->view : nullptr;
}

std::shared_ptr<kit::ui::ViewController> ScreenHarness::topScreen() const {
    auto window = kit::ui::Window::keyWindow();
    return window ? window->topViewController() : nullptr;
}

std::shared_ptr<kit::ui::ViewController> ScreenHarness::visibleScreen() {
    driver.screen().refresh();
    return driver.screen().visibleScreen();
}

std::shared_ptr<kit::ui::AlertController> ScreenHarness::alert() {
    driver.screen().refresh();
    return driver.screen().alert();
}

std::string ScreenHarness::alertMessage() {
    auto shown = alert();
    return shown ? shown->message : std::string();
}

}  // namespace support
