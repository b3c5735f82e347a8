#pragma once
// Screen tests of the wallet: a logged-in user "o-me", image loads that succeed at once, and the
// page under test pushed over a stand-in 庄主府 root, as the owner's centre pushes it.
#include "account/UserModel.h"
#include "support/ScreenHarness.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"

#include <memory>
#include <string>
#include <vector>

namespace wallet_test {

using kit::Json;
using Stack = std::vector<std::shared_ptr<kit::ui::ViewController>>;

const support::Route kLoad{.do_ = "member", .p = "app_withdraw", .op = "-"};
const support::Route kWithdraw{.do_ = "member", .p = "app_withdraw", .op = "submit"};
const support::Route kCheck{.do_ = "member", .p = "app_ygzr", .op = "check"};
const support::Route kTransfer{.do_ = "member", .p = "app_ygzr", .op = "submit"};
const support::Route kEquity{.do_ = "member", .p = "app_guquan", .op = "-"};
const support::Route kSubscribe{.do_ = "member", .p = "app_guquan", .op = "submit"};
const support::Route kPoints{.do_ = "member", .p = "app_jf", .op = "-"};
const support::Route kCashBack{.do_ = "member", .p = "app_jf", .op = "submit"};
const support::Route kRecords{.do_ = "member", .p = "app_log"};
const support::Route kCommission{.do_ = "plugin", .p = "commission", .method = "app_order"};
const support::Route kBonus{.do_ = "member", .p = "app_gqfhlog"};

inline support::Answer json(const Json& body) { return {.body = body.dump()}; }

class WalletFixture : public support::ScreenHarness {
protected:
    WalletFixture() {
        UserModel user;
        user.openid = "o-me";
        user.store();
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
            kit::RunLoop::main().post([done] { done(true); });
        });
    }
    ~WalletFixture() override {
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
    }

    // Pushes `page` over a fresh stand-in root and lets its load arrive.
    template <class Page>
    std::shared_ptr<Page> open(std::shared_ptr<Page> page) {
        root = std::make_shared<kit::ui::ViewController>();
        root->title = "庄主府";
        nav = std::make_shared<kit::ui::NavigationController>(root);
        showRoot(nav);
        nav->pushViewController(page, false);
        settle();
        screenText();
        return page;
    }

    // A person's tap that does not wait for the answer; false when it does not get through.
    bool tapNow(const std::string& handle) {
        auto view = findView(handle);
        return view && kit::ui::tap(*view);
    }

    std::shared_ptr<kit::ui::ViewController> root;
    std::shared_ptr<kit::ui::NavigationController> nav;
};

}  // namespace wallet_test
