/*
 * Builds the goods block's labels and stepper buttons in code, lays them out at fixed offsets and
 * fills them from the detail record. Each stepper tap goes through clickBtn, which picks the new
 * quantity from `number` and the record's `maxbuy`. count() then rewrites `number`, both coin
 * lines and the field together, and capAt() adds the limit alert. Without a record, `most` is 0,
 * so the stepper runs with no limit.
 */
#include "mall/FruitDetailListView.h"

#include "common/Outlets.h"
#include "common/StepperOutlets.h"
#include "common/TipAlert.h"
#include "kit/foundation/NotificationCenter.h"

#include <algorithm>
#include <limits>

using kit::ui::Button;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// The upper end of `number`, held as 64-bit so that `number + 1` and `number * 10` can be compared
// and clamped without overflow.
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, {});
    label->fontSize = fontSize;
    return label;
}

// A step's result, kept within the quantity's range.
std::int32_t bounded(std::int64_t quantity) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(quantity, 1, kLargest)); }

}  // namespace

FruitDetailListView::FruitDetailListView(const Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    nameLabel = addLabel(*this, "nameLabel", 16);
    priceLabel = addLabel(*this, "priceLabel", 16);
    priceLabel->textColor = kit::ui::Color::orange();
    didexchangeLabel = addLabel(*this, "didexchangeLabel", 13);
    didexchangeLabel->textAlignment = kit::ui::TextAlignment::Right;
    canexchangeLabel = addLabel(*this, "canexchangeLabel", 13);
    canexchangeseedLabel = addLabel(*this, "canexchangeseedLabel", 13);
    const auto click = [this](int tag) { clickBtn(tag); };
    dicBtn = addStepButton(*this, "dicBtn", "-", 0, click);
    numberTF = addNumberField(*this);
    addBtn = addStepButton(*this, "addBtn", "+", 1, click);
    tenBtn = addStepButton(*this, "tenBtn", "x10", 2, click);
    // Runs last, after every outlet exists, because it styles tenBtn and sets the field.
    awakeFromNib();
}

void FruitDetailListView::awakeFromNib() {
    tenBtn->layer.borderWidth = 1;
    tenBtn->layer.borderColor = kit::ui::Color::black();
    tenBtn->layer.cornerRadius = 5;
    tenBtn->layer.masksToBounds = true;
    // The field and `number` start together at 1. The coin lines keep the per-item amounts that
    // setFruitDetailModel wrote until the first tap recomputes them.
    numberTF->text = "1";
    number = 1;
}

void FruitDetailListView::layoutSubviews() {
    const double w = width();
    nameLabel->setFrame({10, 5, w - 20, 24});
    priceLabel->setFrame({10, 32, 140, 22});
    // Anchored 10 points from the right edge: with w = 375 it spans 185 to 365.
    didexchangeLabel->setFrame({w - 190, 32, 180, 22});
    canexchangeLabel->setFrame({10, 58, w - 20, 20});
    canexchangeseedLabel->setFrame({10, 82, w - 20, 20});
    dicBtn->setFrame({10, 112, 34, 30});
    numberTF->setFrame({44, 112, 70, 30});
    addBtn->setFrame({114, 112, 34, 30});
    tenBtn->setFrame({160, 112, 50, 30});
}

void FruitDetailListView::setFruitDetailModel(std::shared_ptr<FruitCommodityDetailModel> model) {
    fruitDetailModel = std::move(model);
    // Dereferences the record, so callers must pass a non-null one.
    const auto& m = *fruitDetailModel;
    nameLabel->text = kit::textOf(m.title);
    priceLabel->text = kit::textOf(m.costprice);
    didexchangeLabel->text = "已销售" + kit::textOf(m.sale_state) + "件";
    canexchangeLabel->text = "可使用水果币" + kit::textOf(m.fruitcoin) + "个兑换";
    canexchangeseedLabel->text = "可使用种子币" + kit::textOf(m.deduct1) + "个兑换";
}

void FruitDetailListView::clickBtn(int tag) {
    // The limit; below 1 there is none.
    const std::int64_t most = fruitDetailModel ? kit::intValue(fruitDetailModel->maxbuy) : 0;
    const bool limited = most >= 1;
    switch (tag) {
    case 0:
        // Minus stops at 1 with no alert and leaves the labels as they are.
        if (number > 1) count(number - 1);
        break;
    case 1:
        // With maxbuy 5, a plus tap at 5 stays at 5 and shows the alert, while a tap at 4 counts
        // to 5 with no alert.
        if (limited && number >= most)
            capAt(static_cast<std::int32_t>(most));
        else
            count(bounded(std::int64_t{number} + 1));
        break;
    case 2:
        // With maxbuy 30, ten-fold from 3 gives 30 ≥ 30, so capAt(30) shows the alert; from 2 it
        // counts to 20 with no alert.
        if (limited && std::int64_t{number} * 10 >= most)
            capAt(static_cast<std::int32_t>(most));
        else
            count(bounded(std::int64_t{number} * 10));
        break;
    default:
        break;
    }
    // Sends the field's text rather than `number`, so the buy bar receives a decimal string that
    // it parses itself.
    kit::NotificationCenter::defaultCenter().post("fruitnumberofbuy", {{"text", numberTF->text}});
}

void FruitDetailListView::count(std::int32_t quantity) {
    number = quantity;
    const kit::Json& deduct1 = fruitDetailModel ? fruitDetailModel->deduct1 : kit::nullJson();
    const kit::Json& fruitcoin = fruitDetailModel ? fruitDetailModel->fruitcoin : kit::nullJson();
    seedsum = std::to_string(std::int64_t{number} * kit::intValue(deduct1));
    canexchangeseedLabel->text = "可使用种子币" + seedsum + "个抵扣";
    fruitsum = std::to_string(std::int64_t{number} * kit::intValue(fruitcoin));
    canexchangeLabel->text = "可使用水果币" + fruitsum + "个兑换";
    // The field is written last, from the `number` already stored.
    numberTF->text = std::to_string(number);
}

void FruitDetailListView::capAt(std::int32_t most) {
    count(most);
    // Without a live delegate the quantity still moves to the limit, only with no alert.
    if (auto presenter = delegate.lock()) presentTipAlert(*presenter, "您最多可购买" + std::to_string(most) + "件");
}
