#pragma once
// The fixture of the application's start-up tests: a screen harness that starts the application
// as the phone does.
#include "account/UserModel.h"
#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "support/ScreenHarness.h"

#include "kit/foundation/UserDefaults.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Application.h"

class AppTest : public support::ScreenHarness {
protected:
    // A start of the application: the user defaults are read from their file again and the
    // network monitor has no handler, as in a new process; then the delegate launches.
    void launch() {
        kit::UserDefaults::standard().reload();
        kit::net::Reachability::shared().stopMonitoring();
        kit::net::Reachability::shared().setStatusHandler(nullptr);
        kit::ui::Application::shared().launch(std::make_shared<AppDelegate>());
        settle();
    }

    // A later start with a logged-in user whose record carries `openid`: the tab frame.
    std::shared_ptr<MainViewController> launchLoggedIn(const std::string& openid = "oid-1") {
        auto& defaults = kit::UserDefaults::standard();
        defaults.setBool("firstLaunch", true);
        UserModel user;
        user.openid = openid;
        defaults.setData("usermodel", user.encode());
        defaults.synchronize();
        launch();
        return topScreenAs<MainViewController>();
    }
};
