/*
 * Implements the quantity block. It builds and lays out the labels and the four stepper buttons,
 * fills the labels from a seedling record or a dog record, and steps the quantity within that
 * record's limits. clickBtn sends each tap to minus, plus or a ten-fold step, then posts the
 * field's text. Every change of quantity goes through count, which clamps it, recomputes the
 * seed-coin line and writes both number and the field. The steps tell dogs apart by pcate "244";
 * the ten-fold choice instead tests the seedling record's pcate for "220".
 */
#include "farm/ProductDetailView.h"

#include "common/Outlets.h"
#include "common/StepperOutlets.h"
#include "common/TipAlert.h"

#include <algorithm>
#include <limits>

using kit::ui::Button;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// The int32 maximum is held as int64, so count's clamp keeps every quantity within `number`'s
// type.
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

// Dog goods that may be bought more than one at a time.
constexpr const char* kMultiUnitDogs[] = {"1449", "1448", "1447", "1432"};

std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, std::string text, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, {});
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

}  // namespace

ProductDetailView::ProductDetailView(const Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    nameLabel = addLabel(*this, "nameLabel", "", 16);
    priceLabel = addLabel(*this, "priceLabel", "", 16);
    priceLabel->textColor = kit::ui::Color::orange();
    salesLabel = addLabel(*this, "salesLabel", "", 13);
    salesLabel->textAlignment = kit::ui::TextAlignment::Right;
    yujiproductLabel = addLabel(*this, "yujiproductLabel", "预计产量:", 13);
    productLabel = addLabel(*this, "productLabel", "以实际产量为准", 13);
    growdayLabel = addLabel(*this, "growdayLabel", "生长周期:", 13);
    dayLabel = addLabel(*this, "dayLabel", "", 13);
    seedLabel = addLabel(*this, "seedLabel", "", 13);
    const auto click = [this](int tag) { clickBtn(tag); };
    dicBtn = addStepButton(*this, "dicBtn", "-", 0, click);
    numberTF = addNumberField(*this);
    addBtn = addStepButton(*this, "addBtn", "+", 1, click);
    tenBtn = addStepButton(*this, "tenBtn", "x10", 2, click);
    // awakeFromNib runs from the constructor. It sets the starting quantity to 1 and registers the
    // "dog" observer.
    awakeFromNib();
}

void ProductDetailView::awakeFromNib() {
    tenBtn->layer.borderWidth = 1;
    tenBtn->layer.borderColor = kit::ui::Color::black();
    tenBtn->layer.cornerRadius = 5;
    tenBtn->layer.masksToBounds = true;
    number = 1;
    numberTF->text = std::to_string(number);
    dogObservation_ = kit::NotificationCenter::defaultCenter().addObserver("dog", [this](const kit::Notification&) { dog(); });
}

void ProductDetailView::layoutSubviews() {
    const double w = width();
    nameLabel->setFrame({10, 5, w - 20, 24});
    priceLabel->setFrame({10, 32, 140, 22});
    salesLabel->setFrame({w - 190, 32, 180, 22});
    yujiproductLabel->setFrame({10, 58, 70, 20});
    productLabel->setFrame({80, 58, 120, 20});
    growdayLabel->setFrame({w - 170, 58, 70, 20});
    dayLabel->setFrame({w - 100, 58, 90, 20});
    seedLabel->setFrame({10, 82, w - 20, 20});
    dicBtn->setFrame({10, 110, 34, 30});
    numberTF->setFrame({44, 110, 70, 30});
    addBtn->setFrame({114, 110, 34, 30});
    tenBtn->setFrame({160, 110, 50, 30});
}

void ProductDetailView::setDetailModel(std::shared_ptr<TillageCommodityDetailModel> model) {
    detailModel = std::move(model);
    nameLabel->text = kit::textOf(detailModel->title);
    priceLabel->text = kit::textOf(detailModel->marketprice);
    salesLabel->text = "己被认耕" + kit::textOf(detailModel->sales) + "棵";
    seedLabel->text = "可使用种子币" + kit::textOf(detailModel->deduct1) + "个抵扣";
    // seedLabel shows the per-unit deduct1 until the first step. After that, count rewrites it
    // with the total for the quantity.
    dayLabel->text = kit::textOf(detailModel->seeddays) + "天";
}

void ProductDetailView::setDogmodel(std::shared_ptr<TillageDogModel> model) {
    dogmodel = std::move(model);
    nameLabel->text = kit::textOf(dogmodel->title);
    priceLabel->text = kit::textOf(dogmodel->marketprice);
    salesLabel->text = "己被购买" + kit::textOf(dogmodel->sales) + "只";
    seedLabel->text = "";
}

void ProductDetailView::dog() {
    for (auto* label : {yujiproductLabel.get(), productLabel.get(), growdayLabel.get(), dayLabel.get()}) label->hidden = true;
}

void ProductDetailView::clickBtn(int tag) {
    // The ten-fold seedling path needs a seedling record with pcate "220". Any other case,
    // including no record at all, takes the dog path.
    const bool seedlingRecord = detailModel && kit::equalsLiteral(detailModel->pcate, "220");
    switch (tag) {
    case 0: minus(); break;
    case 1: plus(); break;
    case 2: seedlingRecord ? tenfoldSeedling() : tenfoldDog(); break;
    default: break;
    }
    kit::NotificationCenter::defaultCenter().post("tillagenumberofbuy", {{"text", numberTF->text}});
}

bool ProductDetailView::multiUnitDog() const {
    return dogmodel && std::ranges::any_of(kMultiUnitDogs, [&](const char* id) { return kit::equalsLiteral(dogmodel->dogid, id); });
}

void ProductDetailView::minus() {
    // For a single-unit dog, minus changes nothing, including the minus button's state.
    if (pcate == "244" && !multiUnitDog()) return;
    if (number <= 1) {  // the quantity never goes below 1
        dicBtn->enabled = false;
        return;
    }
    count(std::int64_t{number} - 1);
    // Switches ten-fold back on after tenfoldSeedling switched it off at an order limit.
    tenBtn->enabled = true;
}

std::optional<std::int64_t> ProductDetailView::seedlingLimit() const {
    // nullopt means no seedling bound applies, because the goods are a dog or no record has
    // arrived.
    if (pcate == "244" || !detailModel) return std::nullopt;
    const std::int64_t most = detailModel->mostPerOrder();
    if (most >= 1) return most;
    // The detail page refuses such goods; the stepper changes nothing and says why again.
    alert(kit::intValue(detailModel->canrg) < 1 ? "您已超出购买上限" : "库存不足，无法购买");
    return 0;
}

void ProductDetailView::plus() {
    const bool isDog = pcate == "244";
    if (isDog && !multiUnitDog()) {
        alert("最多只能购买一只");
        return;
    }
    std::int64_t most = TillageCommodityDetailModel::kUnlimited;  // no record yet: no bound
    if (isDog) {
        // A dog's maxbuy below 1 leaves the bound unlimited.
        if (const std::int32_t dogMost = kit::intValue(dogmodel->maxbuy); dogMost >= 1) most = dogMost;
    } else if (auto limit = seedlingLimit()) {
        if (*limit < 1) return;
        most = *limit;
    }
    if (number > 1) dicBtn->enabled = true;
    // At or past the bound, the step alerts and stays put. With most 5 and number 5 the quantity
    // stays 5. With number 7 it drops to 5.
    if (number >= most) {
        alert("您最多可购买" + std::to_string(most) + "件");
        stopAt(most);
    } else {
        count(std::int64_t{number} + 1);
    }
}

// The order's own limits (the per-order maximum and the user's allowance) stop the step and switch
// it off; the stock stops it and leaves it on. The tighter bound wins.
void ProductDetailView::tenfoldSeedling() {
    // Example with maxbuy 20, canrg 50, stock 100 and number 3: tenfold is 30 and orderLimit is
    // 20, so the step alerts 20, stops at 20 and switches ten-fold off. With stock 15 instead,
    // orderLimit exceeds stock, so the step alerts 15, stops at 15 and leaves the button on. With
    // number 1, tenfold 10 counts directly.
    const auto limit = seedlingLimit();
    if (!limit || *limit < 1) return;
    const auto& m = *detailModel;
    const std::int64_t maxbuy = kit::intValue(m.maxbuy);
    // A maxbuy below 1 gives no per-order limit, so the allowance alone decides orderLimit.
    const std::int64_t perOrder = maxbuy >= 1 ? maxbuy : TillageCommodityDetailModel::kUnlimited;
    const std::int64_t allowance = kit::intValue(m.canrg);
    const std::int64_t orderLimit = std::min(perOrder, allowance);
    const std::int64_t stock = m.stock();
    const std::int64_t tenfold = std::int64_t{number} * 10;
    if (tenfold >= orderLimit && orderLimit <= stock) {
        // When the allowance is the tighter limit and rgmax is "1", the step returns without an
        // alert or a change.
        if (allowance < perOrder && kit::equalsLiteral(m.rgmax, "1")) return;
        alert("您最多可购买" + std::to_string(orderLimit) + "件");
        stopAt(orderLimit);
        tenBtn->enabled = false;
        return;
    }
    if (tenfold <= stock) {
        count(tenfold);
    } else {
        alert("您最多可购买" + std::to_string(stock) + "件");
        stopAt(stock);
    }
}

void ProductDetailView::tenfoldDog() {
    if (!multiUnitDog()) {
        alert("最多只能购买一只");
        return;
    }
    // A negative maxbuy counts as 0. With maxbuy 5 and number 1, the step alerts with a cancel
    // option and leaves the quantity at 1: unlike plus, it does not stop at the bound.
    const std::int32_t most = std::max(kit::intValue(dogmodel->maxbuy), 0);
    const std::int64_t tenfold = std::int64_t{number} * 10;
    if (tenfold > most) {
        alert("最多可购买" + std::to_string(most) + "件", true);
        return;
    }
    count(tenfold);
}

void ProductDetailView::count(std::int64_t quantity) {
    // Clamping to 1 … int32 max keeps the narrowing cast below in range.
    quantity = std::clamp<std::int64_t>(quantity, 1, kLargest);
    // The deduct1 used follows pcate. For example, quantity 3 with deduct1 "5" gives sum "15".
    const kit::Json& deduct1 = pcate == "244" ? (dogmodel ? dogmodel->deduct1 : kit::nullJson())
                                              : (detailModel ? detailModel->deduct1 : kit::nullJson());
    sum = std::to_string(quantity * kit::intValue(deduct1));
    seedLabel->text = "可使用种子币" + sum + "个抵扣";
    number = static_cast<std::int32_t>(quantity);
    numberTF->text = std::to_string(number);
}

void ProductDetailView::stopAt(std::int64_t bound) {
    // Recounts only when the bound differs from the current quantity.
    if (bound != number) count(bound);
}

void ProductDetailView::alert(const std::string& message, bool withCancel) const {
    // With no live delegate, no alert is shown.
    if (auto presenter = delegate.lock()) presentTipAlert(*presenter, message, withCancel);
}
