/*
 * Makes the stepper's outlets through addOutlet with an empty frame, leaving their placement to
 * the page that adds them.
 */
#include "common/StepperOutlets.h"

#include "common/Outlets.h"

std::shared_ptr<kit::ui::Button> addStepButton(kit::ui::View& parent, const char* outletName, const char* title, int tag,
                                               const std::function<void(int)>& click) {
    auto button = addOutlet<kit::ui::Button>(parent, outletName, {});
    button->tag = tag;
    button->setTitle(title);
    button->setTitleColor(kit::ui::Color::black());
    // The handler reads the tag from the sender at tap time, so a tag changed after this call is
    // the one sent.
    button->addTarget([click](kit::ui::Control& sender) { click(sender.tag); });
    return button;
}

std::shared_ptr<kit::ui::TextField> addNumberField(kit::ui::View& parent) {
    auto field = addOutlet<kit::ui::TextField>(parent, "numberTF", {});
    field->textAlignment = kit::ui::TextAlignment::Center;
    field->userInteractionEnabled = false;  // the stepper alone sets the quantity
    return field;
}
