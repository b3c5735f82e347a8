/*
 * Tests the plant-now page reached after payment. payAndLand pushes three plain screens over root,
 * then pushes the PayViewController animated with order "77", openid "o-owner" and a price. After
 * settling, only root and that page remain. The plant button fetches the tree for the order and
 * replaces the page with the tree page, keeping the button off while the request runs. A refusal
 * or a failure shows an alert, keeps the stack and turns the button back on.
 */
#include "farm/OrchardFixture.h"
#include "farm/PayViewController.h"

#include "kit/ui/Touch.h"

#include <vector>

namespace orchard_test {
namespace {

using Stack = std::vector<std::shared_ptr<kit::ui::ViewController>>;

const support::Route kTreeRoute{.do_ = "order", .p = "app_seed", .op = "-"};

// The adoption road as the payment page leaves it: root, goods detail, order confirmation and
// payment page (stand-ins), then the plant-now page pushed with the paid order.
class PlantNowTest : public OrchardFixture {
protected:
    // price defaults to "99.00" and reaches moneyLabel unchanged.
    void payAndLand(const std::string& price = "99.00") {
        showStack();
        for (auto& screen : road) {
            screen = std::make_shared<kit::ui::ViewController>();
            nav->pushViewController(screen, false);
        }
        plant->orderid = "77";
        plant->openid = "o-owner";
        plant->price = price;
        // The animated push is followed by settle, which lets the landing trim the stack down to
        // root and the page.
        nav->pushViewController(plant, true);
        settle();
    }

    // road starts as three null entries, which payAndLand fills with fresh plain screens.
    Stack road{3};
    std::shared_ptr<PayViewController> plant = std::make_shared<PayViewController>();
};

TEST_F(PlantNowTest, LandingKeepsOnlyRootAndShowsAmountAsGiven) {
    // The amount is shown as given, with no formatting: "99" stays "99" and "99.00" stays "99.00".
    for (const char* price : {"99.00", "99"}) {
        payAndLand(price);
        EXPECT_EQ(nav->viewControllers(), (Stack{root, plant}));
        EXPECT_EQ(plant->moneyLabel->text, std::string("￥") + price);
        // A fresh page for the next round, since payAndLand pushes `plant` itself.
        plant = std::make_shared<PayViewController>();
    }
}

TEST_F(PlantNowTest, PlantingOpensTheTreePageInItsPlace) {
    payAndLand();
    service.on(kTreeRoute).reply(Json::array({"1", ownTree()}));
    ASSERT_TRUE(kit::ui::tap(*plant->plantBtn));
    EXPECT_FALSE(plant->plantBtn->enabled);
    // The second tap is refused while the first request is still in flight.
    EXPECT_FALSE(kit::ui::tap(*plant->plantBtn));  // a second tap while the request runs
    settle();

    const auto requests = service.requestsTo(kTreeRoute);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("id"), "77");
    EXPECT_EQ(requests[0].field("openid"), "o-owner");
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers()[0], root);
    auto tree = std::dynamic_pointer_cast<MyFruitTreeDetailViewController>(nav->viewControllers()[1]);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->come, "planttopay");
    EXPECT_TRUE(tree->hidesBottomBarWhenPushed);
    EXPECT_EQ(tree->model->dog, "1");  // read as every tree answer is
    EXPECT_EQ(tree->model->order_id, "77");
    // The log holds no "o-owner", so the openid sent is not written there.
    EXPECT_FALSE(log.contains("o-owner"));

    command("back");
    // Going back from the tree page lands on root, because the pay page is no longer on the stack.
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));
}

TEST_F(PlantNowTest, RefusedTreeShowsTheMessageAndStays) {
    payAndLand();
    service.on(kTreeRoute).reply(Json::array({0, "果树不存在"}));
    tap("plantBtn");
    EXPECT_EQ(alertMessage(), "果树不存在");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, plant}));
    // After a refusal the button is on again, so the user can retry.
    EXPECT_TRUE(plant->plantBtn->enabled);
}

TEST_F(PlantNowTest, FailedRequestEndsTheWaitAndSaysSo) {
    payAndLand();
    service.on(kTreeRoute).replyStatus(500);
    tap("plantBtn");
    EXPECT_TRUE(plant->plantBtn->enabled);
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, plant}));
}

TEST_F(PlantNowTest, BackHomeReturnsToRoot) {
    payAndLand();
    tap("gohomeBtn");
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));
}

}  // namespace
}  // namespace orchard_test
