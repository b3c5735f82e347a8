#pragma once
// The sample service's state and its answers, one member function per operation (or family of
// operations sharing a route). Every answer function runs with `mutex` held and returns the JSON
// to send; the templates in it ({{base}}, {{epoch+N}}, {{local+N FORMAT}}) are filled afterwards.
#include "SampleService.h"

#include "kit/foundation/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sample {

using Json = nlohmann::json;
using support::RecordedRequest;

// Amounts in whole cents.
using Cents = std::int64_t;
// "12.50", "12.5", "12", 12.5 or 12 as cents; anything else 0.
Cents centsOf(const Json& value);
Cents centsOf(std::string_view text);
// 1250 as "12.50"; negative amounts keep their sign.
std::string money(Cents cents);
// A whole number in `text` (digits, an optional leading minus), or `otherwise`.
long long wholeOr(std::string_view text, long long otherwise);
// A member's text: a text as it is, a number in its decimal form, anything else "".
using kit::textOf;

// Removes the elements of the array `list` for which `drop` holds; returns how many it removed.
template <class Predicate>
std::size_t removeIf(Json& list, Predicate drop) {
    Json kept = Json::array();
    for (auto& element : list)
        if (!drop(std::as_const(element))) kept.push_back(std::move(element));
    const std::size_t removed = list.size() - kept.size();
    list = std::move(kept);
    return removed;
}

// {"status": 1, "result": result}
Json done(Json result);
// {"status": status, "result": message}
Json refused(int status, const std::string& message);
// A list answer: page 1 (or no page) carries `rows`, later pages none, as a paged list ends.
Json listPage(const RecordedRequest& request, Json rows, int status = 1);

// Fills the templates in every text of `value`: {{base}} the service's address, {{epoch+N}} the
// time N seconds from `now` in seconds since 1970, {{local+N FORMAT}} that time in local time
// formatted with strftime's FORMAT (N may be negative: {{epoch-3600}}).
Json expandTemplates(const Json& value, const std::string& base, std::time_t now);

struct SampleService::State {
    std::mutex mutex;
    Say say;
    bool verbose = false;
    std::vector<SlowRoute> slow;  // read only after construction
    std::string base;  // the loopback service's address
    std::size_t unanswered = 0;

    // The sample files as read.
    Json accountFile, mallsFile, goodsFile, shopFile, orchardFile, walletFile, fixedFile;

    // --- accounts, profile and balances ---
    SampleAccount account;
    std::string openid;
    std::map<std::string, std::string> passwords;  // mobile -> password; the sample account and registrations
    Json userinfo;                                 // the sample account's user record
    Json profile;                                  // the profile page's member
    Cents cloudFruit = 0;                          // credit2
    Cents stolenFruit = 0;                         // the stolen-fruit balance
    Cents points = 0;                              // the points balance
    long long equity = 0;                          // guquan
    Json withdrawals = Json::array();              // withdrawal record rows, newest first

    // --- shop ---
    Json cart = Json::array();        // cart lines: id, goodsid, total
    Json addresses = Json::array();   // address rows as the list answer gives them
    Json orders = Json::array();      // orders, newest first (see Shop.cpp for their members)
    long long nextId = 10001;         // ids of new cart lines, addresses, orders and refunds

    // --- orchard ---
    Json trees = Json::array();        // own trees: {id, row, tree}
    Json friendTrees = Json::array();  // friends' trees: {id, row, tree}
    Json fruit = Json::array();        // harvested fruit rows
    std::set<std::string> doneToday;   // "tree/act" of the cares done, "tree/dog" of the meals
    std::set<std::string> stolenFrom;  // the owners already stolen from

    // Reads the files of `folder` and sets the state from them (throws std::runtime_error).
    void load(const std::filesystem::path& folder);
    std::string newId(const char* prefix);

    // --- Accounts.cpp ---
    Json loginByPhone(const RecordedRequest& r);
    Json loginByNumber(const RecordedRequest& r);
    Json isMobileFree(const RecordedRequest& r);
    Json sendCode(const RecordedRequest& r);
    Json checkCode(const RecordedRequest& r);
    Json registerUser(const RecordedRequest& r);
    Json changePassword(const RecordedRequest& r);
    Json resetPassword(const RecordedRequest& r);
    Json centre(const RecordedRequest& r);
    Json smsSend(const RecordedRequest& r);
    Json smsVerify(const RecordedRequest& r);

    // --- Members.cpp: profile, wallet, team, points, equity ---
    Json profilePage(const RecordedRequest& r);
    Json saveProfile(const RecordedRequest& r);
    Json avatar(const RecordedRequest& r);
    Json wallet(const RecordedRequest& r);
    Json withdraw(const RecordedRequest& r);
    Json cloudFruitCount(const RecordedRequest& r);
    Json checkReceiver(const RecordedRequest& r);
    Json transfer(const RecordedRequest& r);
    Json withdrawRecords(const RecordedRequest& r);
    Json team(const RecordedRequest& r);
    Json commission(const RecordedRequest& r);
    Json promote(const RecordedRequest& r);
    Json pointsPage(const RecordedRequest& r);
    Json cashPoints(const RecordedRequest& r);
    Json equityPage(const RecordedRequest& r);
    Json subscribe(const RecordedRequest& r);
    Json bonus(const RecordedRequest& r);

    // --- Shop.cpp: malls, goods, cart, orders, payment, addresses ---
    Json mallPage(const RecordedRequest& r);
    Json goodsDetail(const RecordedRequest& r);
    Json cartList(const RecordedRequest& r);
    Json addToCart(const RecordedRequest& r);
    Json changeCartLine(const RecordedRequest& r);
    Json removeCartLines(const RecordedRequest& r);
    Json preview(const RecordedRequest& r);
    Json deliveryFee(const RecordedRequest& r);
    Json createOrder(const RecordedRequest& r);
    Json orderToPay(const RecordedRequest& r);
    Json payWithCloudFruit(const RecordedRequest& r);
    Json startPayment(const RecordedRequest& r);
    Json orderList(const RecordedRequest& r);
    Json orderDetail(const RecordedRequest& r);
    Json refund(const RecordedRequest& r);
    Json confirmReceipt(const RecordedRequest& r);
    Json comment(const RecordedRequest& r);
    Json deleteRow(const RecordedRequest& r);
    Json addressList(const RecordedRequest& r);
    Json setDefaultAddress(const RecordedRequest& r);
    Json saveAddress(const RecordedRequest& r);
    Json removeAddress(const RecordedRequest& r);

    // --- Orchard.cpp ---
    Json treeList(const RecordedRequest& r);
    Json friendTreeList(const RecordedRequest& r);
    Json fruitList(const RecordedRequest& r);
    Json treeAction(const RecordedRequest& r);  // a tree, a friend's tree, or a care
    Json harvest(const RecordedRequest& r);
    Json steal(const RecordedRequest& r);
    Json feedDog(const RecordedRequest& r);
    Json tradeFruit(const RecordedRequest& r);
    Json stolenBalance(const RecordedRequest& r);
    Json tradeStolenFruit(const RecordedRequest& r);
    // Plants the tree of a paid seedling order.
    void plant(const Json& order);

    // --- shared ---
    // The goods record of `id` in the catalogue, or null.
    const Json* goods(const std::string& id) const;
    // The order of `id`, or null.
    Json* order(const std::string& id);
    bool isUser(const RecordedRequest& r) const { return r.field("openid") == openid; }
};

}  // namespace sample
