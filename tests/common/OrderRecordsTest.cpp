/*
 * Tests how DeductcreditOrder and AddressModel records are filled from service answers held as
 * kit::Json. fromAdoptionPreview copies the credit, price and dispatch fields as they came,
 * keeping each value's JSON type. fromFruitPreview also takes the address id and builds one
 * DispatchlistModel per dispatch_list entry. Nested members of the wrong JSON kind leave fields
 * null rather than failing. AddressModel::fromAnswer reads one address entry, and listFromAnswer
 * yields a list only for a status of 1.
 */
#include "common/AddressModel.h"
#include "common/DeductcreditOrder.h"
#include "common/DispatchlistModel.h"

#include <gtest/gtest.h>

using kit::Json;

namespace {

// A default order has a null address id and no options, and listArr must still accept appended
// options.
TEST(DeductcreditOrderTest, FreshRecordHasAnEmptyAppendableOptionList) {
    DeductcreditOrder order;
    EXPECT_TRUE(order.listArr.empty());
    order.listArr.push_back(DispatchlistModel{});
    EXPECT_EQ(order.listArr.size(), 1u);
    EXPECT_TRUE(order.addressid.is_null());
}

// One preview is shared by both factory tests. It mixes numbers and text so the tests can check
// that each field keeps its JSON type: 10 stays a number, "0" stays text, and "5abc" is left
// unparsed.
const Json kFruitPreview = Json::parse(R"({
    "deductcredit": 10, "deductcredit6": "0", "deductcredit2": 0, "deductcredit11": "5abc",
    "totalprice": "60.00", "weight": 1.5, "fromcart": "1", "realprice": "55.00", "goods_price": "60.00",
    "address": {"id": "12"},
    "dispatch": {"id": "3", "dispatchname": "快递", "price": "8.00"},
    "dispatch_list": [{"id": "3", "dispatchname": "快递", "price": 8}, {"id": 4, "dispatchname": "自提", "price": "0"}]
})");

// The adoption preview ignores address and dispatch_list, so addressid, listArr and dispatchlistid
// stay null or empty even though the answer carries them. The dispatch id, name and price are
// still read from the dispatch object.
TEST(DeductcreditOrderTest, AdoptionPreviewKeepsValuesAsTheyCameWithoutAddressOrOptions) {
    const auto o = DeductcreditOrder::fromAdoptionPreview(kFruitPreview);
    EXPECT_EQ(o.deductcredit, 10);
    EXPECT_EQ(o.deductcredit6, "0");
    EXPECT_EQ(o.deductcredit2, 0);
    EXPECT_EQ(o.deductcredit11, "5abc");
    EXPECT_EQ(o.totalprice, "60.00");
    EXPECT_EQ(o.weight, 1.5);
    EXPECT_EQ(o.fromcart, "1");
    EXPECT_EQ(o.realprice, "55.00");
    EXPECT_EQ(o.goods_price, "60.00");
    EXPECT_EQ(o.dispathchid, "3");
    EXPECT_EQ(o.dispatchname, "快递");
    EXPECT_EQ(o.price, "8.00");
    EXPECT_TRUE(o.addressid.is_null());
    EXPECT_TRUE(o.listArr.empty());
    EXPECT_TRUE(o.dispatchlistid.is_null());
}

// Options follow the order of dispatch_list, and each keeps its own types: the first entry's price
// 8 stays a number, while the second has a numeric id 4 and the text price "0".
TEST(DeductcreditOrderTest, FruitPreviewAddsTheAddressAndOneOptionPerListEntryInOrder) {
    const auto o = DeductcreditOrder::fromFruitPreview(kFruitPreview);
    EXPECT_EQ(o.dispathchid, "3");
    EXPECT_EQ(o.addressid, "12");
    ASSERT_EQ(o.listArr.size(), 2u);
    EXPECT_EQ(o.listArr[0].dispatchlistid, "3");
    EXPECT_EQ(o.listArr[0].dispatchlistname, "快递");
    EXPECT_EQ(o.listArr[0].dispatchlistprice, 8);
    EXPECT_EQ(o.listArr[1].dispatchlistid, 4);
    EXPECT_EQ(o.listArr[1].dispatchlistname, "自提");
    EXPECT_EQ(o.listArr[1].dispatchlistprice, "0");
}

// Covers shapes fromFruitPreview must survive: a null result, members of the wrong kind (address
// as text, dispatch as an array, dispatch_list as an object), and an empty list. In each case
// every checked field stays null or empty.
TEST(DeductcreditOrderTest, OddPreviewShapesLeaveFieldsUnset) {
    struct Case {
        const char* name;
        Json result;
    } cases[] = {
        {"no result", nullptr},
        {"nested members not objects", Json::parse(R"({"address":"12","dispatch":[1],"dispatch_list":{"id":"3"}})")},
        {"empty option list", Json::parse(R"({"dispatch_list":[]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto o = DeductcreditOrder::fromFruitPreview(c.result);
        EXPECT_TRUE(o.addressid.is_null());
        EXPECT_TRUE(o.dispathchid.is_null());
        EXPECT_TRUE(o.deductcredit6.is_null());
        EXPECT_TRUE(o.listArr.empty());
    }
}

// kit::intValue reads the coin maximum as 0 whether deductcredit6 is the number 0, the text "0" or
// absent.
TEST(DeductcreditOrderTest, CoinMaximumOfZeroReadsAsZeroAsNumberOrText) {
    for (const char* answer : {R"({"deductcredit6":0})", R"({"deductcredit6":"0"})", R"({})"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(kit::intValue(DeductcreditOrder::fromAdoptionPreview(Json::parse(answer)).deductcredit6), 0);
    }
}

// fromAnswer maps the entry's id to aid and copies the other fields with their JSON type, so the
// id 21 stays a number.
TEST(AddressModelTest, FillsFromAnAddressEntry) {
    const auto a = AddressModel::fromAnswer(Json::parse(R"({"id":21,"realname":"王五","mobile":"13800000000",
        "province":"四川","city":"成都","area":"武侯","address":"一环路","isdefault":"1","deleted":"1"})"));
    EXPECT_EQ(a.aid, 21);
    EXPECT_EQ(a.realname, "王五");
    EXPECT_EQ(a.mobile, "13800000000");
    EXPECT_EQ(a.province, "四川");
    EXPECT_EQ(a.city, "成都");
    EXPECT_EQ(a.area, "武侯");
    EXPECT_EQ(a.address, "一环路");
    EXPECT_EQ(a.isdefault, "1");
    EXPECT_TRUE(a.deleted.is_null());  // not read from the answer
}

// isDefault holds only for the number 1 or the exact text "1". The text is not read as a number,
// so "01" counts as not default, as do "0", null and a missing member.
TEST(AddressModelTest, OnlyIsdefaultOneMarksTheDefault) {
    struct Case {
        const char* entry;
        bool isDefault;
    } cases[] = {
        {R"({"isdefault":"1"})", true}, {R"({"isdefault":1})", true},   {R"({"isdefault":"0"})", false},
        {R"({"isdefault":"01"})", false}, {R"({"isdefault":null})", false}, {R"({})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(AddressModel::fromAnswer(Json::parse(c.entry)).isDefault(), c.isDefault);
    }
}

// listFromAnswer returns nullopt unless status is 1, as a number or as the text "1". That includes
// a missing status and an answer that is not an object. With status 1 but a list that is not an
// array, it returns an empty list rather than nullopt.
TEST(AddressModelTest, ListIsReadOnlyForStatusOne) {
    struct Case {
        const char* answer;
        std::optional<std::vector<std::string>> aids;
    } cases[] = {
        {R"({"status":1,"result":{"list":[{"id":"1"},{"id":"2"}]}})", std::vector<std::string>{"1", "2"}},
        {R"({"status":"1","result":{"list":[{"id":"3"}]}})", std::vector<std::string>{"3"}},
        {R"({"status":1,"result":{"list":"none"}})", std::vector<std::string>{}},
        {R"({"status":2,"result":"没有地址"})", std::nullopt},
        {R"({"result":{"list":[{"id":"1"}]}})", std::nullopt},
        {R"("not an object")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto list = AddressModel::listFromAnswer(Json::parse(c.answer));
        // Presence is compared first, so the aid comparison below runs only when a list came back.
        ASSERT_EQ(list.has_value(), c.aids.has_value());
        if (!list) continue;
        std::vector<std::string> aids;
        // textOf turns each aid, whether text or number, into a string for comparison.
        for (const auto& a : *list) aids.push_back(kit::textOf(a.aid));
        EXPECT_EQ(aids, *c.aids);
    }
}

}  // namespace
