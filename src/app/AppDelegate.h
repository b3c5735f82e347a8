#pragma once
// The application delegate: makes the window, chooses the first screen and receives the links by
// which other applications (the Alipay app after a payment) return to this one. The lifecycle
// calls (resign active, enter background, enter foreground, become active, terminate) do nothing.
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

#include <memory>
#include <string>

class AppDelegate : public kit::ui::ApplicationDelegate {
public:
    std::shared_ptr<kit::ui::Window> window;
    // From launch on, a request not sent for want of a setting is told in an alert (common/RequestFailure.h).
    kit::Observation requestsNotSent;

    // Fills the screen registry (common/Screens.h) with the screens of this area that lower areas
    // open: the tab frame. Run first thing at launch.
    static void registerScreens();
    // The first start shows the intro pages ("firstLaunch" is stored before they show); later
    // starts go to showHome(). Returns true.
    bool didFinishLaunchingWithOptions(kit::ui::Application& application, const nlohmann::json& options) override;
    // The window's root: a new tab frame when a user record is stored, else a new login screen.
    void showHome();
    // A "safepay" link goes to the Alipay client layer, whose result is logged; the screen links
    // (ScreenLinks.h) open their pages; other links are ignored. Returns true for every link.
    bool openURL(kit::ui::Application& application, const std::string& url, const std::string& sourceApplication,
                 const nlohmann::json& annotation) override;
    // Registers the application's key and secret (settings SmsAppKey, SmsAppSecret) with the SMS
    // code client; run at launch.
    void initShareSDK();
};
