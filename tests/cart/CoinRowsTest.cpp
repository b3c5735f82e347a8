// The coin rows of the fruit order confirmation: which rows show, what the switches do to the
// amount to pay, and flags that always equal the switches shown.
#include "cart/FruitOrderFixture.h"

#include <gmock/gmock.h>

using kit::Json;
using testing::ElementsAreArray;

namespace cart {
namespace {

// Drives the coin rows of a buy-now confirmation: `open` sets the four maxima and the amount,
// `rows` reads back what the rows show.
class CoinRows : public FruitOrderFixture {
protected:
    // A buy-now confirmation whose preview offers these maxima (fruit, seed, preferential, cloud)
    // on the amount `realprice`.
    void open(const Json& fruit, const Json& seed, const Json& preferential, const Json& cloud,
              const Json& realprice = "100.00") {
        // The shared preview answer is kept as it is, and only the four maxima and `realprice` are
        // overwritten.
        Json result = previewResult();
        result["deductcredit"] = fruit;
        result["deductcredit6"] = seed;
        result["deductcredit11"] = preferential;
        result["deductcredit2"] = cloud;
        result["realprice"] = realprice;
        openBuyNow(result);
    }
    // Row r of section 3 is addressed as "@3.r". Each entry joins the name and money labels, and
    // there is one entry per row that `coinRows()` reports.
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        for (std::size_t r = 0; r < confirmation->coinRows().size(); ++r) {
            const std::string at = "@3." + std::to_string(r);
            shown.push_back(label("nameLabel" + at) + label("moneyLabel" + at));
        }
        return shown;
    }
};

TEST_F(CoinRows, OneRowPerCoinTheOrderMayUse) {
    struct Case {
        Json fruit, seed, preferential, cloud;
        std::vector<std::string> rows;
    };
    // Rows keep the order fruit, seed, preferential, cloud, and a maximum shows as it was written
    // ("30.5", "40.00"). A maximum that is zero, null, negative, not a number or "0.00" gives no
    // row, so "0.50" with the rest hidden leaves one row.
    const Case cases[] = {
        {10, "20", 30.5, "40.00",
         {"水果币最多可抵扣:10元", "种子币最多可抵扣:20元", "惠币最多可抵扣:30.5元", "云果最多可抵扣:40.00元"}},
        {0, "0", nullptr, 40, {"云果币最多可抵扣:40元"}},
        {0, 20, 0, 0, {"种子币最多可抵扣:20元"}},
        {"0.50", -5, "abc", "0.00", {"水果币最多可抵扣:0.50元"}},
        {0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Json::array({c.fruit, c.seed, c.preferential, c.cloud}).dump());
        open(c.fruit, c.seed, c.preferential, c.cloud);
        EXPECT_THAT(rows(), ElementsAreArray(c.rows));
        // Opening alone switches nothing on, so the amount stays at `realprice` and every flag is
        // "0".
        EXPECT_EQ(pay(), "需付:￥100.00元");
        EXPECT_EQ(flags(), "0000");
    }
}

// Each case flips its rows in turn on one open screen. After each flip it checks the amount, every
// row's money label, and both the stored flags and the switches shown.
TEST_F(CoinRows, SwitchesChangeWhatIsLeftToPay) {
    struct Flip {
        int row;
        bool on;
        const char* pay;
        std::vector<std::string> labels;  // every coin row's amount after the flip
        const char* flags;                // deduct, deduct6, deduct11, deduct2
    };
    struct Case {
        const char* name;
        Json fruit, seed, preferential, cloud, realprice;
        std::vector<Flip> flips;
    };
    // Trace of the first case on 25: fruit on gives 25 − 10 = 15. Cloud on shows only the 15 left
    // and pays 0. Preferential on takes those 15 itself and switches cloud off, so the flags go
    // from 1001 to 1010.
    const Case cases[] = {
        {"fruit, preferential and cloud on 25", 10, 20, 30, 40, "25",
         {{0, true, "需付:￥15.00元", {"10元", "20元", "30元", "40元"}, "1000"},
          {3, true, "需付:￥0.00元", {"10元", "20元", "30元", "15元"}, "1001"},
          // The preferential coin uses the rest up: cloud fruit is switched off.
          {2, true, "需付:￥0.00元", {"10元", "20元", "15元", "40元"}, "1010"},
          {2, false, "需付:￥15.00元", {"10元", "20元", "30元", "40元"}, "1000"},
          {0, false, "需付:￥25.00元", {"10元", "20元", "30元", "40元"}, "0000"}}},
        {"fruit then seed", 10, 20, 0, 0, "100.00",
         {{0, true, "需付:￥90.00元", {"10元", "20元"}, "1000"},
          {1, true, "需付:￥80.00元", {"10元", "20元"}, "0100"},
          {0, true, "需付:￥90.00元", {"10元", "20元"}, "1000"}}},
        {"exact to the cent", 10, 0, 0, 0, "112.50", {{0, true, "需付:￥102.50元", {"10元"}, "1000"}}},
        {"a decimal maximum", 0, 0, "30.50", 0, "100", {{0, true, "需付:￥69.50元", {"30.50元"}, "0010"}}},
        {"partial amounts in plain form", 0, 0, 30, 40, "50.75",
         {{0, true, "需付:￥20.75元", {"30元", "40元"}, "0010"}, {1, true, "需付:￥0.00元", {"30元", "20.75元"}, "0011"}}},
        {"fruit takes the whole amount as written", 10, 0, 0, 40, "5.00",
         {{0, true, "需付:￥0.00元", {"5.00元", "40元"}, "1000"}, {1, true, "需付:￥0.00元", {"5.00元", "0元"}, "1001"}}},
        {"a maximum below one", "0.50", 0, 0, 0, "100", {{0, true, "需付:￥99.50元", {"0.50元"}, "1000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.fruit, c.seed, c.preferential, c.cloud, c.realprice);
        for (const auto& f : c.flips) {
            SCOPED_TRACE(std::to_string(f.row) + (f.on ? " on" : " off"));
            flip(f.row, f.on);
            EXPECT_EQ(pay(), f.pay);
            std::vector<std::string> labels;
            for (std::size_t r = 0; r < f.labels.size(); ++r) labels.push_back(label("moneyLabel@3." + std::to_string(r)));
            EXPECT_EQ(labels, f.labels);
            EXPECT_EQ(flags(), f.flags);
            // The flags stored on the confirmation and the switches on screen must agree after
            // every flip.
            EXPECT_EQ(flagsShown(), f.flags);
        }
    }
}

// Checks that flags, switches and amount survive leaving the screen and redrawing it, and that
// they reach the order request.
TEST_F(CoinRows, FlagsEqualTheSwitchesWhereverThePersonGoes) {
    open(10, 0, 30, 40, "100.00");
    flip(0, true);
    // Seed has no row here, so rows 0, 1 and 2 are fruit, preferential and cloud, and 100 − 10 −
    // 30 − 40 = 20.
    flip(1, true);
    flip(2, true);
    EXPECT_EQ(flags(), "1011");
    EXPECT_EQ(pay(), "需付:￥20.00元");

    // Back from the address list.
    command("row 0");
    command("back");
    EXPECT_EQ(flags(), "1011");
    EXPECT_EQ(flagsShown(), "1011");
    EXPECT_EQ(pay(), "需付:￥20.00元");

    // Back from the chooser with a delivery: the rule runs on the new amount at once.
    command("row 1");
    // These setters stand in for the delivery chooser handing back its choice while it is still on
    // top.
    confirmation->setDispatchname("顺丰");
    confirmation->setDispatchprice(20);
    confirmation->setDispatchid("8");
    command("back");
    EXPECT_EQ(confirmation->sumprice, "120.00");
    EXPECT_EQ(flags(), "1011");
    EXPECT_EQ(flagsShown(), "1011");
    // 120.00 − 10 − 30 − 40 = 40, and cloud's row shows its full 40 again.
    EXPECT_EQ(pay(), "需付:￥40.00元");
    EXPECT_EQ(label("moneyLabel@3.2"), "40元");

    // Rows drawn again on reused cells show their coin's state.
    confirmation->myTV->reloadData();
    settle();
    EXPECT_EQ(flagsShown(), "1011");
    confirmation->myTV->drag({0, 400});
    confirmation->myTV->drag({0, 0});
    settle();
    EXPECT_EQ(flagsShown(), "1011");
    EXPECT_EQ(pay(), "需付:￥40.00元");

    // Seed stays off in the creation request because it was never switched on.
    tap("payBtn");
    ASSERT_EQ(service.requestsTo(kCreate).size(), 1u);
    const auto created = service.requestsTo(kCreate)[0];
    EXPECT_EQ(created.field("deduct"), "1");
    EXPECT_EQ(created.field("deduct6"), "0");
    EXPECT_EQ(created.field("deduct11"), "1");
    EXPECT_EQ(created.field("deduct2"), "1");
}

}  // namespace
}  // namespace cart
