/*
 * Lays out one order row in code and keeps its three buttons in step with the record. The
 * constructor creates the labels, image and buttons at fixed frames and then calls awakeFromNib,
 * which resets every button to a blank, enabled state with no target. setModel resets first, fills
 * the texts, and applies the three rules from model.buttons() to iscommentBtn, checkemsBtn and
 * refundBtn in that order, recording each action in actions_. switchButtons later enables or
 * disables the buttons from actions_ alone.
 */
#include "order/MyOrderTableviewCell.h"

#include "common/CustomColors.h"
#include "common/Outlets.h"

using kit::textOf;
using kit::ui::Button;
using kit::ui::Label;

namespace {

// Adds a named label to the content view, with a default font size of 14.
std::shared_ptr<Label> addLabel(kit::ui::TableViewCell& cell, const char* name, const kit::ui::Rect& frame,
                                double fontSize = 14) {
    auto label = addOutlet<Label>(*cell.contentView(), name, frame);
    label->fontSize = fontSize;
    return label;
}

}  // namespace

MyOrderTableviewCell::MyOrderTableviewCell() {
    selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    ordersnLabel = addLabel(*this, "ordersnLabel", {10, 8, 250, 20});
    statusstrLabel = addLabel(*this, "statusstrLabel", {265, 8, 100, 20});
    statusstrLabel->textAlignment = kit::ui::TextAlignment::Right;
    statusstrLabel->textColor = CustomColors::customRedColor();
    thumbIV = addOutlet<kit::ui::ImageView>(*contentView(), "thumbIV", {10, 36, 80, 80});
    titleLabel = addLabel(*this, "titleLabel", {100, 36, 265, 20}, 15);
    priceLabel = addLabel(*this, "priceLabel", {100, 64, 130, 20});
    totalLabel = addLabel(*this, "totalLabel", {100, 92, 130, 20});
    sumpriceLabel = addLabel(*this, "sumpriceLabel", {200, 122, 165, 20});
    sumpriceLabel->textAlignment = kit::ui::TextAlignment::Right;
    sumpriceLabel->textColor = kit::ui::Color::orange();
    refundBtn = addOutlet<Button>(*contentView(), "refundBtn", {105, 152, 80, 28});
    checkemsBtn = addOutlet<Button>(*contentView(), "checkemsBtn", {195, 152, 80, 28});
    iscommentBtn = addOutlet<Button>(*contentView(), "iscommentBtn", {285, 152, 80, 28});
    // Font and title colour are set once here; awakeFromNib resets only what setModel changes.
    for (const auto& button : {iscommentBtn, checkemsBtn, refundBtn}) {
        button->titleFontSize = 13;
        button->setTitleColor(kit::ui::Color::black());
    }
    awakeFromNib();
}

void MyOrderTableviewCell::awakeFromNib() {
    for (const auto& button : {iscommentBtn, checkemsBtn, refundBtn}) {
        button->layer.borderWidth = 1;
        button->layer.borderColor = kit::ui::Color::black();
        button->layer.cornerRadius = 3;
        button->layer.masksToBounds = true;
        // Removing earlier targets stops a reused cell from calling the handlers of a previous
        // row.
        button->removeTargets(kit::ui::ControlEvent::TouchUpInside);
        button->setTitle("");
        button->tag = 0;
        button->enabled = true;
    }
    checkemsBtn->hidden = true;
    refundBtn->hidden = true;
    // None marks a button with no action, which switchButtons leaves enabled.
    actions_.fill(OrderAction::None);
}

void MyOrderTableviewCell::setModel(const MyorderModel& record) {
    // Resetting first clears the previous record's titles, tags, targets and hidden state.
    awakeFromNib();
    model = record;
    ordersnLabel->text = textOf(model.ordersn);
    statusstrLabel->text = textOf(model.statusstr);
    thumbIV->setImageWithURL(textOf(model.thumb), "placeholder");
    titleLabel->text = textOf(model.title);
    priceLabel->text = "￥" + textOf(model.price);
    totalLabel->text = "☓" + textOf(model.total);
    sumpriceLabel->text = "￥" + textOf(model.payprice);

    const auto rules = model.buttons();
    const std::array<Button*, 3> buttons{iscommentBtn.get(), checkemsBtn.get(), refundBtn.get()};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button& button = *buttons[i];
        const OrderRowButton& rule = rules[i];
        button.hidden = !rule.shown;
        // An empty rule title keeps the blank title left by the reset.
        if (!rule.title.empty()) button.setTitle(rule.title);
        button.tag = rule.tag;
        actions_[i] = rule.action;
        if (rule.action == OrderAction::None) continue;
        // The handler reads the delegate at tap time and passes the action chosen here; a rule
        // with action None gets no handler.
        button.addTarget([this, action = rule.action](kit::ui::Control& sender) {
            if (auto list = delegate.lock()) list->rowButtonTapped(*this, static_cast<Button&>(sender), action);
        });
    }
}

void MyOrderTableviewCell::switchButtons(const std::function<bool(OrderAction)>& running) {
    const std::array<Button*, 3> buttons{iscommentBtn.get(), checkemsBtn.get(), refundBtn.get()};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A button is disabled only when it has an action and `running` reports that action as
        // under way for this row.
        buttons[i]->enabled = actions_[i] == OrderAction::None || !running(actions_[i]);
    }
}
