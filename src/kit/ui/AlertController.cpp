/*
 * Builds an alert or action sheet. Actions are kept in the order added, with at most one cancel
 * action. Text fields are kept and put on the view whenever it is loaded. answer finds an enabled
 * action by title, dismisses the alert, then runs that action's handler.
 */
#include "kit/ui/AlertController.h"

#include "kit/ui/Window.h"

#include <algorithm>
#include <stdexcept>

namespace kit::ui {

AlertController::AlertController(std::string t, std::string m, AlertControllerStyle style)
    : message(std::move(m)), style_(style) {
    // title is inherited, not a member of this class, so it is set in the body rather than in the
    // initializer list.
    title = std::move(t);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (!action) return;
    auto isCancel = [](const auto& a) { return a->style() == AlertActionStyle::Cancel; };
    // The check runs before the push, so a rejected second cancel action leaves actions_
    // unchanged.
    if (isCancel(action) && std::any_of(actions_.begin(), actions_.end(), isCancel)) {
        throw std::logic_error("an alert can have only one cancel action");
    }
    actions_.push_back(std::move(action));
}

void AlertController::addTextFieldWithConfigurationHandler(const std::function<void(TextField&)>& configure) {
    if (style_ != AlertControllerStyle::Alert) throw std::logic_error("text fields are only for alerts");
    auto field = std::make_shared<TextField>(Rect{0, 0, 240, 30});
    if (configure) configure(*field);
    textFields_.push_back(field);
    // Fields added after loading go straight onto the view; those added earlier are attached by
    // loadView.
    if (isViewLoaded()) view()->addSubview(field);
}

void AlertController::loadView() {
    ViewController::loadView();
    view()->backgroundColor = Color::black().withAlpha(0.4);
    for (auto& field : textFields_) view()->addSubview(field);
}

bool AlertController::answer(const std::string& wanted) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [&](const auto& a) { return a->enabled && a->title() == wanted; });
    if (it == actions_.end()) return false;
    auto action = *it;
    // Keeps this alert alive through the dismissal and the handler, whatever references the
    // dismissal releases.
    auto keep = shared_from_this();
    dismissViewController(true);
    if (action->handler_) action->handler_(*action);
    return true;
}

}  // namespace kit::ui
