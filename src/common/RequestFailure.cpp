/*
 * Builds the failure handlers that screens hand to the service client, and the observer that
 * reports requests not sent. A handler always runs `ended` first, then shows a tip alert only if
 * the screen still exists and nothing is presented over it. The not-sent message replaces the
 * screen's own whenever NetworkTool reports refused settings.
 */
#include "common/RequestFailure.h"

#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

std::function<void()> failureAlert(const std::weak_ptr<kit::ui::ViewController>& screen, std::function<void()> ended,
                                   std::string message) {
    return [screen, ended = std::move(ended), message = std::move(message)] {
        if (ended) ended();
        auto shown = screen.lock();
        // A second failure while the first one's alert is up adds nothing.
        if (!shown || shown->presentedViewController()) return;
        const std::string refused = NetworkTool::refusedSettings();
        presentTipAlert(*shown, refused.empty() ? message : NetworkTool::notSentMessage(refused));
    };
}

std::function<void()> failureAlert(kit::ui::ViewController& screen, std::function<void()> ended, std::string message) {
    // Hands on a weak handle, so the handler never keeps the screen alive.
    return failureAlert(kit::ui::weakFrom(&screen), std::move(ended), std::move(message));
}

kit::Observation watchRequestsNotSent() {
    return kit::NotificationCenter::defaultCenter().addObserver(
        NetworkTool::kRequestNotSentNotification, [](const kit::Notification& notification) {
            auto window = kit::ui::Window::keyWindow();
            auto top = window ? window->topViewController() : nullptr;
            // With no top screen, or an alert already on top, nothing is shown, so requests
            // refused together give one alert.
            if (!top || std::dynamic_pointer_cast<kit::ui::AlertController>(top)) return;
            presentTipAlert(*top, NetworkTool::notSentMessage(kit::textOf(kit::member(notification.userInfo, "settings"))));
        });
}
