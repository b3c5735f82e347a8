#pragma once
// Screen tests of the delivery addresses: a logged-in user "o-me", a small area data file (a
// province of two cities and a single-city province), the address routes of the loopback service,
// and the screens pushed over a stand-in root.
#include "AreaDataFile.h"
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/Json.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <memory>
#include <string>

namespace address_test {

using kit::Json;

const support::Route kListRoute{.do_ = "shop", .p = "app_address", .op = "-"};
const support::Route kDefaultRoute{.do_ = "shop", .p = "app_address", .op = "setdefault"};
const support::Route kSaveRoute{.do_ = "shop", .p = "app_address", .op = "submit"};
const support::Route kRemoveRoute{.do_ = "shop", .p = "app_address", .op = "remove"};

const area_test::Places kPlaces = {
    {"甲省", {{"甲一市", {"甲一区", "甲二区"}}, {"甲二市", {"甲三区", "甲四区"}}}},
    {"乙市", {{"乙市", {"乙一区", "乙二区"}}}},
};

// One address as the list answer gives it.
inline Json addressRow(const char* aid, const char* name, const char* isdefault) {
    return {{"id", aid},          {"realname", name},   {"mobile", "138000000" + std::string(aid)},
            {"province", "甲省"}, {"city", "甲一市"},   {"area", "甲一区"},
            {"address", std::string(name) + "的街"}, {"isdefault", isdefault}};
}

inline Json listAnswer(const Json& rows) { return {{"status", 1}, {"result", {{"list", rows}}}}; }

class AddressFixture : public support::ScreenHarness {
protected:
    AddressFixture() : areas(home / "resources", kPlaces) {
        UserModel user;
        user.openid = "o-me";
        user.store();
    }

    // A stand-in root in a navigation stack, with `screen` pushed over it; settles.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        if (!nav) {
            auto root = std::make_shared<kit::ui::ViewController>();
            root->title = "根";
            nav = std::make_shared<kit::ui::NavigationController>(root);
            window = showRoot(nav);
        }
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }

    // The picker's rows chosen one after another, and the half second to its finish waited out.
    void choose(std::initializer_list<int> rows) {
        tap("chooseAddressBtn");
        for (int row : rows) command("row " + std::to_string(row));
        command("wait 0.5");
    }

    // How many dimming covers lie on the key window.
    int coversOnWindow() const {
        int covers = 0;
        for (const auto& view : window->subviews()) covers += view->outletName == "cover";
        return covers;
    }

    area_test::AreaDataFile areas;
    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<kit::ui::Window> window;
};

}  // namespace address_test
