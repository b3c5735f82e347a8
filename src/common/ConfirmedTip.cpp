/*
 * Shows a one-button tip alert whose button, when tapped, runs the given callback; the callback is
 * moved into the button's action.
 */
#include "common/ConfirmedTip.h"

#include "kit/ui/AlertController.h"

using kit::ui::AlertAction;

void presentConfirmedTip(kit::ui::ViewController& presenter, const std::string& message, std::function<void()> confirmed) {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", message, kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", kit::ui::AlertActionStyle::Default,
                                                  [confirmed = std::move(confirmed)](AlertAction&) { confirmed(); }));
    presenter.presentViewController(alert, true);
}
