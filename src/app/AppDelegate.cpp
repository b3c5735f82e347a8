/*
 * Launches the application and handles its links. Launch fills the screen registry, makes the key
 * window, starts watching for unsent requests, registers the SMS client and opens the keychain,
 * and only then chooses the root screen from the stored "firstLaunch" flag. A link goes to the
 * screen-link table first, and only a link that the table does not take is checked for the Alipay
 * "safepay" host.
 */
#include "app/AppDelegate.h"

#include "account/LoginViewController.h"
#include "account/SmsCodeClient.h"
#include "account/UserModel.h"
#include "app/ScreenLinks.h"
#include "app/AlipaySDK.h"
#include "app/AppLink.h"
#include "app/MainViewController.h"
#include "app/PZVersionFeaturesViewController.h"
#include "common/RequestFailure.h"
#include "common/Screens.h"
#include "kit/foundation/Keychain.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"
#include "service/Settings.h"

void AppDelegate::registerScreens() {
    // Only the tab frame's maker is installed here; other areas open the tab frame through this
    // registry.
    screens::install({.tabFrame = [] { return std::make_shared<MainViewController>(); }});
}

bool AppDelegate::didFinishLaunchingWithOptions(kit::ui::Application&, const nlohmann::json&) {
    registerScreens();
    window = std::make_shared<kit::ui::Window>(kit::ui::mainScreenBounds());
    window->makeKeyAndVisible();
    requestsNotSent = watchRequestsNotSent();
    initShareSDK();
    // A keychain write cut short by a kill leaves a copy of the keychain beside it; it goes at start,
    // not only when something next uses the keychain (the preferences do the same when they load).
    kit::Keychain::open();

    auto& defaults = kit::UserDefaults::standard();
    // Any start that does not read the flag as true shows the intro and sets the flag.
    if (defaults.boolForKey("firstLaunch")) {
        showHome();
    } else {
        defaults.setBool("firstLaunch", true);
        // The flag is written out before the intro shows, so a start after the application was
        // killed during the intro goes straight to showHome.
        defaults.synchronize();
        window->setRootViewController(std::make_shared<PZVersionFeaturesViewController>());
    }
    return true;
}

void AppDelegate::showHome() {
    // The choice is made once, on whether a user record is stored now; a record stored later does
    // not change a root that is already set.
    if (UserModel::isStored()) {
        window->setRootViewController(std::make_shared<MainViewController>());
    } else {
        window->setRootViewController(std::make_shared<LoginViewController>());
    }
}

bool AppDelegate::openURL(kit::ui::Application&, const std::string& url, const std::string&, const nlohmann::json&) {
    if (openScreenLink(url)) return true;
    if (AppLink::parse(url).host == "safepay") {
        AlipaySDK::processOrderWithPaymentResult(url, [](const nlohmann::json& resultDic) {
            // The replace handler turns invalid UTF-8 in the texts into replacement characters
            // instead of letting dump throw.
            kit::log("result = " + resultDic.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        });
    }
    // True even for a link that nothing handled.
    return true;
}

void AppDelegate::initShareSDK() {
    const Settings settings = Settings::current();
    SmsCodeClient::registerApp(settings.SmsAppKey, settings.SmsAppSecret);
}
