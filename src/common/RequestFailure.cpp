#include "common/RequestFailure.h"

#include "common/TipAlert.h"

std::function<void()> failureAlert(const std::weak_ptr<kit::ui::ViewController>& screen, std::function<void()> ended,
                                   std::string message) {
    return [screen, ended = std::move(ended), message = std::move(message)] {
        if (ended) ended();
        auto shown = screen.lock();
        // A second failure while the first one's alert is up adds nothing.
        if (shown && !shown->presentedViewController()) presentTipAlert(*shown, message);
    };
}

std::function<void()> failureAlert(kit::ui::ViewController& screen, std::function<void()> ended, std::string message) {
    return failureAlert(kit::ui::weakFrom(&screen), std::move(ended), std::move(message));
}
