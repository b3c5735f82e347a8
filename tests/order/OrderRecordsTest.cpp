// The records of my orders and the order detail as the answers fill them, the buttons a row's
// state gives it, and the grades of the evaluation's stars.
#include "order/EvaluationViewController.h"
#include "order/MyorderDetailModel.h"
#include "order/MyorderModel.h"

#include "OrdersFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orders_test {
namespace {

using kit::textOf;

// What a button shows and does, in one word for the table: "-" hidden; else the title ("" for the
// interface's own) and, after a colon, the action (tag for a refund).
std::string describe(const OrderRowButton& b) {
    if (!b.shown) return "-";
    switch (b.action) {
    case OrderAction::None: return b.title;
    case OrderAction::Comment: return b.title + ":comment";
    case OrderAction::AddComment: return b.title + ":nothing";
    case OrderAction::Refund: return b.title + ":refund" + std::to_string(b.tag);
    case OrderAction::Logistics: return b.title + ":logistics";
    case OrderAction::Receipt: return b.title + ":receipt";
    case OrderAction::Delete: return b.title + ":delete";
    }
    return "?";
}

TEST(OrderRowButtons, ByStatusGoodsCommentAndRefund) {
    struct Case {
        const char* status;
        const char* pcate;
        const char* iscomment;
        int canrefund;
        const char* refundid;
        const char* first;
        const char* second;
        const char* third;
    };
    const Case cases[] = {
        // Awaiting shipment: the refund button, if any, is the only one.
        {"1", "300", "0", 0, "0", "", "-", "-"},
        {"1", "300", "0", 1, "0", "申请退款:refund2", "-", "-"},
        {"1", "300", "0", 1, "55", "退款申请中:refund1", "-", "-"},
        // Shipped: receipt and logistics, whatever the refund state.
        {"2", "300", "0", 0, "0", "确认收货:receipt", "查看物流:logistics", "-"},
        {"2", "300", "0", 1, "0", "确认收货:receipt", "查看物流:logistics", "-"},
        {"2", "244", "1", 1, "55", "确认收货:receipt", "查看物流:logistics", "-"},
        // Completed: comment (twice for mall goods, once for a guard dog), then a refund takes the
        // first button; deletion on the second.
        {"3", "300", "0", 0, "0", "评价:comment", "删除订单:delete", "评价:comment"},
        {"3", "244", "0", 0, "0", "评价:comment", "删除订单:delete", "-"},
        {"3", "300", "1", 0, "0", "追加评价:nothing", "删除订单:delete", "-"},
        {"3", "300", "0", 1, "0", "申请退款:refund2", "删除订单:delete", "评价:comment"},
        {"3", "300", "1", 1, "7", "退款申请中:refund1", "删除订单:delete", "-"},
        // Tree rows (220 and 239): no comment, no refund; "追加评论" once evaluated.
        {"3", "220", "0", 1, "0", "", "删除订单:delete", "-"},
        {"3", "239", "1", 1, "0", "追加评论", "删除订单:delete", "-"},
        {"1", "239", "1", 1, "0", "追加评论", "-", "-"},
        {"2", "220", "1", 0, "0", "确认收货:receipt", "查看物流:logistics", "-"},
        // A status no tab asks for: deletion only.
        {"-1", "300", "0", 0, "0", "", "删除订单:delete", "-"},
        {"-1", "300", "0", 1, "0", "申请退款:refund2", "删除订单:delete", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.pcate + " comment " + c.iscomment + " refund " +
                     std::to_string(c.canrefund) + "/" + c.refundid);
        const auto row = MyorderModel::fromJson(
            orderRow("5", c.status, c.pcate, {{"iscomment", c.iscomment}, {"canrefund", c.canrefund}, {"refundid", c.refundid}}));
        const auto buttons = row.buttons();
        EXPECT_EQ(describe(buttons[0]), c.first);
        EXPECT_EQ(describe(buttons[1]), c.second);
        EXPECT_EQ(describe(buttons[2]), c.third);
    }
}

TEST(OrderRowButtons, ValuesReadAsTheServiceMayWriteThem) {
    // Numbers for texts; a missing refund id is a request under way; a missing comment flag on a
    // tree row counts as evaluated.
    auto row = MyorderModel::fromJson(orderRow("5", "3", "300", {{"status", 3}, {"canrefund", "1"}, {"refundid", 0}}));
    EXPECT_EQ(describe(row.buttons()[0]), "申请退款:refund2");
    row.refundid = nullptr;
    EXPECT_EQ(describe(row.buttons()[0]), "退款申请中:refund1");
    row = MyorderModel::fromJson(orderRow("6", "1", "220"));
    row.iscomment = nullptr;
    EXPECT_EQ(describe(row.buttons()[0]), "追加评论");
}

TEST(MyorderModel, FilledFromTheOrderAndItsFirstGoods) {
    const auto row = MyorderModel::fromJson(orderRow("12", "2", "244", {{"canrefund", 1}, {"refundid", "3"}}));
    EXPECT_EQ(textOf(row.orderid), "12");
    EXPECT_EQ(textOf(row.ordersn), "SN12");
    EXPECT_EQ(textOf(row.statusstr), "状态2");
    EXPECT_EQ(textOf(row.payprice), "912.00");
    EXPECT_EQ(textOf(row.price), "12.50");
    EXPECT_EQ(textOf(row.title), "货12");
    EXPECT_EQ(textOf(row.thumb), "t12.jpg");
    EXPECT_EQ(textOf(row.total), "2");
    EXPECT_EQ(textOf(row.pcate), "244");
    EXPECT_EQ(kit::intValue(row.canrefund), 1);
    EXPECT_EQ(textOf(row.refundid), "3");
    EXPECT_EQ(textOf(row.status), "2");

    for (const Json& goods : {Json::array(), Json("none"), Json()}) {
        const auto bare = MyorderModel::fromJson(orderRow("13", "1", "300", {{"goods", goods}}));
        EXPECT_TRUE(bare.thumb.is_null() && bare.title.is_null() && bare.price.is_null() && bare.total.is_null() &&
                    bare.pcate.is_null());
        EXPECT_EQ(textOf(bare.orderid), "13");
    }
}

TEST(MyorderDetailModel, TheListTakesTextAddressesOnlyThePaymentPageTakesAll) {
    Json answer = detailAnswer("31");
    answer["result"]["address"] = {{"realname", 42}, {"mobile", Json::array()}, {"address", "北京路1号"}};
    const auto fromList = MyorderDetailModel::fromListAnswer(answer);
    const auto fromPayment = MyorderDetailModel::fromPaymentAnswer(answer);
    EXPECT_TRUE(fromList.realname.is_null());
    EXPECT_TRUE(fromList.mobile.is_null());
    EXPECT_EQ(textOf(fromList.address), "北京路1号");
    EXPECT_EQ(fromPayment.realname, 42);
    EXPECT_EQ(fromPayment.mobile, Json::array());

    for (const auto* m : {&fromList, &fromPayment}) {
        EXPECT_EQ(textOf(m->orderid), "31");
        EXPECT_EQ(textOf(m->deductprice), "88.00");
        EXPECT_EQ(textOf(m->status), "1");
        EXPECT_EQ(kit::intValue(m->canrefund), 1);
        EXPECT_EQ(textOf(m->refundid), "0");
        EXPECT_EQ(textOf(m->iscomment), "0");
        EXPECT_EQ(textOf(m->deductcredit), "1.00");
        EXPECT_EQ(textOf(m->deductcredit2), "2.00");
        EXPECT_EQ(textOf(m->deductcredit6), "6.00");
        EXPECT_EQ(textOf(m->deductcredit11), "11.00");
        EXPECT_EQ(textOf(m->price), "80.00");  // the first goods only
        EXPECT_EQ(textOf(m->title), "脐橙");
        EXPECT_EQ(textOf(m->thumb), "g.jpg");
        EXPECT_EQ(textOf(m->total), "3");
    }

    answer["result"].erase("goods");
    const auto bare = MyorderDetailModel::fromPaymentAnswer(answer);
    EXPECT_TRUE(bare.price.is_null() && bare.title.is_null() && bare.thumb.is_null() && bare.total.is_null());
    EXPECT_EQ(textOf(bare.orderid), "31");
}

TEST(EvaluationGrade, NWholeStarsNameTheNthGrade) {
    struct Case {
        float score;
        const char* grade;  // null: unchanged
    };
    const Case cases[] = {
        {0.0f, nullptr},           {0.01f, "非常差"},       {0.1f, "非常差"},          {0.2f, "非常差"},
        {0.21f, "不太好"},         {0.4f, "不太好"},        {0.41f, "感觉还凑合"},     {0.6f, "感觉还凑合"},
        {0.61f, "我挺满意的"},     {0.79f, "我挺满意的"},   {0.8f, "我挺满意的"},      {0.81f, "超级棒棒棒"},
        {1.0f, "超级棒棒棒"},      {1.01f, nullptr},         {-0.5f, nullptr},
        {std::numeric_limits<float>::quiet_NaN(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const char* grade = EvaluationViewController::grade(c.score);
        EXPECT_EQ(grade ? std::string(grade) : "(unchanged)", c.grade ? std::string(c.grade) : "(unchanged)");
    }
}

}  // namespace
}  // namespace orders_test
