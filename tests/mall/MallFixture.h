#pragma once
// What the mall tests share: the service's routes, the designer pages 35 and 39, a goods detail, a
// stored user, image loads answered by hand, and a look into the local database.
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Json.h"
#include "kit/ui/ImageLoader.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace malltest {

const support::Route kPage{.do_ = "plugin", .p = "designer", .method = "app_index"};
const support::Route kDetail{.do_ = "shop", .p = "app_detail"};
const support::Route kAddCart{.do_ = "shop", .p = "app_cart", .op = "add"};

// Goods entries "c0", "c1", ... whose `goodid` is 100 + position.
inline kit::Json goodsEntries(int count, const std::string& prefix = "果") {
    kit::Json entries = kit::Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        entries.push_back({{"id", "c" + n}, {"img", "g" + n + ".jpg"}, {"goodid", 100 + i}, {"name", prefix + n},
                           {"priceold", "20"}, {"pricenow", "10.00"}});
    }
    return entries;
}

inline kit::Json banners(int count) {
    kit::Json entries = kit::Json::array();
    for (int i = 0; i < count; ++i) entries.push_back({{"imgurl", "b" + std::to_string(i) + ".jpg"}});
    return entries;
}

// Designer page 35: banners, a block the mall does not read, goods.
inline kit::Json fruitPage(int goods, int bannerCount = 3) {
    return kit::Json::array({{{"data", banners(bannerCount)}}, {{"data", kit::Json::array()}}, {{"data", goodsEntries(goods)}}});
}

// Designer page 39: banners, the notice, two blocks the mall does not read, goods.
inline kit::Json healthPage(int goods, const std::string& notice = "健康通知") {
    return kit::Json::array({{{"data", banners(2)}},
                             {{"data", kit::Json::array()}, {"params", {{"notice", notice}}}},
                             {{"data", {{{"imgurl", "unused.jpg"}}}}},
                             {{"data", kit::Json::array()}},
                             {{"data", goodsEntries(goods, "健")}}});
}

// A goods anyone may buy, with `fields` changed.
inline kit::Json fruitGoods(const kit::Json& fields = kit::Json::object()) {
    kit::Json goods = {{"id", "g7"},        {"title", "赣南脐橙"}, {"marketprice", "39.90"}, {"deduct", "2"},
                       {"deduct1", "3"},    {"thumb", "thumb.jpg"}, {"images", kit::Json::array()},
                       {"userbuy", 3},      {"groupbuy", "1"},     {"levelbuy", "1"},        {"total", "20"},
                       {"istime", "0"},     {"timebuy", "0"},      {"maxbuy", "0"},          {"pcate", "300"},
                       {"ccate", "301"},    {"rgmax", "0"},        {"canbuy", 1},            {"sales", "56"}};
    goods.update(fields);
    return goods;
}

inline kit::Json detailAnswer(const kit::Json& goods) { return {{"status", 1}, {"result", {{"goods", goods}}}}; }

class MallFixture : public support::ScreenHarness {
protected:
    MallFixture() {
        UserModel user;
        user.openid = "oid-1";
        user.store();
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([this](const std::string& address, std::function<void(bool)> done) {
            loads.emplace_back(address, std::move(done));
        });
    }
    ~MallFixture() override {
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::Image::clearRegisteredSizes();
    }

    // Ends the image load of `address` that is waiting.
    void finishLoad(const std::string& address, bool ok) {
        for (auto it = loads.begin(); it != loads.end(); ++it) {
            if (it->first != address) continue;
            auto done = std::move(it->second);
            loads.erase(it);
            done(ok);
            settle();
            return;
        }
        ADD_FAILURE() << "no load of " << address;
    }

    // The rows of a local table, each as its columns' texts joined with '|' (NULL as "∅").
    std::vector<std::string> tableRows(const std::string& table, const std::string& columns) {
        std::vector<std::string> rows;
        const auto file = kit::AppPaths::documents() / "mivo.sqlite";
        if (!std::filesystem::exists(file)) return rows;
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        if (!db.tableExists(table)) return rows;
        SQLite::Statement query(db, "SELECT " + columns + " FROM " + table + " ORDER BY id");
        while (query.executeStep()) {
            std::string row;
            for (int i = 0; i < query.getColumnCount(); ++i) {
                if (i) row += "|";
                row += query.getColumn(i).isNull() ? "∅" : query.getColumn(i).getString();
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::vector<std::pair<std::string, std::function<void(bool)>>> loads;
};

}  // namespace malltest
