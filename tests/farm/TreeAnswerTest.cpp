/*
 * Checks how a tree answer is read. TreeAnswer::read takes an array of a flag and a payload: a
 * flag such as 1, "1" or 7 yields a tree record, and a zero flag yields a message when the payload
 * is text. MyTreeDetailModel::fromTree copies members without converting their types, looks up the
 * stage picture that seedimg names inside seed, and fills dog fields only from a dog object. It
 * also takes dog and bowl pictures by their position in their lists, holds the tree cell count to
 * a cap, and decides whether the tree is the reader's own. Each test starts from treeObject and
 * changes one member.
 */
#include "farm/MyTreeDetailModel.h"

#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

namespace {

using kit::Json;

// A tree object with every member the reading takes; cases change one member.
Json treeObject() {
    // The dog picture list has eight entries so that index 7 exists, and seedimg names seedimg05,
    // whose picture in seed is s/5.png.
    return {
        {"openid", "o-owner"}, {"par", "default"}, {"seedmoney3", 10}, {"seedmoney4", "20"},
        {"times_y", "2024"}, {"times_m", "05"}, {"times_d", "21"}, {"times_his", "12:00:00"},
        {"seedimg", "seedimg05"}, {"grownname", "开花期"},
        {"dog", {{"id", "9"}, {"status", "1"}, {"daynum", "3"}, {"level", 2}, {"makenum", "1"},
                 {"maketotal", "4"}, {"uniacid", "61"}}},
        {"dogfood", {{"total", "5"}}},
        {"dogimgs", Json::array({"d/0.png", "d/1.png", "d/2.png", "d/3.png", "d/4.png", "d/5.png", "d/6.png", "d/7.png"})},
        {"dogfoodimgs", Json::array({"f/0.png", "f/1.png"})},
        {"order", {{"isgrowned", "1"}, {"openid", "o-owner"}, {"isseedover", "0"}, {"id", 77},
                   {"seedday", "12"}, {"seednum", "3"}}},
        {"seed", {{"seedimg01", "s/1.png"}, {"seedimg05", "s/5.png"}, {"seedimg08", "s/8.png"}, {"total", "3"}}},
        {"ignored", "x"},
    };
}

TEST(TreeAnswerTest, FlagDecidesBetweenTreeAndMessage) {
    struct Case {
        Json answer;
        bool opens;
        std::string message;
    };
    // Flags 1, "1" and 7 all open a tree. A zero flag shows its text payload as the message, or an
    // empty message for a null payload or none. A non-array answer gives neither a tree nor a
    // message.
    const Case cases[] = {
        {Json::array({"1", treeObject()}), true, ""},
        {Json::array({1, treeObject()}), true, ""},
        {Json::array({7, treeObject()}), true, ""},
        {Json::array({"0", "果树不存在"}), false, "果树不存在"},
        {Json::array({0, "果树不存在"}), false, "果树不存在"},
        {Json::array({0, nullptr}), false, ""},
        {Json::array({0}), false, ""},
        {Json::object(), false, ""},
        {nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        const TreeAnswer read = TreeAnswer::read(c.answer);
        EXPECT_EQ(read.tree != nullptr, c.opens);
        EXPECT_EQ(read.message, c.message);
    }
}

TEST(TreeAnswerTest, TreeCellsFollowTheOrdersTotalWithinTheCap) {
    const int cap = MyTreeDetailModel::kMaxTreeCells;
    struct Case {
        Json total;
        int cells;
    };
    // "1000" stays 1000 while "1001" is held at the cap, and 2.9 drops to 2. Negative,
    // non-numeric, null and array values give 0. Figures past 32 or 64 bits, and 1e300, give the
    // cap rather than wrapping around.
    const Case cases[] = {
        {"3", 3},       {3, 3},       {"0", 0},         {"-2", 0},  {-2147483648LL, 0},  {nullptr, 0},
        {"棵", 0},      {2.9, 2},     {"1000", 1000},   {"1001", cap},
        {"2147483647", cap},          {2147483648LL, cap},          {"99999999999999999999", cap},
        {1e300, cap},   {-1e300, 0},  {Json::array({5}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.dump());
        Json tree = treeObject();
        // Only seed.total is changed, so the cell count is seen to come from the seed object's
        // total.
        tree["seed"]["total"] = c.total;
        EXPECT_EQ(MyTreeDetailModel::fromTree(tree).treeCells(), c.cells);
    }
}

TEST(TreeAnswerTest, SuccessWithoutTreeObjectGivesEmptyRecord) {
    // Flag 1 with a null, text or empty-array payload still yields a tree, but its members are all
    // null.
    for (const Json& second : {Json(nullptr), Json("文本"), Json::array()}) {
        const TreeAnswer read = TreeAnswer::read(Json::array({1, second}));
        ASSERT_NE(read.tree, nullptr);
        EXPECT_TRUE(read.tree->openid.is_null());
        EXPECT_TRUE(read.tree->order_id.is_null());
        EXPECT_TRUE(read.tree->dog.is_null());
    }
    // The same holds when the array has no second element at all.
    EXPECT_TRUE(TreeAnswer::read(Json::array({1})).tree->seed_total.is_null());
}

TEST(TreeAnswerTest, CopiesMembersUnconverted) {
    // Values keep their JSON types, e.g. seedmoney4 stays the string "20" and order_id the number
    // 77.
    const auto m = MyTreeDetailModel::fromTree(treeObject());
    EXPECT_EQ(m.openid, "o-owner");
    EXPECT_EQ(m.par, "default");
    EXPECT_EQ(m.seedmoney3, 10);  // a number stays a number
    EXPECT_EQ(m.seedmoney4, "20");
    EXPECT_EQ(m.times_y, "2024");
    EXPECT_EQ(m.times_m, "05");
    EXPECT_EQ(m.times_d, "21");
    EXPECT_EQ(m.times_his, "12:00:00");
    EXPECT_EQ(m.grownname, "开花期");
    EXPECT_EQ(m.isgrowned, "1");
    EXPECT_EQ(m.order_openid, "o-owner");
    EXPECT_EQ(m.isseedover, "0");
    EXPECT_EQ(m.order_id, 77);
    EXPECT_EQ(m.seedday, "12");
    EXPECT_EQ(m.seednum, "3");
    EXPECT_EQ(m.seedimg01, "s/1.png");
    EXPECT_TRUE(m.seedimg02.is_null());
    EXPECT_EQ(m.seedimg08, "s/8.png");
    EXPECT_EQ(m.seed_total, "3");
    ASSERT_NE(m.currentStageImage(), nullptr);
    // seedimg "seedimg05" resolves to seed's seedimg05 entry, s/5.png.
    EXPECT_EQ(*m.currentStageImage(), "s/5.png");
}

TEST(TreeAnswerTest, StageImageNamedBySeedimg) {
    struct Case {
        Json seedimg;
        const char* image;  // null: names no stage
    };
    // seedimg09 has no entry in seed and SEEDIMG01 does not match seedimg01, so both give null, as
    // a null seedimg does.
    const Case cases[] = {
        {"seedimg01", "s/1.png"}, {"seedimg08", "s/8.png"}, {"seedimg09", nullptr},
        {"SEEDIMG01", nullptr},   {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seedimg.dump());
        Json tree = treeObject();
        tree["seedimg"] = c.seedimg;
        const auto m = MyTreeDetailModel::fromTree(tree);
        if (c.image) {
            ASSERT_NE(m.currentStageImage(), nullptr);
            EXPECT_EQ(*m.currentStageImage(), c.image);
        } else {
            EXPECT_EQ(m.currentStageImage(), nullptr);
        }
    }
}

TEST(TreeAnswerTest, GuardDogOnlyFromAnObject) {
    struct Case {
        Json dog;
        bool hasDog;
    };
    // Only an object fills the dog fields; "0", 0, an empty array and null leave all of them null.
    const Case cases[] = {
        {treeObject()["dog"], true}, {nullptr, false}, {"0", false}, {0, false}, {Json::array(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dog.dump());
        Json tree = treeObject();
        tree["dog"] = c.dog;
        const auto m = MyTreeDetailModel::fromTree(tree);
        if (c.hasDog) {
            // dog reads "1" whenever a dog object is present, and the other fields come straight
            // from the object, level keeping its number 2.
            EXPECT_EQ(m.dog, "1");
            EXPECT_EQ(m.dogid, "9");
            EXPECT_EQ(m.dogstatus, "1");
            EXPECT_EQ(m.daynum, "3");
            EXPECT_EQ(m.level, 2);
            EXPECT_EQ(m.makenum, "1");
            EXPECT_EQ(m.maketotal, "4");
            EXPECT_EQ(m.uniacid, "61");
        } else {
            for (const Json* field : {&m.dog, &m.dogid, &m.dogstatus, &m.daynum, &m.level, &m.makenum, &m.maketotal,
                                      &m.uniacid}) {
                EXPECT_TRUE(field->is_null());
            }
        }
    }
    // A tree with no dog member at all also leaves dog null.
    Json without = treeObject();
    without.erase("dog");
    EXPECT_TRUE(MyTreeDetailModel::fromTree(without).dog.is_null());
}

TEST(TreeAnswerTest, DogImagesByListLength) {
    struct Case {
        Json dogimgs;
        Json rightimg, leftimg, eatimg;
    };
    const Json seven = Json::array({"0", "1", "2", "3", "4", "5", "6"});
    const Json nine = Json::array({"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    // rightimg, leftimg and eatimg take indexes 0, 1 and 7. One entry fills only rightimg, seven
    // entries add leftimg, and nine fill all three. An empty list or a non-list fills none.
    const Case cases[] = {
        {Json::array({"0"}), "0", nullptr, nullptr},
        {seven, "0", "1", nullptr},
        {nine, "0", "1", "7"},
        {Json::array(), nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr},
        {"d/0.png", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dogimgs.dump());
        Json tree = treeObject();
        tree["dogimgs"] = c.dogimgs;
        const auto m = MyTreeDetailModel::fromTree(tree);
        EXPECT_EQ(m.rightimg, c.rightimg);
        EXPECT_EQ(m.leftimg, c.leftimg);
        EXPECT_EQ(m.eatimg, c.eatimg);
    }
}

TEST(TreeAnswerTest, FoodBowlImagesAndFoodLeft) {
    struct Case {
        Json dogfoodimgs;
        Json dogfood;
        Json dogfoodimg1, dogfoodimg2, total;
    };
    // dogfoodimg1 and dogfoodimg2 take indexes 0 and 1. total comes from dogfood.total only when
    // dogfood is an object, so a bare 4 leaves it null.
    const Case cases[] = {
        {Json::array({"f/0.png", "f/1.png", "f/2.png"}), {{"total", "5"}}, "f/0.png", "f/1.png", "5"},
        {Json::array({"f/0.png"}), 4, "f/0.png", nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {Json::array(), Json::object(), nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dogfoodimgs.dump() + " " + c.dogfood.dump());
        Json tree = treeObject();
        tree["dogfoodimgs"] = c.dogfoodimgs;
        tree["dogfood"] = c.dogfood;
        const auto m = MyTreeDetailModel::fromTree(tree);
        EXPECT_EQ(m.dogfoodimgs, c.dogfoodimgs);  // kept whole
        EXPECT_EQ(m.dogfoodimg1, c.dogfoodimg1);
        EXPECT_EQ(m.dogfoodimg2, c.dogfoodimg2);
        EXPECT_EQ(m.total, c.total);
    }
}

TEST(TreeAnswerTest, OwnTreeNeedsDefaultFetchAndSameOpenids) {
    struct Case {
        Json par, openid, orderOpenid;
        bool own;
    };
    // A tree is own only with par "default" and an openid equal to the order's openid. A friend's
    // openid or par "tou" makes it not own, and two null openids do not count as equal.
    const Case cases[] = {
        {"default", "o-owner", "o-owner", true},
        {"default", "o-friend", "o-owner", false},
        {"tou", "o-owner", "o-owner", false},
        {nullptr, "o-owner", "o-owner", false},
        {"default", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        MyTreeDetailModel m;
        m.par = c.par;
        m.openid = c.openid;
        m.order_openid = c.orderOpenid;
        EXPECT_EQ(m.isOwnTree(), c.own) << c.par.dump() << " " << c.openid.dump() << " " << c.orderOpenid.dump();
    }
}

TEST(TreeAnswerTest, LogHoldsTheFlagButNoOpenid) {
    kit::LogCapture log;
    TreeAnswer::read(Json::array({"1", treeObject()}));
    // The owner openid o-owner sits in both openid and order.openid, and neither may reach the
    // log.
    EXPECT_TRUE(log.contains("flag 1"));
    EXPECT_FALSE(log.contains("o-owner"));
}

}  // namespace
