/*
 * Builds and presents, animated, an alert with one default button and, when asked, a cancel button
 * after it; neither button carries a handler.
 */
#include "common/TipAlert.h"

#include "kit/ui/AlertController.h"

using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;

void presentTipAlert(kit::ui::ViewController& presenter, const std::string& message, bool withCancel) {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", message, kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default));
    if (withCancel) alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presenter.presentViewController(alert, true);
}
