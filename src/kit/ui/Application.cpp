/*
 * Holds the one shared application and relays lifecycle calls to its delegate: launch keeps the
 * delegate first, and terminate sends the three closing calls in order.
 */
#include "kit/ui/Application.h"

#include "kit/ui/Window.h"

namespace kit::ui {

Application& Application::shared() {
    static Application app;
    return app;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const nlohmann::json& options) {
    delegate_ = std::move(delegate);
    if (!delegate_) return false;
    const bool launched = delegate_->didFinishLaunchingWithOptions(*this, options);
    // Becoming active is reported even when the launch returned false.
    delegate_->applicationDidBecomeActive(*this);
    return launched;
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

bool Application::openURL(const std::string& url, const std::string& sourceApplication) {
    return delegate_ && delegate_->openURL(*this, url, sourceApplication, nullptr);
}

void Application::terminate() {
    if (!delegate_) return;
    // The local copy keeps the delegate alive even if a callback resets the application.
    auto delegate = delegate_;
    delegate->applicationWillResignActive(*this);
    delegate->applicationDidEnterBackground(*this);
    delegate->applicationWillTerminate(*this);
}

}  // namespace kit::ui
