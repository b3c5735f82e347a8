#pragma once
// Screen tests of my orders and the pages it opens: a logged-in user "o-me", the order routes of
// the loopback service, and the screens pushed over a stand-in root "根".
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orders_test {

using kit::Json;

const support::Route kList{.do_ = "order", .p = "app_list", .op = "-"};
const support::Route kDetail{.do_ = "order", .p = "app_detail"};
const support::Route kDelete{.do_ = "order", .p = "app_op", .op = "delete"};
const support::Route kLogistics{.do_ = "order", .p = "app_express"};
const support::Route kReceipt{.do_ = "order", .p = "app_op", .op = "complete"};
const support::Route kRefund{.do_ = "order", .p = "app_op", .op = "refund"};  // state, filing and withdrawal
const support::Route kComment{.do_ = "order", .p = "app_op", .op = "comment"};

// One order of a list answer: its id, status and goods category, and further members.
inline Json orderRow(const std::string& id, const std::string& status, const std::string& pcate = "300",
                     const Json& more = Json::object()) {
    Json row = {{"id", id},
                {"ordersn", "SN" + id},
                {"statusstr", "状态" + status},
                {"price", "9" + id + ".00"},
                {"status", status},
                {"iscomment", "0"},
                {"canrefund", 0},
                {"refundid", "0"},
                {"goods", Json::array({{{"thumb", "t" + id + ".jpg"}, {"title", "货" + id}, {"price", id + ".50"},
                                        {"total", "2"}, {"pcate", pcate}},
                                       {{"title", "second goods"}}})}};
    row.update(more);
    return row;
}

inline Json listAnswer(const Json& rows) { return {{"status", 1}, {"result", {{"list", rows}}}}; }

// An order-detail answer of order `id`, with `order` members over the defaults.
inline Json detailAnswer(const std::string& id, const Json& order = Json::object()) {
    Json o = {{"id", id},           {"price", "88.00"},         {"status", "1"},           {"canrefund", 1},
              {"refundid", "0"},    {"iscomment", "0"},         {"deductcredit", "1.00"},  {"deductcredit2", "2.00"},
              {"deductcredit6", "6.00"}, {"deductcredit11", "11.00"}};
    o.update(order);
    return {{"status", 1},
            {"result",
             {{"order", o},
              {"address", {{"realname", "张三"}, {"mobile", "13800138000"}, {"address", "北京路1号"}}},
              {"goods", Json::array({{{"thumb", "g.jpg"}, {"title", "脐橙"}, {"price", "80.00"}, {"total", "3"}},
                                     {{"title", "second goods"}}})}}}};
}

// A refund-state answer of order `id`.
inline Json refundState(const std::string& id, const std::string& refundid, const Json& refundprice = 12.5) {
    return {{"status", 1},
            {"result",
             {{"order", {{"id", id}, {"refundid", refundid}, {"refundprice", refundprice}}},
              {"refund", {{"createtime", "2024-05-01 10:00"}, {"reason", "不想要了"}, {"content", "买多了"}}}}}};
}

class OrdersFixture : public support::ScreenHarness {
protected:
    OrdersFixture() {
        UserModel user;
        user.openid = "o-me";
        user.store();
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
            kit::RunLoop::main().post([done] { done(false); });
        });
        service.on(kList).handle([this](const support::RecordedRequest& request) {
            std::lock_guard lock(mutex_);
            const auto found = pages_.find({request.field("status"), request.field("page")});
            return support::Answer{.body = listAnswer(found == pages_.end() ? Json::array() : found->second).dump()};
        });
    }
    ~OrdersFixture() override {
        stopService();  // before the pages its handler reads
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
    }

    // The rows of one page of the list of `status` ("" for all).
    void setPage(const std::string& status, int page, const Json& rows) {
        std::lock_guard lock(mutex_);
        pages_[{status, std::to_string(page)}] = rows;
    }

    // A stand-in root in a navigation stack, with `screen` pushed over it (hiding the tab bar);
    // settles.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        if (!nav) {
            root = std::make_shared<kit::ui::ViewController>();
            root->title = "根";
            nav = std::make_shared<kit::ui::NavigationController>(root);
            showRoot(nav);
        }
        screen->hidesBottomBarWhenPushed = true;
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }

    // Two quick taps: the second before anything of the first has been answered.
    void tapTwice(std::string_view handle) {
        auto view = findView(handle);
        ASSERT_TRUE(view) << handle << "\n" << screenText();
        EXPECT_TRUE(kit::ui::tap(*view)) << kit::ui::touchRefusal(*view);
        kit::ui::tap(*view);
        settle();
    }

    // The stack's screens as their types or titles.
    std::vector<const std::type_info*> stackTypes() const {
        std::vector<const std::type_info*> types;
        for (const auto& vc : nav->viewControllers()) types.push_back(&typeid(*vc));
        return types;
    }

    std::shared_ptr<kit::ui::ViewController> root;
    std::shared_ptr<kit::ui::NavigationController> nav;

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Json> pages_;
};

}  // namespace orders_test
