// The adoption order confirmation: the deduction rows, the amounts due as the switches change, and
// the order it creates.
#include "farm/TillageOrderViewController.h"
#include "farm/TillageSubmitOrderViewController.h"
#include "support/ScreenHarness.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"

#include <gmock/gmock.h>

using testing::ElementsAreArray;

namespace {

// Preview and create share a route and differ only in op, so the stub records each separately and
// a create request never counts as a preview.
const support::Route kPreview{.do_ = "order", .p = "app_confirm1", .op = "-"};
const support::Route kCreate{.do_ = "order", .p = "app_confirm1", .op = "create"};

class TillageOrder : public support::ScreenHarness {
protected:
    TillageOrder() {
        // Every image fetch reports failure at once, so no picture load is left pending while a
        // test runs.
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) { done(false); });
    }
    // Clearing the shared loader's fetch keeps this stub from reaching tests that run after this
    // fixture.
    ~TillageOrder() override { kit::ui::ImageLoader::shared().setFetch({}); }

    // The confirmation of `count` goods at `price` whose preview offers the seed and cloud maxima.
    void open(const std::string& pcate, const kit::Json& price, int count, const kit::Json& seedMax,
              const kit::Json& cloudMax) {
        // The preview reply is registered before the screen exists, so it is in place when the
        // screen asks; previewFails swaps it for a status 500.
        auto preview = service.on(kPreview);
        if (previewFails) {
            preview.replyStatus(500);
        } else {
            preview.reply({{"result",
                                     {{"deductcredit6", seedMax},
                                      {"deductcredit2", cloudMax},
                                      {"fromcart", 0},
                                      {"dispatch", {{"id", 7}, {"dispatchname", "快递"}, {"price", 0}}}}}});
        }
        show(pcate, price, count);
    }
    void show(const std::string& pcate, const kit::Json& price, int count) {
        // Category 244 gets goods id 1449 and every other category c5; the first test checks that
        // the preview request carries that same id.
        const kit::Json goods = {{"id", pcate == "244" ? "1449" : "c5"}, {"title", "苗"}, {"marketprice", price},
                                 {"pcate", pcate}, {"maxbuy", "5"}, {"rgmax", "20"}};
        screen = std::make_shared<TillageOrderViewController>();
        screen->openid = "oid-1";
        screen->pcate = pcate;
        screen->count = count;
        // Category 244 fills dogmodel and every other category fills model, so exactly one of the
        // two is set on the screen.
        if (pcate == "244")
            screen->dogmodel = TillageDogModel::fromDetail({{"goods", goods}});
        else
            screen->model = TillageCommodityDetailModel::fromDetail({{"goods", goods}});
        // A plain root controller sits under the confirmation, so a successful create leaves three
        // controllers: root, confirmation and payment.
        nav = std::make_shared<kit::ui::NavigationController>(std::make_shared<kit::ui::ViewController>());
        showRoot(nav);
        nav->pushViewController(screen, false);
        pumpUntilIdle();
        settle();
        screenText();  // lays the rows out
    }
    std::vector<std::string> deductionRows() {
        std::vector<std::string> names;
        // Only rows from 1 on in section 1 count as deduction rows; each becomes its name text
        // followed by its money text, as in 种子币可抵扣:30元, and any other cell type becomes "?" so the
        // comparison fails.
        for (int row = 1; row < screen->myTV->numberOfRowsInSection(1); ++row) {
            auto cell = std::dynamic_pointer_cast<DeductionCell>(screen->myTV->cellForRowAtIndexPath({1, row}));
            names.push_back(cell ? cell->nameLabel->text + cell->moneyLabel->text : "?");
        }
        return names;
    }
    std::string due() const { return screen->confirmCell->payLabel->text; }
    std::string cloudLabel() {
        // A missing entry or a view that is not a label yields "", which is what the switch cases
        // expect when no cloud row is shown.
        auto label = std::dynamic_pointer_cast<kit::ui::Label>(screen->switchDict["deductcredit2_label"]);
        return label ? label->text : "";
    }

    std::shared_ptr<kit::ui::NavigationController> nav;
    std::shared_ptr<TillageOrderViewController> screen;
    bool previewFails = false;
};

// Each case opens at price 50 and count 2, so the preview must carry total 2 and the amount due
// stays 100.00 with no switch on. Only a maximum worth more than zero makes a row, seed before
// cloud. Zero, "0.00", negative, null and 1e308 give none, "1e1" keeps its text as sent, and
// category 244 shows no rows at all.
TEST_F(TillageOrder, DeductionRowsFollowThePreviewsMaxima) {
    struct Case {
        const char* pcate;
        kit::Json seed, cloud;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"220", 0, 15, {"云果币可抵扣:15元"}},
        {"220", "30", "0", {"种子币可抵扣:30元"}},
        {"220", 20, "300.00", {"种子币可抵扣:20元", "云果币可抵扣:300.00元"}},
        {"220", 12.5, nullptr, {"种子币可抵扣:12.5元"}},
        {"220", "0.00", -5, {}},
        {"220", "0.5", 0, {"种子币可抵扣:0.5元"}},
        {"220", "1e1", 1e308, {"种子币可抵扣:1e1元"}},  // a maximum cents cannot hold offers nothing
        {"244", 20, 300, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pcate) + " " + c.seed.dump() + " " + c.cloud.dump());
        open(c.pcate, "50", 2, c.seed, c.cloud);
        EXPECT_EQ(service.requestsTo(kPreview).back().field("id"), std::string(c.pcate) == "244" ? "1449" : "c5");
        EXPECT_EQ(service.requestsTo(kPreview).back().field("total"), "2");
        EXPECT_THAT(deductionRows(), ElementsAreArray(c.rows));
        EXPECT_EQ(due(), "需付:￥100.00元");
    }
}

TEST_F(TillageOrder, APriceIsReadWholeOrNotAtAll) {
    // Two seedlings: a price with an exponent counts whole; one that cents cannot hold counts as a
    // price that is no amount, never as its first digit or the largest amount.
    struct Case {
        kit::Json price;
        const char* due;
    };
    // Worked: "1e2" × 2 = 200.00 and 1.5e2 × 2 = 300.00, while "abc", 1e308 and "1e400" all leave
    // 0.00 due.
    const Case cases[] = {
        {"1e2", "需付:￥200.00元"}, {1.5e2, "需付:￥300.00元"}, {"abc", "需付:￥0.00元"},
        {"1e308", "需付:￥0.00元"}, {1e308, "需付:￥0.00元"},  {"1e400", "需付:￥0.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.dump());
        open("220", c.price, 2, 0, 0);
        EXPECT_EQ(due(), c.due);
    }
}

TEST_F(TillageOrder, SwitchesChangeTheAmountDue) {
    struct Flip {
        char coin;  // 's' seed, 'c' cloud
        bool on;
        const char* due;
        const char* cloudLabel;  // the cloud row's amount after the flip ("" without a cloud row)
        const char* deduct6;
        const char* deduct2;
    };
    struct Case {
        const char* name;
        kit::Json price;
        int count;
        kit::Json seed, cloud;
        std::vector<Flip> flips;
    };
    // "seed then cloud" shows the order of deduction: 100 × 3 = 300, and seed 20 leaves 280, so
    // cloud covers only 280 and its label drops from 300元 to 280元. Turning seed off lets cloud
    // cover its full 300. In "never below zero", seed 200 already exceeds the total of 100,
    // leaving cloud 0元.
    const Case cases[] = {
        {"cloud alone", "50", 2, 0, 15, {{'c', true, "85.00", "15元", "0", "1"}, {'c', false, "100.00", "15元", "0", "0"}}},
        {"seed then cloud then back",
         "100",
         3,
         20,
         300,
         {{'s', true, "280.00", "280元", "1", "0"},
          {'c', true, "0.00", "280元", "1", "1"},
          {'s', false, "0.00", "300元", "0", "1"},
          {'c', false, "300.00", "300元", "0", "0"}}},
        {"seed alone", "100", 1, "30", 0, {{'s', true, "70.00", "", "1", "0"}, {'s', false, "100.00", "", "0", "0"}}},
        {"cloud covers at most its maximum",
         "100",
         3,
         20,
         100,
         {{'s', true, "280.00", "100元", "1", "0"}, {'c', true, "180.00", "100元", "1", "1"}}},
        {"decimal maximum subtracts exactly", "100", 1, "12.5", 0, {{'s', true, "87.50", "", "1", "0"}}},
        {"decimal prices", "33.33", 3, 10, "0.99", {{'s', true, "89.99", "0.99元", "1", "0"}, {'c', true, "89.00", "0.99元", "1", "1"}}},
        {"never below zero",
         "100",
         1,
         200,
         500,
         {{'c', true, "0.00", "500元", "0", "1"}, {'s', true, "0.00", "0元", "1", "1"}, {'c', false, "0.00", "0元", "1", "0"}}},
        // A deduction is taken from the true total, which is held at the largest amount of its
        // sign only at the end.
        {"lowest total past 64 bits", "-10000000000.00", 2147483647, "10000000000.00", 0, {{'s', true, "0.00", "", "1", "0"}}},
        {"largest total past 64 bits",
         "10000000000.00",
         2147483647,
         "10000000000.00",
         0,
         {{'s', true, "92233720368547758.07", "", "1", "0"}}},
        {"a total just past the largest amount, back inside after the deduction",
         "10000000000.00",
         9223373,
         "10000000000.00",
         "10000000000.00",
         {{'s', true, "92233720000000000.00", "10000000000元", "1", "0"},
          {'c', true, "92233710000000000.00", "10000000000元", "1", "1"}}},
    };
    // Worked: 10000000000 × 9223373 = 92233730000000000, above 92233720368547758.07. Subtracting
    // seed 10000000000 gives 92233720000000000, back inside, and cloud takes it to
    // 92233710000000000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("220", c.price, c.count, c.seed, c.cloud);
        // A seed maximum that comes to zero cents shows no seed row, so the cloud row moves up to
        // take its place.
        const bool seedRow = Cents::of(c.seed) != Cents();
        for (const auto& f : c.flips) {
            // The seed row is always 1.1; the cloud row is 1.2 below a seed row and 1.1 without
            // one.
            const std::string row = f.coin == 's' || !seedRow ? "1.1" : "1.2";
            command(std::string("switch deductionSwitch@") + row + (f.on ? " on" : " off"));
            EXPECT_EQ(due(), std::string("需付:￥") + f.due + "元") << f.coin << f.on;
            EXPECT_EQ(cloudLabel(), f.cloudLabel) << f.coin << f.on;
            // deduct6 follows the seed switch and deduct2 the cloud switch, each as "1" when on
            // and "0" when off.
            EXPECT_EQ(screen->deduct6, f.deduct6);
            EXPECT_EQ(screen->deduct2, f.deduct2);
        }
    }
}

TEST_F(TillageOrder, CreatesTheOrderAndOpensItsPayment) {
    // The order id arrives as the number 881, and the payment screen must hold it as the string
    // "881".
    service.on(kCreate).reply({{"result", {{"orderid", 881}}}});
    // Price 100 × 3 with seed 20 and cloud 300, both switched on, so the create must send deduct6
    // and deduct2 as "1".
    open("220", "100", 3, 20, 300);
    command("switch deductionSwitch@1.1 on");
    command("switch deductionSwitch@1.2 on");
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    const auto created = service.requestsTo(kCreate)[0];
    EXPECT_EQ(created.field("openid"), "oid-1");
    // The goods field joins the goods id, 0 and the count with commas; dispatchid comes from the
    // preview's dispatch, whose id is 7.
    EXPECT_EQ(created.field("goods"), "c5,0,3");
    EXPECT_EQ(created.field("fromcart"), "0");
    EXPECT_EQ(created.field("dispatchid"), "7");
    EXPECT_EQ(created.field("deduct"), "0");
    EXPECT_EQ(created.field("deduct2"), "1");
    EXPECT_EQ(created.field("deduct6"), "1");
    EXPECT_EQ(created.field("deduct11"), "0");

    auto payment = std::dynamic_pointer_cast<TillageSubmitOrderViewController>(nav->topViewController());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->orderid, "881");
    EXPECT_EQ(payment->openid, "oid-1");
    EXPECT_EQ(payment->pcate, "220");
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(TillageOrder, DogOrderOffersNoDeductions) {
    // Here the order id is a string, unlike the numeric 881 above.
    service.on(kCreate).reply({{"result", {{"orderid", "882"}}}});
    open("244", "30", 1, 20, 300);
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    const auto created = service.requestsTo(kCreate)[0];
    EXPECT_EQ(created.field("goods"), "1449,0,1");
    // Even though the preview offers seed 20 and cloud 300, a category 244 order sends every
    // deduction flag as "0".
    for (const char* flag : {"deduct", "deduct2", "deduct6", "deduct11"}) EXPECT_EQ(created.field(flag), "0") << flag;
}

TEST_F(TillageOrder, CreateAnswerWithoutOrderPushesNothing) {
    struct Case {
        kit::Json answer;
        const char* message;
    };
    // A status 0 answer shows its result text; an answer with no orderid, or no body at all, shows
    // the generic network message.
    const Case cases[] = {
        {{{"status", 0}, {"result", "库存不足"}}, "库存不足"},
        {{{"result", kit::Json::object()}}, "网络异常"},
        {nullptr, "网络异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        service.on(kCreate).reply(c.answer);
        open("220", "100", 1, 0, 0);
        tap("payBtn");
        EXPECT_EQ(alertMessage(), c.message);
        answerAlert("确定");
        // Once the alert is answered the confirmation stays on top, because no payment screen was
        // pushed.
        EXPECT_EQ(nav->topViewController(), screen);
    }
}

TEST_F(TillageOrder, OneTapCreatesOneOrder) {
    service.on(kCreate).reply({{"result", {{"orderid", 9}}}});
    open("220", "100", 1, 0, 0);
    auto button = findViewAs<kit::ui::Button>("payBtn");
    ASSERT_TRUE(button);
    // kit::ui::tap returns whether the touch was taken. The second tap is refused because the
    // first one disabled the button before the answer arrived.
    EXPECT_TRUE(kit::ui::tap(*button));
    EXPECT_FALSE(button->enabled);
    EXPECT_FALSE(kit::ui::tap(*button));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kCreate).size(), 1u);
    // Only one create request was sent, and only one payment screen sits on root and confirmation.
    EXPECT_EQ(nav->viewControllers().size(), 3u);

    // A failed request switches the button on again.
    command("back");
    service.on(kCreate).replyStatus(500);
    tap("payBtn");
    EXPECT_TRUE(findViewAs<kit::ui::Button>("payBtn")->enabled);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(TillageOrder, NothingIsSentWithoutAPreviewOrACategory) {
    // With previewFails set, the next open answers the preview with status 500.
    previewFails = true;
    open("220", "100", 1, 0, 0);
    EXPECT_EQ(service.requestsTo(kPreview).size(), 1u);
    tap("payBtn");
    EXPECT_TRUE(service.requestsTo(kCreate).empty());

    // Clearing the recorded requests makes the checks below count only what the second opening
    // sends.
    service.clear();
    // Category 230 sends no preview at all, yet the amount due is still price × count, 100 × 1 =
    // 100.00.
    open("230", "100", 1, 0, 0);
    EXPECT_TRUE(service.requestsTo(kPreview).empty());
    tap("payBtn");
    EXPECT_TRUE(service.requestsTo(kCreate).empty());
    EXPECT_EQ(due(), "需付:￥100.00元");
}

TEST_F(TillageOrder, NothingIsSentForAQuantityBelowOne) {
    // For both categories, counts 0 and -2 send neither preview nor create. The amount due shows
    // 0.00 rather than 0 or -100.
    for (const char* pcate : {"220", "244"}) {
        for (int count : {0, -2}) {
            SCOPED_TRACE(std::string(pcate) + " x " + std::to_string(count));
            service.clear();
            open(pcate, "50", count, 20, 300);
            EXPECT_TRUE(service.requestsTo(kPreview).empty());
            tap("payBtn");
            EXPECT_TRUE(service.requestsTo(kCreate).empty());
            EXPECT_EQ(due(), "需付:￥0.00元");
        }
    }
}

}  // namespace
