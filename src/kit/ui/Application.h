#pragma once
// The application object and its delegate: launch, opened links and the lifecycle calls.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace kit::ui {

class Application;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application&, const nlohmann::json& /*options*/) { return true; }
    // A link opened in the application (another application returning to it).
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const nlohmann::json& /*annotation*/) {
        return false;
    }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
};

class Application {
public:
    static Application& shared();

    // Keeps the delegate, lets it launch, then tells it the application is active. Returns what
    // the launch returned.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const nlohmann::json& options = nullptr);
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    std::shared_ptr<Window> keyWindow() const;
    // Hands a link to the delegate (false without one).
    bool openURL(const std::string& url, const std::string& sourceApplication = {});
    // The end of the run: will-resign-active, did-enter-background, will-terminate.
    void terminate();
    // Forgets the delegate (each test starts from a fresh application).
    void reset() { delegate_.reset(); }

private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
};

}  // namespace kit::ui
