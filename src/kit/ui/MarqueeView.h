#pragma once
// A scrolling notice (a marquee): a one-line label that a repeating run-loop timer moves leftwards
// across the view, a few points at each tick. Once the label's right edge has passed the view's
// left edge it starts again just beyond the right edge.
//
// The timer runs from start() until stop() or until the view goes: it holds no reference to the
// view, so a screen that lets its views go stops its marquees with them.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"

#include <memory>

namespace kit::ui {

class MarqueeView : public View {
public:
    explicit MarqueeView(const Rect& frame);
    ~MarqueeView() override;

    // The moving label; null until start().
    std::shared_ptr<Label> textLabel;
    // The repeating timer; null until start(), no longer valid after stop().
    std::shared_ptr<Timer> timer;

    // Makes the label at `labelFrame` (in the view's coordinates; it takes no touches) and starts
    // moving it `step` points left every `interval` seconds. Only the first call does anything:
    // later ones leave the label where it is.
    void start(const Rect& labelFrame, double interval, double step);
    // One tick: the label's centre moves `step` points left; when its right edge is then left of
    // the view's left edge, the label is put with its left edge on the view's right edge.
    void tick();
    void stop();
    bool isMoving() const { return timer && timer->isValid(); }

private:
    double step_ = 0;
};

}  // namespace kit::ui
