/*
 * Covers a view's bounds with an overlay added as its subview. hide removes it at once, or after
 * fading alpha to 0 over 0.3 seconds. hideAfterDelay posts hide to the main run loop.
 */
#include "kit/ui/ProgressOverlay.h"

#include "kit/foundation/RunLoop.h"

namespace kit::ui {
namespace {
constexpr double kFade = 0.3;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::show(View& view, std::string text, ProgressOverlayMode mode) {
    auto overlay = std::make_shared<ProgressOverlay>(view.bounds());
    overlay->text = std::move(text);
    overlay->mode = mode;
    view.addSubview(overlay);
    return overlay;
}

void ProgressOverlay::hide(bool animated) {
    if (!animated) {
        removeFromSuperview();
        return;
    }
    // The completion holds the overlay weakly, so a fade does not keep it alive, and an overlay
    // already gone is skipped.
    std::weak_ptr<View> weak = shared_from_this();
    View::animate(
        kFade, [this] { alpha = 0; },
        [weak] {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

void ProgressOverlay::hideAfterDelay(bool animated, double delay) {
    // Held weakly, so a pending delay does not keep the overlay alive, and one that is gone by
    // then is left alone.
    std::weak_ptr<View> weak = shared_from_this();
    RunLoop::main().postAfter(delay, [weak, animated] {
        if (auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock())) self->hide(animated);
    });
}

}  // namespace kit::ui
