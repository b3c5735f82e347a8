#include "kit/ui/MarqueeView.h"

namespace kit::ui {

MarqueeView::MarqueeView(const Rect& frame) : View(frame) {}

MarqueeView::~MarqueeView() { stop(); }

void MarqueeView::start(const Rect& labelFrame, double interval, double step) {
    if (textLabel) return;
    textLabel = std::make_shared<Label>(labelFrame);
    textLabel->userInteractionEnabled = false;
    addSubview(textLabel);
    step_ = step;
    // The view invalidates the timer when it goes, so the timer need not keep it.
    timer = RunLoop::main().addTimer(interval, true, [this](Timer&) { tick(); });
}

void MarqueeView::tick() {
    if (!textLabel) return;
    const double halfWidth = textLabel->width() / 2;
    double x = textLabel->centerX() - step_;
    if (x + halfWidth < 0) x = width() + halfWidth;
    textLabel->setCenterX(x);
}

void MarqueeView::stop() {
    if (timer) RunLoop::main().invalidate(timer);
}

}  // namespace kit::ui
