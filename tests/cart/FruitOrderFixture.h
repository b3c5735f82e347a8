/*
 * Test fixture for the fruit order confirmation on a navigation stack. The test service answers
 * four routes, and the constructor already sets the address list and order creation. Before
 * calling `openBuyNow` or `openCart`, a test builds a preview with `previewResult()`. `show`
 * pushes the screen and waits until the loopback requests are answered, so the helpers after it
 * see the loaded screen. Those helpers read labels and switches by handle, such as "@section.row",
 * and check the four deduct flags against them.
 */
#pragma once
// The fruit order confirmation on a navigation stack, against a service whose preview, address
// list, delivery fee and order creation answers a test sets.
#include "mall/FruitOrderViewController.h"
#include "support/ScreenHarness.h"

#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "store/FMDBsqlite.h"

#include <string>
#include <vector>

namespace cart {

// The routes are `inline`, so every test file that includes this fixture shares the same
// definitions.
inline const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
inline const support::Route kFee{.do_ = "order", .p = "app_confirm1", .op = "getdispatchprice"};
inline const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};
inline const support::Route kAddresses{.do_ = "shop", .p = "app_address", .op = "-"};

// A preview answer's `result`: goods 100.00 with the default delivery "快递" at 10.00 and two
// methods to choose from; a test changes what it needs.
inline kit::Json previewResult() {
    // The amount to pay on opening is `realprice` 110.00, and all four coin maxima are 0, so no
    // coin row shows unless a test sets one.
    return {{"deductcredit", 0},
            {"deductcredit6", 0},
            {"deductcredit11", 0},
            {"deductcredit2", 0},
            {"totalprice", "110.00"},
            {"weight", 12.5},
            {"fromcart", 0},
            {"address", {{"id", "a-preview"}}},
            {"dispatch", {{"id", "7"}, {"dispatchname", "快递"}, {"price", "10.00"}}},
            {"dispatch_list",
             kit::Json::array({{{"id", "7"}, {"dispatchname", "快递"}, {"price", 10}},
                               {{"id", "8"}, {"dispatchname", "顺丰"}, {"price", 20}}})},
            {"realprice", "110.00"},
            {"goods_price", "100.00"}};
}

struct Address {
    const char* id;
    const char* name;
    bool isDefault;
};

// Every address gets the same phone and area, and only one marked `isDefault` gets "isdefault"
// "1".
inline kit::Json addressAnswer(const std::vector<Address>& addresses) {
    kit::Json list = kit::Json::array();
    for (const auto& a : addresses)
        list.push_back({{"id", a.id}, {"realname", a.name}, {"mobile", "13800138000"}, {"province", "广东"},
                        {"city", "广州"}, {"area", "天河"}, {"address", std::string(a.name) + "的街道"},
                        {"isdefault", a.isDefault ? "1" : "0"}});
    return {{"status", 1}, {"result", {{"list", list}}}};
}

class FruitOrderFixture : public support::ScreenHarness {
protected:
    FruitOrderFixture() {
        // Every image fetch reports failure at once, so thumbnails never reach the network. The
        // destructor clears the hook again.
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
        FMDBsqlite::openWithCartForSQLdate();
        // One default address "a1" and a creation answer are in place for every test, and a test
        // can replace either.
        service.on(kAddresses).reply(addressAnswer({{"a1", "张三", true}}));
        service.on(kCreate).reply({{"status", 1}, {"result", {{"orderid", 901}}}});
    }
    ~FruitOrderFixture() override { kit::ui::ImageLoader::shared().setFetch({}); }

    // Buy-now of goods 101 in `count`.
    void openBuyNow(const kit::Json& result, int count = 3) {
        // The preview answer is registered before `show`, because the screen requests it while
        // `show` pumps.
        service.on(kPreview).reply({{"status", 1}, {"result", result}});
        auto screen = std::make_shared<FruitOrderViewController>();
        screen->openid = "oid-1";
        FruitCommodityDetailModel goods;
        goods.cid = "101";
        goods.title = "苹果";
        goods.costprice = "33.33";
        goods.thumbImages = {"http://img/101.jpg"};
        screen->modelArr = {goods};
        screen->count = count;
        show(screen);
    }
    // A cart order of the lines 12 and 15.
    void openCart(kit::Json result) {
        // The default goods mix a "total" written as a string with one written as a number.
        if (!result.contains("goods"))
            result["goods"] = kit::Json::array(
                {{{"goodsid", "101"}, {"title", "苹果"}, {"total", "2"}, {"marketprice", "20.00"}, {"thumb", "a.jpg"}},
                 {{"goodsid", "102"}, {"title", "梨"}, {"total", 5}, {"marketprice", "12.00"}, {"thumb", "b.jpg"}}});
        service.on(kPreview).reply({{"status", 1}, {"result", result}});
        auto screen = std::make_shared<FruitOrderViewController>();
        screen->openid = "oid-1";
        // "cart" in `come`, together with the cart ids, makes this a cart order rather than
        // buy-now.
        screen->come = "cart";
        screen->cartids = "12,15";
        show(screen);
    }
    void show(std::shared_ptr<FruitOrderViewController> screen) {
        confirmation = screen;
        // The empty root controller gives the confirmation a screen beneath it, so "back" has
        // somewhere to return to.
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        nav->pushViewController(screen, false);
        // `pumpUntilIdle` lets the preview and address answers arrive, and `settle` then finishes
        // the updates they start.
        pumpUntilIdle();
        settle();
        screenText();  // lays the rows out
    }

    // The texts of a row's labels, as the screen shows them.
    std::string label(const std::string& handle) {
        auto shown = findViewAs<kit::ui::Label>(handle);
        // "(none)" tells a missing label apart from one with empty text.
        return shown ? shown->text : "(none)";
    }
    std::string pay() { return label("payLabel@4.0"); }
    bool switchOn(int row) {
        auto shown = findViewAs<kit::ui::Switch>("deductionSwitch@3." + std::to_string(row));
        return shown && shown->isOn();
    }
    // The four flags are joined in the order deduct, deduct6, deduct11, deduct2, which is the
    // order `flagsShown` and the test cases use.
    std::string flags() {
        return confirmation->deduct + confirmation->deduct6 + confirmation->deduct11 + confirmation->deduct2;
    }
    // The flags the switches on screen stand for, in the order deduct, deduct6, deduct11, deduct2.
    std::string flagsShown() {
        // `rows[r]` is the coin that row r stands for, used as its position in the four-character
        // string, and coins without a row stay '0'.
        const auto rows = confirmation->coinRows();
        std::string shown = "0000";
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (switchOn(static_cast<int>(r))) shown[static_cast<std::size_t>(rows[r])] = '1';
        return shown;
    }
    void flip(int row, bool on) {
        // Flips through the same text command a script would send, so the switch's own handler
        // runs.
        command("switch deductionSwitch@3." + std::to_string(row) + (on ? " on" : " off"));
    }
    void addToLocalCart(const std::string& goodsid) {
        FruitCommodityDetailModel goods;
        goods.cid = goodsid;
        goods.thumbImages = {""};
        FMDBsqlite::insertFruitCommodityModel(goods, "1");
    }
    std::vector<std::string> localCart() {
        std::vector<std::string> cids;
        FMDBsqlite::selectCommodityModelMySQLCallback([&](const std::vector<FruitCommodityDetailModel>& rows) {
            for (const auto& row : rows) cids.push_back(kit::textOf(row.cid));
        });
        return cids;
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<FruitOrderViewController> confirmation;
};

}  // namespace cart
