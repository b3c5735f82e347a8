// The orchard: my trees, friends' trees and my fruit; one tree, its care, harvest, theft and the
// guard dog's meals; the trade of harvested and stolen fruit. A tree is kept as {id, row, tree}:
// its row of the list and its tree object as the tree answer gives it.
#include "SampleState.h"

#include <algorithm>

namespace sample {
namespace {

// Linear search comparing the text of each entry's id. The pointer points into `list` itself, so
// callers change the stored entry in place.
Json* findById(Json& list, const std::string& id) {
    for (auto& entry : list)
        if (textOf(entry.value("id", Json())) == id) return &entry;
    return nullptr;
}

// Builds the list view. Each row gets its entry's id, so the list and treeAnswer hand out the same
// id.
Json rowsOf(const Json& list) {
    Json rows = Json::array();
    for (const Json& entry : list) {
        Json row = entry.value("row", Json::object());
        row["id"] = entry.value("id", Json(""));
        rows.push_back(std::move(row));
    }
    return rows;
}

Json treeAnswer(const Json* entry) {
    // A tree answer is a two-element array: [0, message] when the tree is not found, [1, tree]
    // otherwise.
    if (!entry) return Json::array({0, "果树不存在"});
    Json tree = entry->value("tree", Json::object());
    tree["order"]["id"] = entry->value("id", Json(""));
    return Json::array({1, std::move(tree)});
}

}  // namespace

Json SampleService::State::treeList(const RecordedRequest& r) { return listPage(r, rowsOf(trees)); }

Json SampleService::State::friendTreeList(const RecordedRequest& r) { return listPage(r, rowsOf(friendTrees)); }

Json SampleService::State::fruitList(const RecordedRequest& r) { return listPage(r, fruit); }

Json SampleService::State::treeAction(const RecordedRequest& r) {
    const std::string id = r.field("id");
    // par=tou shows a friend's tree unchanged, with no openid rewrite and no care actions.
    if (r.field("par") == "tou") return treeAnswer(findById(friendTrees, id));
    Json* entry = findById(trees, id);
    if (!r.has("act")) {
        Json answer = treeAnswer(entry);
        if (entry) {  // the user's own tree, whatever the file's openid
            answer[1]["openid"] = openid;
            answer[1]["order"]["openid"] = openid;
        }
        return answer;
    }
    // Care: water ("1"), fertilise ("2"), kill pests ("3"), once a day each.
    const std::string act = r.field("act");
    // An unknown act and an unknown tree both answer msg "0".
    if (act != "1" && act != "2" && act != "3") return {{"msg", "0"}};
    if (!entry) return {{"msg", "0"}};
    // doneToday holds "id/act" keys. A repeat insert fails and answers "-" plus the act: a second
    // watering of tree 7 gives "-1".
    if (!doneToday.insert(id + "/" + act).second) return {{"msg", "-" + act}};
    Json& order = (*entry)["tree"]["order"];
    // Each accepted care raises order.seednum by one ("4" becomes "5"); a missing or non-numeric
    // count starts from 0. Only fertilising returns the new count.
    const std::string count = std::to_string(wholeOr(textOf(order.value("seednum", Json())), 0) + 1);
    order["seednum"] = count;
    if (act == "2") return {{"msg", "2"}, {"seednum", count}};
    return {{"msg", "1"}};
}

Json SampleService::State::harvest(const RecordedRequest& r) {
    Json* entry = findById(trees, r.field("id"));
    if (!entry) return {{"msg", "-5"}};
    Json& tree = (*entry)["tree"];
    Json& row = (*entry)["row"];
    // Requires a grown tree (order.isgrowned "1") that is not yet picked. Marking both tree and
    // row makes the list and the tree view agree, and a second pick gets -5.
    if (textOf(tree["order"].value("isgrowned", Json())) != "1" || textOf(row.value("isseedover", Json())) == "1")
        return {{"msg", "-5"}};
    tree["order"]["isseedover"] = "1";
    row["isseedover"] = "1";
    // The tree's seedmoney4 becomes the fruit count, stored as both seedmoney1 and seedmoney2.
    // tradeFruit later draws down seedmoney2.
    const std::string count = textOf(tree.value("seedmoney4", Json(0)));
    const Json& goods = row.value("goods", Json::array());
    const Json first = goods.empty() ? Json::object() : goods.at(0);
    // The fruit row gets a plain newId number and ordersn "GS" plus the tree id. Its price is
    // orchard.json's harvest.goodsprice, or "1.00".
    fruit.insert(fruit.begin(), Json{{"id", newId("")},
                                     {"ordersn", "GS" + textOf(entry->value("id", Json()))},
                                     {"goodsprice", orchardFile.value("harvest", Json::object()).value("goodsprice", Json("1.00"))},
                                     {"seedmoney1", count},
                                     {"seedmoney2", count},
                                     {"isseedover", "1"},
                                     {"goods", Json::array({{{"thumb", first.value("thumb", Json(""))},
                                                             {"title", first.value("title", Json(""))},
                                                             {"total", first.value("total", Json("1"))}}})}});
    return {{"msg", "4"}};
}

Json SampleService::State::steal(const RecordedRequest& r) {
    Json* entry = findById(friendTrees, r.field("id"));
    if (!entry) return {{"msg", "-77"}};
    // at() throws when the friend entry lacks tree or order; the route handler turns that into a
    // 500 answer.
    const Json& tree = entry->at("tree");
    if (textOf(tree.at("order").value("isgrowned", Json())) != "1") return {{"msg", "-77"}};
    // stolenFrom is keyed by the tree owner's openid, so there is one theft per owner: a second
    // tree of the same owner gets -55.
    if (!stolenFrom.insert(textOf(tree.value("openid", Json()))).second) return {{"msg", "-55"}};
    // The entry's steal count, at least 1. stolenFruit is in cents, so 3 fruits add 300.
    const long long fruits = std::max<long long>(1, kit::integerValue(entry->value("steal", Json(1))));
    stolenFruit += fruits * 100;
    return {{"msg", "44"}, {"num", fruits}};
}

Json SampleService::State::feedDog(const RecordedRequest& r) {
    Json* entry = findById(trees, r.field("id"));
    // Checks run in order: the tree has a dog object, its dogfood.total is above zero, then once a
    // day per tree through the "id/dog" key.
    if (!entry || !entry->at("tree").value("dog", Json()).is_object()) return {{"msg", "-1"}};
    Json& food = (*entry)["tree"]["dogfood"];
    const long long left = food.is_object() ? wholeOr(textOf(food.value("total", Json())), 0) : 0;
    if (left <= 0) return {{"msg", "-1"}};
    if (!doneToday.insert(textOf(entry->value("id", Json())) + "/dog").second) return {{"msg", "-2"}};
    food["total"] = std::to_string(left - 1);
    return {{"msg", "1"}};
}

Json SampleService::State::tradeFruit(const RecordedRequest& r) {
    Json* row = findById(fruit, r.field("oid"));
    if (!row) return refused(0, "果实不存在");
    const long long left = wholeOr(textOf(row->value("seedmoney2", Json())), 0);
    const long long traded = wholeOr(r.field("gsnum"), 0);
    if (traded <= 0 || traded > left) return refused(0, "交易数量有误");
    (*row)["seedmoney2"] = std::to_string(left - traded);
    // Credits traded × goodsprice in cents: 3 fruits at "1.00" add 300 cents to cloudFruit.
    cloudFruit += traded * centsOf(row->value("goodsprice", Json()));
    return done({{"seedmoney2", std::to_string(left - traded)}});
}

Json SampleService::State::stolenBalance(const RecordedRequest&) { return done({{"credit", money(stolenFruit)}}); }

Json SampleService::State::tradeStolenFruit(const RecordedRequest& r) {
    // Moves cents from stolenFruit to cloudFruit one to one.
    const Cents amount = centsOf(std::string_view(r.field("money")));
    if (amount <= 0 || amount > stolenFruit) return refused(0, "交易数量有误");
    stolenFruit -= amount;
    cloudFruit += amount;
    return done("交易成功");
}

void SampleService::State::plant(const Json& order) {
    // Builds a tree from orchard.json's newTree, which load() required to be an object.
    // at("goods").at(0) throws for an order without goods.
    const Json& template_ = orchardFile.at("newTree");
    const Json& goods = order.at("goods").at(0);
    Json row = template_.value("row", Json::object());
    // The order's first goods becomes the row's only goods, with seedmoney1/2 taken from the
    // template tree's seedmoney3/4.
    row["goods"] = Json::array({{{"thumb", goods.value("thumb", Json(""))},
                                 {"title", goods.value("title", Json(""))},
                                 {"total", goods.value("total", Json("1"))},
                                 {"seedmoney1", textOf(template_.at("tree").value("seedmoney3", Json()))},
                                 {"seedmoney2", textOf(template_.at("tree").value("seedmoney4", Json()))}}});
    Json tree = template_.value("tree", Json::object());
    tree["seed"]["total"] = goods.value("total", Json("1"));
    // Inserted at the front under the order's id, so the new tree heads treeList and treeAction
    // finds it by that id.
    trees.insert(trees.begin(), Json{{"id", order.value("id", Json(""))}, {"row", row}, {"tree", tree}});
}

}  // namespace sample
