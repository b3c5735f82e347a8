/*
 * Checks, case by case, how the store's records are filled from JSON answers. Each FillCase pairs
 * an answer with the values some fields must hold, and expectFields compares every field of a
 * given list, so a field the case does not name must be null. The goods tile, the owner's centre,
 * and the fruit and health detail records are checked this way. Further tests cover how a page of
 * entries replaces old tiles and how thumb and detail images are laid out.
 */
#include "store/CommodityModel.h"
#include "store/FruitCommodityDetailModel.h"
#include "store/HealthCommdityDetailModel.h"
#include "store/UserInfoModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using kit::Json;

namespace {

// One answer shape and the value each named field must hold after filling (unlisted fields: null).
template <class Record>
struct FillCase {
    // Passed to SCOPED_TRACE, so a failure names the case it came from.
    const char* name;
    Json answer;
    // Member pointers with the values they must hold; a field listed twice is held to its last
    // value.
    std::vector<std::pair<Json Record::*, Json>> expected;
};

template <class Record>
void expectFields(const Record& record, const FillCase<Record>& c, std::initializer_list<Json Record::*> all) {
    SCOPED_TRACE(c.name);
    for (auto field : all) {
        // A default Json is null, which is what a field the case does not name must equal; fields
        // named in the case but missing from `all` are never checked.
        Json want;
        for (const auto& [f, v] : c.expected)
            if (f == field) want = v;
        EXPECT_EQ(record.*field, want) << "field with expected " << want.dump();
    }
}

// The "dog" key of the first answer must not reach the dog field, which is expected null. The
// second case keeps numbers as numbers, since Json 7 and "7" are unequal. An array answer leaves
// every field null.
TEST(CommodityModelTest, FillsFromAMallGoodsEntry) {
    using M = CommodityModel;
    const FillCase<M> cases[] = {
        {"texts", Json::parse(R"({"id":"7","img":"i.png","goodid":"70","name":"苹果","priceold":"12","pricenow":"9.9","dog":"dog"})"),
         {{&M::cid, "7"}, {&M::img, "i.png"}, {&M::goodid, "70"}, {&M::name, "苹果"}, {&M::priceold, "12"}, {&M::pricenow, "9.9"}}},
        {"numbers kept as numbers", Json::parse(R"({"id":7,"goodid":70,"pricenow":9.9})"),
         {{&M::cid, 7}, {&M::goodid, 70}, {&M::pricenow, 9.9}}},
        {"not an object", Json::parse(R"([1,2])"), {}},
    };
    for (const auto& c : cases)
        expectFields(M::fromGoods(c.answer), c, {&M::cid, &M::img, &M::goodid, &M::name, &M::priceold, &M::pricenow, &M::dog});
}

// A new page's tiles are made in the old ones' place: each tile as fromGoods makes it from its
// entry, whatever the tile held before (texts, numbers, a dog mark), over fewer, as many and more
// old tiles.
TEST(CommodityModelTest, ReplacesTilesWithThePagesEntries) {
    using M = CommodityModel;
    // The third entry is a bare string, which fromGoods turns into an all-null tile, and the
    // fourth carries a key that no field takes.
    const Json entries = Json::parse(R"([
        {"id":"1","img":"a-longer-image-address-than-any-before.jpg","goodid":"10","name":"苹果","priceold":"12","pricenow":"9.9"},
        {"id":2,"goodid":20,"pricenow":9.5},
        "not an object",
        {"id":"4","img":"d.png","extra":"x"}
    ])");
    // Every field of an old tile holds the same value and dog is set, so anything left over from
    // it would differ from a freshly made tile.
    const auto tile = [](Json value) {
        M m;
        for (auto field : {&M::cid, &M::img, &M::goodid, &M::name, &M::priceold, &M::pricenow}) m.*field = value;
        m.dog = "dog";
        return m;
    };
    const struct {
        const char* name;
        // Zero, two, four and nine old tiles, set against the four entries.
        std::vector<M> old;
    } cases[] = {
        {"none", {}},
        {"fewer, texts", {tile("an old text long enough to be on the heap"), tile("x")}},
        {"as many, numbers and nulls", {tile(7), tile(nullptr), tile(1.5), tile("y")}},
        {"more", std::vector<M>(9, tile("z"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<M> tiles = c.old;
        M::replaceTiles(tiles, entries);
        // The count follows the entries: nine old tiles must shrink to four and zero must grow to
        // four.
        ASSERT_EQ(tiles.size(), entries.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // Compared with a tile made by fromGoods, so the old "dog" mark must be gone as well.
            const M want = M::fromGoods(entries[i]);
            for (auto field : {&M::cid, &M::img, &M::goodid, &M::name, &M::priceold, &M::pricenow, &M::dog}) {
                EXPECT_EQ(tiles[i].*field, want.*field) << "tile " << i;
            }
        }
    }
}

// levelname comes from level.levelname, not member.levelname ("not here"); uid comes from
// member.id, and toplevename from the top level. A top-level id, as in the second case, does not
// become uid. A level that is a text and a member that is an array leave every field null.
TEST(UserInfoModelTest, FillsFromTheOwnersCentreResult) {
    using M = UserInfoModel;
    const std::initializer_list<Json M::*> all{&M::levelname, &M::avatar, &M::nickname, &M::credit1, &M::credit2, &M::credit6,
                                               &M::credit7, &M::credit11, &M::credit12, &M::credit9, &M::credit16, &M::guquan,
                                               &M::uid, &M::createtime, &M::allmoney, &M::toplevename, &M::city};
    const FillCase<M> cases[] = {
        {"full", Json::parse(R"({"level":{"levelname":"金牌"},"toplevename":"老李","member":{
             "avatar":"a.png","nickname":"老王","credit1":"1.5","credit2":2,"credit6":"6","credit7":"7","credit9":"9",
             "credit11":"11","credit12":"12","credit16":"16","guquan":"100","id":1024,"createtime":"2016","allmoney":"77",
             "city":"成都","levelname":"not here"}})"),
         {{&M::levelname, "金牌"}, {&M::avatar, "a.png"}, {&M::nickname, "老王"}, {&M::credit1, "1.5"}, {&M::credit2, 2},
          {&M::credit6, "6"}, {&M::credit7, "7"}, {&M::credit11, "11"}, {&M::credit12, "12"}, {&M::credit9, "9"},
          {&M::credit16, "16"}, {&M::guquan, "100"}, {&M::uid, 1024}, {&M::createtime, "2016"}, {&M::allmoney, "77"},
          {&M::toplevename, "老李"}, {&M::city, "成都"}}},
        {"no level, no member", Json::parse(R"({"toplevename":"老李","id":5})"), {{&M::toplevename, "老李"}}},
        {"level not an object", Json::parse(R"({"level":"金牌","member":[]})"), {}},
    };
    for (const auto& c : cases) expectFields(M::fromCentre(c.answer), c, all);
}

// costprice is read from marketprice, fruitcoin from deduct and sale_state from sales. The
// answer's own stock_quantity, costprice and fruitcoin keys ("x") are ignored, so stock_quantity
// stays null.
TEST(FruitCommodityDetailModelTest, FillsFromAGoodsDetail) {
    using M = FruitCommodityDetailModel;
    const std::initializer_list<Json M::*> all{&M::cid, &M::title, &M::costprice, &M::deduct1, &M::fruitcoin, &M::sale_state,
                                               &M::stock_quantity, &M::total, &M::canbuy, &M::userbuy, &M::groupbuy, &M::levelbuy,
                                               &M::istime, &M::timebuy, &M::maxbuy, &M::pcate, &M::ccate, &M::rgmax};
    const FillCase<M> cases[] = {
        {"full", Json::parse(R"({"id":"31","title":"脐橙","marketprice":"30.00","deduct":"2","deduct1":"3","sales":"120",
             "total":"999","canbuy":1,"userbuy":"0","groupbuy":"0","levelbuy":"1","istime":"0","timebuy":"0","maxbuy":"5",
             "pcate":"220","ccate":"1","rgmax":"10","stock_quantity":"x","costprice":"x","fruitcoin":"x"})"),
         {{&M::cid, "31"}, {&M::title, "脐橙"}, {&M::costprice, "30.00"}, {&M::fruitcoin, "2"}, {&M::deduct1, "3"},
          {&M::sale_state, "120"}, {&M::total, "999"}, {&M::canbuy, 1}, {&M::userbuy, "0"}, {&M::groupbuy, "0"},
          {&M::levelbuy, "1"}, {&M::istime, "0"}, {&M::timebuy, "0"}, {&M::maxbuy, "5"}, {&M::pcate, "220"},
          {&M::ccate, "1"}, {&M::rgmax, "10"}}},
        {"empty", Json::object(), {}},
    };
    for (const auto& c : cases) expectFields(M::fromGoodsDetail(c.answer), c, all);
}

// thumb fills element 0 of thumbImages, and an images array becomes detailImages in its order.
TEST(FruitCommodityDetailModelTest, ThumbIsElementZeroAndImagesReplaceTheDetailList) {
    const auto full = FruitCommodityDetailModel::fromGoodsDetail(
        Json::parse(R"({"thumb":"t.png","images":["d1.png","d2.png"]})"));
    EXPECT_THAT(full.thumbImages, ElementsAre("t.png"));
    EXPECT_THAT(full.detailImages, ElementsAre("d1.png", "d2.png"));

    // An images member that is a text is not taken, and a missing thumb still makes element 0, as
    // "".
    const auto bare = FruitCommodityDetailModel::fromGoodsDetail(Json::parse(R"({"images":"d1.png"})"));
    EXPECT_THAT(bare.thumbImages, ElementsAre(""));  // element 0 always stands for the thumb
    EXPECT_THAT(bare.detailImages, IsEmpty());

    // Only filling makes element 0: a default-built record has both lists empty.
    FruitCommodityDetailModel fresh;
    EXPECT_THAT(fresh.thumbImages, IsEmpty());
    EXPECT_THAT(fresh.detailImages, IsEmpty());
}

TEST(FruitCommodityDetailModelTest, FillsFromAPreviewGoodsEntry) {
    using M = FruitCommodityDetailModel;
    // cid comes from goodsid, not the cart line's id, and sales does not reach sale_state.
    const FillCase<M> c{"preview", Json::parse(R"({"goodsid":31,"id":"cart line","title":"脐橙","total":"2","marketprice":"30.00","thumb":"t.png","sales":"1"})"),
                        {{&M::cid, 31}, {&M::title, "脐橙"}, {&M::total, "2"}, {&M::costprice, "30.00"}}};
    const auto m = M::fromPreviewGoods(c.answer);
    expectFields(m, c, {&M::cid, &M::title, &M::total, &M::costprice, &M::sale_state, &M::fruitcoin});
    EXPECT_THAT(m.thumbImages, ElementsAre("t.png"));
}

TEST(HealthCommdityDetailModelTest, FillsFromAGoodsDetailWithoutSalesOrStock) {
    using M = HealthCommdityDetailModel;
    // Neither sales nor the stock is read for this record, and a numeric marketprice stays the
    // number 58.
    const FillCase<M> c{"health", Json::parse(R"({"id":"8","title":"蜂蜜","marketprice":58,"sales":"3","thumb":"h.png","images":["d.png"]})"),
                        {{&M::cid, "8"}, {&M::title, "蜂蜜"}, {&M::costprice, 58}}};
    const auto m = M::fromGoodsDetail(c.answer);
    expectFields(m, c, {&M::cid, &M::title, &M::costprice, &M::sale_state, &M::stock_quantity});
    EXPECT_THAT(m.thumbImages, ElementsAre("h.png"));
    EXPECT_THAT(m.detailImages, ElementsAre("d.png"));
}

}  // namespace
