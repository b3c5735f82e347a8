// The delivery chooser: the methods of the preview, the fee request of the tapped one, and the
// choice it hands back to the confirmation.
#include "cart/FruitOrderFixture.h"

#include "mall/DispatchpriceViewController.h"

#include <gmock/gmock.h>

using kit::Json;
using testing::ElementsAre;

namespace cart {
namespace {

// Opens a buy-now confirmation, then taps its delivery row to push the chooser, which is kept for
// the checks.
class DispatchChooser : public FruitOrderFixture {
protected:
    // The confirmation of `result`, then the chooser from its delivery row.
    void openChooser(const Json& result = previewResult()) {
        openBuyNow(result);
        command("row 1");
        // The cast fails, and the test stops, unless "row 1" pushed the chooser on top.
        chooser = std::dynamic_pointer_cast<DispatchpriceViewController>(nav->topViewController());
        ASSERT_TRUE(chooser);
    }
    // One entry per method. A row with no `selBtn` counts as unmarked.
    std::vector<bool> marks() {
        std::vector<bool> shown;
        for (std::size_t r = 0; r < chooser->listArr.size(); ++r) {
            auto mark = findViewAs<kit::ui::Button>("selBtn@" + std::to_string(r));
            shown.push_back(mark && mark->selected);
        }
        return shown;
    }

    std::shared_ptr<DispatchpriceViewController> chooser;
};

TEST_F(DispatchChooser, AsksTheFeeOfTheTappedMethodForTheDefaultAddress) {
    service.on(kFee).reply({{"status", 1}, {"result", {{"price", 20}}}});
    openChooser();
    EXPECT_EQ(label("nameLabel@0"), "快递");
    EXPECT_EQ(label("nameLabel@1"), "顺丰");

    command("row 1");
    ASSERT_EQ(service.requestsTo(kFee).size(), 1u);
    const auto asked = service.requestsTo(kFee)[0];
    EXPECT_EQ(asked.field("dispatchid"), "8");
    // The fee request takes the total and weight from the preview and the address id "a1" from the
    // default in the fixture's address list.
    EXPECT_EQ(asked.field("totalprice"), "110.00");
    EXPECT_EQ(asked.field("weight"), "12.5");
    EXPECT_EQ(asked.field("addressid"), "a1");
    EXPECT_EQ(asked.field("openid"), "oid-1");

    // The choice comes back and the chooser is gone.
    EXPECT_EQ(nav->topViewController(), confirmation);
    EXPECT_TRUE(confirmation->dispatchChosen());
    EXPECT_EQ(confirmation->dispatchname, "顺丰");
    EXPECT_EQ(confirmation->dispatchprice, 20);
    EXPECT_EQ(confirmation->dispatchid, "8");
    EXPECT_EQ(label("mailcostLabel@0.1"), "顺丰 20");
    EXPECT_EQ(label("FreightLabel@2.0"), "￥20.00");
    // The freight goes from 10 to 20, so the amount to pay goes from 110.00 to 110.00 − 10 + 20 =
    // 120.00.
    EXPECT_EQ(pay(), "需付:￥120.00元");
}

TEST_F(DispatchChooser, WithoutADefaultAddressThePreviewsAddressIsAsked) {
    // A status other than 1 gives no default address, so the fee request falls back to the
    // preview's own address id.
    service.on(kAddresses).reply({{"status", 2}});
    openChooser();
    command("row 0");
    ASSERT_EQ(service.requestsTo(kFee).size(), 1u);
    EXPECT_EQ(service.requestsTo(kFee)[0].field("addressid"), "a-preview");
}

TEST_F(DispatchChooser, NoMethodsNoRows) {
    // A missing list, a string in its place and an empty array each give a table with no rows.
    for (const Json& list : {Json(nullptr), Json("快递"), Json::array()}) {
        SCOPED_TRACE(list.dump());
        Json result = previewResult();
        if (list.is_null()) {
            result.erase("dispatch_list");
        } else {
            result["dispatch_list"] = list;
        }
        openChooser(result);
        EXPECT_EQ(chooser->myTV->numberOfRowsInSection(0), 0);
    }
}

TEST_F(DispatchChooser, OnlyANumberIsAFee) {
    // Neither a numeric string, null nor a negative number is taken as a fee. The chooser stays on
    // top with the tapped row marked, nothing is handed back and no request is left open.
    for (const Json& fee : {Json("12"), Json(nullptr), Json(-3)}) {
        SCOPED_TRACE(fee.dump());
        service.on(kFee).reply({{"result", {{"price", fee}}}});
        openChooser();
        command("row 0");
        EXPECT_EQ(nav->topViewController(), chooser);
        EXPECT_THAT(marks(), ElementsAre(true, false));
        EXPECT_FALSE(confirmation->dispatchChosen());
        EXPECT_FALSE(chooser->asking());
    }
}

TEST_F(DispatchChooser, AFeeCentsCannotHoldIsRefusedAndTheTotalStays) {
    // As the service writes it: 1e400 is no number JSON can hold, so that answer is not JSON.
    for (const char* body : {R"({"result":{"price":1e308}})", R"({"result":{"price":9e15}})",
                             R"({"result":{"price":"1e400"}})", R"({"result":{"price":1e400}})"}) {
        SCOPED_TRACE(body);
        // `replyRaw` sends the body as written, so the last answer reaches the app as text that no
        // JSON parser accepts.
        service.on(kFee).replyRaw(body, "application/json");
        openChooser();
        command("row 1");
        EXPECT_EQ(nav->topViewController(), chooser);
        EXPECT_FALSE(confirmation->dispatchChosen());
        // After going back, the confirmation still shows the preview's default delivery at 10.00
        // and the amount 110.00.
        command("back");
        EXPECT_EQ(label("mailcostLabel@0.1"), "快递 10.00");
        EXPECT_EQ(label("FreightLabel@2.0"), "￥10.00");
        EXPECT_EQ(pay(), "需付:￥110.00元");
    }
}

TEST_F(DispatchChooser, OneMarkAtATime) {
    // A string price is refused, so the chooser stays open and the second tap can send a second
    // request, moving the mark.
    service.on(kFee).reply({{"result", {{"price", "12"}}}});
    openChooser();
    command("row 0");
    command("row 1");
    EXPECT_THAT(marks(), ElementsAre(false, true));
    EXPECT_EQ(service.requestsTo(kFee).size(), 2u);
}

TEST_F(DispatchChooser, OneFeeRequestAtATimeAndAgainAfterAFailure) {
    // Every fee request fails with 500 after a 200 ms stall, so the first request is still running
    // when the second tap comes.
    service.on(kFee).handle([](const support::RecordedRequest&) {
        return support::Answer{.status = 500, .contentType = "text/plain", .body = "",
                               .stall = std::chrono::milliseconds(200)};
    });
    openChooser();
    auto& table = *chooser->myTV;
    EXPECT_TRUE(table.userSelectRow({0, 0}));
    EXPECT_TRUE(chooser->asking());
    // The table accepts the tap, but the chooser sends nothing and keeps the mark on row 0.
    EXPECT_TRUE(table.userSelectRow({0, 1}));  // ignored while the first one runs
    EXPECT_THAT(marks(), ElementsAre(true, false));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kFee).size(), 1u);
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_FALSE(chooser->asking());

    // After the failure is dismissed, a new tap asks again. The number 12.5 is accepted, so
    // freight shows "￥12.50" and the row text keeps "12.5" as sent.
    service.on(kFee).reply({{"result", {{"price", 12.5}}}});
    command("row 1");
    EXPECT_EQ(service.requestsTo(kFee).back().field("dispatchid"), "8");
    EXPECT_EQ(nav->topViewController(), confirmation);
    EXPECT_EQ(label("FreightLabel@2.0"), "￥12.50");
    EXPECT_EQ(label("mailcostLabel@0.1"), "顺丰 12.5");
}

}  // namespace
}  // namespace cart
