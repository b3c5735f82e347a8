#pragma once
// Screen tests of the orchard: the loopback service answers the tree routes, image loads succeed
// at once, and the tree page is shown pushed over a stand-in root screen.
#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyTreeDetailModel.h"

#include "support/ScreenHarness.h"

#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"

#include <memory>
#include <string>

namespace orchard_test {

using kit::Json;

// A tree of the user "o-owner" with a guard dog, next care due at 2024-05-21 12:00:00.
inline Json ownTree() {
    return {
        {"openid", "o-owner"}, {"par", "default"}, {"seedmoney3", "10"}, {"seedmoney4", "20"},
        {"times_y", "2024"}, {"times_m", "05"}, {"times_d", "21"}, {"times_his", "12:00:00"},
        {"seedimg", "seedimg05"}, {"grownname", "开花期"},
        {"dog", {{"id", "9"}}},
        {"dogfood", {{"total", "5"}}},
        {"dogimgs", Json::array({"d/right.png", "d/left.png", "d/2", "d/3", "d/4", "d/5", "d/6", "d/eat.png"})},
        {"dogfoodimgs", Json::array({"f/full.png", "f/empty.png"})},
        {"order", {{"isgrowned", "1"}, {"openid", "o-owner"}, {"isseedover", "0"}, {"id", "77"},
                   {"seedday", "12"}, {"seednum", "3"}}},
        {"seed", {{"seedimg05", "s/5.png"}, {"total", "3"}}},
    };
}

// The first view named `outlet` at or under `view`, whether shown or not.
inline std::shared_ptr<kit::ui::View> descendant(const std::shared_ptr<kit::ui::View>& view, const std::string& outlet) {
    if (view->outletName == outlet) return view;
    for (const auto& child : view->subviews()) {
        if (auto found = descendant(child, outlet)) return found;
    }
    return nullptr;
}

class OrchardFixture : public support::ScreenHarness {
protected:
    OrchardFixture() {
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
            kit::RunLoop::main().post([done] { done(true); });
        });
    }
    ~OrchardFixture() override {
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
    }

    // A navigation stack with a stand-in root, in a key window.
    void showStack() {
        root->title = "认耕园";
        nav = std::make_shared<kit::ui::NavigationController>(root);
        showRoot(nav);
    }

    // Shows a tree page on `tree` over the stand-in root and lays it out (header and cells made).
    void showTree(const Json& tree) {
        showStack();
        page = std::make_shared<MyFruitTreeDetailViewController>();
        page->model = std::make_shared<const MyTreeDetailModel>(MyTreeDetailModel::fromTree(tree));
        nav->pushViewController(page, false);
        settle();
        screenText();
    }

    std::shared_ptr<MyFruitTreeDetailReusableView> header() {
        for (const auto& view : page->myCV->subviews()) {
            if (auto found = std::dynamic_pointer_cast<MyFruitTreeDetailReusableView>(view)) return found;
        }
        return nullptr;
    }

    std::string address(const std::string& path) const { return service.baseAddress() + path; }
    std::string plantingImage(const std::string& file) const {
        return address("/addons/brookwren_planting/template/images/" + file);
    }

    std::shared_ptr<kit::ui::ViewController> root = std::make_shared<kit::ui::ViewController>();
    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<MyFruitTreeDetailViewController> page;
};

}  // namespace orchard_test
