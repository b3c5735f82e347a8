#pragma once
// Screen tests of the orchard lists: a logged-in user "o-me", the list route answering each page
// with two rows whose ids name the list and the page ("gs-2-1": my trees, page 2, second row), and
// the list shown pushed over a stand-in root.
#include "farm/OrchardFixture.h"

#include "account/UserModel.h"

#include "kit/foundation/UserDefaults.h"

#include <atomic>
#include <string>
#include <vector>

namespace orchard_test {

const support::Route kListRoute{.do_ = "order", .p = "app_list", .op = "-"};

class ListsFixture : public OrchardFixture {
protected:
    ListsFixture() {
        UserModel user;
        user.openid = "o-me";
        kit::UserDefaults::standard().setData("usermodel", user.encode());
        service.on(kListRoute).handle([this](const support::RecordedRequest& request) {
            if (request.field("page") == std::to_string(failingPage)) return support::Answer{.status = 500};
            return support::Answer{.body = page(request.field("status"), request.field("page")).dump()};
        });
    }

    ~ListsFixture() override { stopService(); }  // before the failing page its handler reads

    // A page of two rows; every row is planted and growing, with fruit left and a ripening time
    // passed long ago.
    static Json page(const std::string& status, const std::string& number) {
        Json list = Json::array();
        for (int i = 0; i < 2; ++i) {
            const std::string id = status + "-" + number + "-" + std::to_string(i);
            list.push_back({{"id", id}, {"ordersn", id}, {"isseeding", "1"}, {"iskw", "0"}, {"isgrowned", "0"},
                            {"isseedover", "0"}, {"seedmoney2", "5"}, {"acttime", "1"},
                            {"goods", Json::array({{{"title", "苹果树"}, {"total", "2"}}})}});
        }
        return {{"status", 1}, {"result", {{"list", list}}}};
    }

    // Shows `list` pushed over the stand-in root and lets its first page arrive.
    void showList(std::shared_ptr<kit::ui::ViewController> list) {
        showStack();
        nav->pushViewController(std::move(list), false);
        settle();
        screenText();
    }

    // The pages the list route was asked for, in order.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& request : service.requestsTo(kListRoute)) pages.push_back(request.field("page"));
        return pages;
    }

    std::atomic<int> failingPage = 0;  // that page is answered 500 (0: none)
};

// The ids of a list's rows (`fid`, `orderid` or `ordersn`, by list).
template <class Rows, class Field>
std::vector<std::string> idsOf(const Rows& rows, Field field) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(kit::textOf(row.*field));
    return ids;
}

}  // namespace orchard_test
