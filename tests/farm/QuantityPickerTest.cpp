// The tillage quantity picker: every step rule as one table of cases.
#include "farm/ProductDetailView.h"
#include "support/ScreenHarness.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Touch.h"

#include <gmock/gmock.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAreArray;

namespace {

// A screen holding the block, as the detail page's header does.
class BlockScreen : public kit::ui::ViewController {
public:
    // Filled only in viewDidLoad, so it stays null until showRoot has loaded the screen; the test
    // dereferences it only after that.
    std::shared_ptr<ProductDetailView> block;
    void viewDidLoad() override {
        block = std::make_shared<ProductDetailView>(kit::ui::Rect{0, 100, 375, 150});
        // The block reports to the screen that holds it, as the header does; the screen keeps the
        // block through its own view hierarchy and this shared pointer.
        block->delegate = kit::ui::weakFrom(this);
        view()->addSubview(block);
    }
};

// One row of the step table: a goods record, a start quantity and a string of taps, then
// everything the taps must leave behind.
struct StepCase {
    const char* name;
    kit::Json goods;        // the detail answer's `goods`; its pcate chooses seedling or dog
    int start;              // the quantity before the taps
    const char* taps;       // '-' minus, '+' plus, 'x' ten-fold
    std::string quantity;   // the field at the end
    std::vector<std::string> alerts;    // in order; " [取消]" marks an alert that also offers 取消
    std::vector<std::string> postings;  // every "tillagenumberofbuy" text, in order
    // Matched against each button's outletName, so the entries are "dicBtn", "addBtn" or "tenBtn";
    // an empty set means every button is still on.
    std::set<std::string> switchedOff;  // buttons off at the end
    // nullptr skips the check; the dog rows give "" to require an empty line.
    const char* seedLine = nullptr;     // the seed-coin line at the end, when given
};

// ctest lists each case by its name.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Defaults for a seedling that every step accepts: maxbuy "0" sets no per-order limit, canrg 1000
// is the allowance and total "-1" sets no stock bound. Fields that are not an object leave these
// defaults unchanged; any given key replaces its default.
kit::Json seedling(kit::Json fields) {
    kit::Json goods = {{"pcate", "220"}, {"maxbuy", "0"}, {"canrg", 1000}, {"total", "-1"}, {"deduct1", "1"}};
    if (fields.is_object()) goods.update(fields);
    return goods;
}

// pcate "244" sends the case down the dog path in Steps. Per the table, ids 1447, 1448, 1449 and
// 1432 act as multi-unit dogs and 1500 as a one-unit dog, with a default maxbuy of 3.
kit::Json dog(const char* id, kit::Json fields = kit::Json::object()) {
    kit::Json goods = {{"pcate", "244"}, {"id", id}, {"maxbuy", "3"}, {"deduct1", "2"}};
    if (fields.is_object()) goods.update(fields);
    return goods;
}

// The largest 32-bit int, where a ten-fold step must stop instead of wrapping.
const std::string kMost = "2147483647";

// Read a row as a trace. In "plus stops at maxbuy", with maxbuy 5 and start 1, the taps post 2, 3,
// 4 and 5. The fifth tap still posts "5" and shows the limit alert once. In the overflow row,
// 1000000000 × 10 would exceed int, so the quantity clamps to kMost with an alert. The following
// plus alerts again and turns tenBtn off.
const StepCase kCases[] = {
    {"plus stops at maxbuy", seedling({{"maxbuy", "5"}, {"canrg", 10}}), 1, "+++++", "5", {"您最多可购买5件"},
     {"2", "3", "4", "5", "5"}, {}},
    {"no maxbuy: plus has no bound", seedling({}), 1, "+++", "4", {}, {"2", "3", "4"}, {}},
    {"ten-fold up to maxbuy, then off; minus turns it on", seedling({{"maxbuy", "20"}, {"canrg", 20}}), 1, "xx-", "19",
     {"您最多可购买20件"}, {"10", "20", "19"}, {}},
    {"ten-fold stopped at maxbuy is off", seedling({{"maxbuy", "20"}, {"canrg", 20}}), 1, "xx", "20",
     {"您最多可购买20件"}, {"10", "20"}, {"tenBtn"}},
    {"allowance below maxbuy", seedling({{"maxbuy", "100"}, {"canrg", 30}, {"rgmax", "5"}}), 3, "x", "30",
     {"您最多可购买30件"}, {"30"}, {"tenBtn"}},
    {"allowance not reached", seedling({{"maxbuy", "100"}, {"canrg", 30}}), 1, "x", "10", {}, {"10"}, {}},
    {"rgmax 1 stops the ten-fold step", seedling({{"maxbuy", "100"}, {"canrg", 30}, {"rgmax", "1"}}), 3, "x", "3", {},
     {"3"}, {}},
    {"stock bounds the ten-fold step", seedling({{"total", "50"}}), 6, "x", "50", {"您最多可购买50件"}, {"50"}, {}},
    {"stock reached exactly", seedling({{"total", "50"}}), 5, "x", "50", {}, {"50"}, {}},
    {"minus at 1 switches minus off; plus from 1 leaves it off", seedling({}), 1, "-+-+-", "2", {},
     {"1", "2", "3", "2"}, {}},
    {"minus refused while off", seedling({}), 1, "-+-", "2", {}, {"1", "2"}, {"dicBtn"}},
    {"ten-fold stops at the largest count", seedling({{"canrg", 1e12}}), 1000000000, "x+", kMost,
     {"您最多可购买" + kMost + "件", "您最多可购买" + kMost + "件"}, {kMost, kMost}, {"tenBtn"}},
    {"seed-coin line counts up", seedling({{"deduct1", "3"}}), 1, "++", "3", {}, {"2", "3"}, {}, "可使用种子币9个抵扣"},
    {"a bound reached again keeps the seed-coin line", seedling({{"maxbuy", "2"}, {"deduct1", "3"}}), 1, "++", "2",
     {"您最多可购买2件"}, {"2", "2"}, {}, "可使用种子币6个抵扣"},
    // Every step keeps the quantity within 1 … the least of maxbuy, canrg and the stock.
    {"plus stops at the allowance", seedling({{"maxbuy", "100"}, {"canrg", 3}}), 1, "+++", "3", {"您最多可购买3件"},
     {"2", "3", "3"}, {}},
    {"plus stops at the stock", seedling({{"total", "3"}}), 1, "+++", "3", {"您最多可购买3件"}, {"2", "3", "3"}, {}},
    {"no maxbuy: ten-fold stops at the allowance", seedling({{"canrg", 3}}), 1, "x", "3", {"您最多可购买3件"}, {"3"},
     {"tenBtn"}, "可使用种子币3个抵扣"},
    {"a negative maxbuy sets no per-order limit", seedling({{"maxbuy", "-2"}, {"canrg", 3}}), 1, "+++", "3",
     {"您最多可购买3件"}, {"2", "3", "3"}, {}},
    {"maxbuy 1: nothing beyond 1", seedling({{"maxbuy", "1"}}), 1, "+x", "1", {"您最多可购买1件", "您最多可购买1件"},
     {"1", "1"}, {"tenBtn"}},
    {"stock below the allowance bounds the ten-fold step", seedling({{"maxbuy", "100"}, {"canrg", 30}, {"total", "20"}}),
     3, "x", "20", {"您最多可购买20件"}, {"20"}, {}},
    {"no allowance: the steps change nothing", seedling({{"canrg", -2}}), 1, "+x-", "1",
     {"您已超出购买上限", "您已超出购买上限"}, {"1", "1", "1"}, {"dicBtn"}, "可使用种子币1个抵扣"},
    {"no stock: the steps change nothing", seedling({{"total", "-2"}}), 1, "x+", "1",
     {"库存不足，无法购买", "库存不足，无法购买"}, {"1", "1"}, {}},
    // The seed-coin line follows the quantity, also where a step stops at a limit.
    {"seed-coin line after ten-fold", seedling({{"deduct1", "10"}}), 1, "x", "10", {}, {"10"}, {}, "可使用种子币100个抵扣"},
    {"seed-coin line at the limit", seedling({{"maxbuy", "100"}, {"canrg", 30}, {"deduct1", "10"}}), 3, "x", "30",
     {"您最多可购买30件"}, {"30"}, {"tenBtn"}, "可使用种子币300个抵扣"},
    {"seed-coin line after minus at the limit", seedling({{"maxbuy", "100"}, {"canrg", 30}, {"deduct1", "10"}}), 3,
     "x-", "29", {"您最多可购买30件"}, {"30", "29"}, {}, "可使用种子币290个抵扣"},
    {"seed-coin line at the stock", seedling({{"total", "25"}, {"deduct1", "10"}}), 3, "x", "25", {"您最多可购买25件"},
     {"25"}, {}, "可使用种子币250个抵扣"},
    {"multi-unit dog: plus up to maxbuy", dog("1447"), 1, "+++", "3", {"您最多可购买3件"}, {"2", "3", "3"}, {},
     "可使用种子币6个抵扣"},
    {"multi-unit dog: ten-fold beyond maxbuy asks", dog("1447"), 1, "x", "1", {"最多可购买3件 [取消]"}, {"1"}, {}, ""},
    {"multi-unit dog: ten-fold within maxbuy", dog("1449", {{"maxbuy", "10"}}), 1, "x", "10", {}, {"10"}, {}},
    {"multi-unit dog without maxbuy: no ten-fold", dog("1432", {{"maxbuy", nullptr}}), 1, "x", "1",
     {"最多可购买0件 [取消]"}, {"1"}, {}},
    {"multi-unit dog: minus counts down", dog("1448"), 1, "+-", "1", {}, {"2", "1"}, {}},
    {"multi-unit dog with a negative maxbuy: no ten-fold", dog("1447", {{"maxbuy", "-2"}}), 1, "x", "1",
     {"最多可购买0件 [取消]"}, {"1"}, {}},
    {"one-unit dog", dog("1500"), 1, "+x-", "1", {"最多只能购买一只", "最多只能购买一只"}, {"1", "1", "1"}, {}, ""},
};

// No members of its own: the screen harness and the case parameter are all that Steps needs.
class QuantityPicker : public support::ScreenHarness, public testing::WithParamInterface<StepCase> {};

TEST_P(QuantityPicker, Steps) {
    const StepCase& c = GetParam();
    auto screen = std::make_shared<BlockScreen>();
    showRoot(screen);
    auto& block = *screen->block;
    // fromDetail reads a detail answer, so the case's goods are wrapped under "goods" as the
    // service sends them.
    const kit::Json result = {{"goods", c.goods}};
    // Dog goods get a dog model, and the block's pcate is set to match. Seedling goods leave pcate
    // at whatever the block holds.
    if (kit::equalsLiteral(c.goods["pcate"], "244")) {
        block.setDogmodel(TillageDogModel::fromDetail(result));
        block.pcate = "244";
    } else {
        block.setDetailModel(TillageCommodityDetailModel::fromDetail(result));
    }
    // Set directly on both the number and the field, so the start posts nothing; the two must
    // agree, because both are checked at the end.
    block.number = c.start;
    block.numberTF->text = std::to_string(c.start);

    std::vector<std::string> postings;
    // Captures by reference into the local vector. Each posting adds its "text" value, or "" when
    // it has none, in the order the block posts.
    auto observation = kit::NotificationCenter::defaultCenter().addObserver(
        "tillagenumberofbuy", [&](const kit::Notification& n) { postings.push_back(n.userInfo.value("text", "")); });
    std::vector<std::string> alerts;
    for (const char* t = c.taps; *t; ++t) {
        // Any character other than '-' and '+' taps tenBtn.
        auto& button = *t == '-' ? block.dicBtn : *t == '+' ? block.addBtn : block.tenBtn;
        kit::ui::tap(*button);
        // The tap's alert only appears once the run loop has settled, so the alert is read after
        // this call.
        settle();
        if (auto shown = alert()) {
            // An alert offering two actions is tagged " [取消]". It is answered with 确定 so that it
            // cannot block the next tap, and each tap records at most one alert.
            alerts.push_back(shown->message + (shown->actions().size() == 2 ? " [取消]" : ""));
            answerAlert("确定");
        }
    }

    EXPECT_EQ(block.numberTF->text, c.quantity);
    EXPECT_EQ(std::to_string(block.number), c.quantity);
    EXPECT_THAT(alerts, ElementsAreArray(c.alerts));
    EXPECT_THAT(postings, ElementsAreArray(c.postings));
    // A set, so the check ignores the order of the buttons.
    std::set<std::string> off;
    for (const auto& button : {block.dicBtn, block.addBtn, block.tenBtn})
        if (!button->enabled) off.insert(button->outletName);
    EXPECT_EQ(off, c.switchedOff);
    if (c.seedLine) {
        EXPECT_EQ(block.seedLabel->text, c.seedLine);
    }
}

// Test names may hold only letters, digits and '_', so every other byte is replaced; the UTF-8
// bytes of Chinese names become '_' too. The unsigned char cast keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Rules, QuantityPicker, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The block is built without a screen or a model; only the "dog" posting on the default center
// hides the four seedling labels, and the seed-coin label stays shown.
TEST_F(QuantityPicker, DogNoticeHidesTheSeedlingLabels) {
    auto block = std::make_shared<ProductDetailView>(kit::ui::Rect{0, 0, 375, 150});
    EXPECT_FALSE(block->dayLabel->hidden);
    kit::NotificationCenter::defaultCenter().post("dog");
    for (const auto& label : {block->yujiproductLabel, block->productLabel, block->growdayLabel, block->dayLabel})
        EXPECT_TRUE(label->hidden) << label->outletName;
    EXPECT_FALSE(block->seedLabel->hidden);
}

}  // namespace
