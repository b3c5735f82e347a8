#pragma once
// The health mall's notice line: the text moves right to left, 5 points every 0.08 seconds, on a
// label W + 90 points wide (W the screen's width) that starts 5 points inside the right edge and
// starts again beyond the right edge once it has left on the left. It moves for as long as the view
// exists.
#include "kit/ui/MarqueeView.h"

#include <string>

class ScrollTextView : public kit::ui::MarqueeView {
public:
    using MarqueeView::MarqueeView;

    // Sets the text and its colour; the first call makes the label (13-point system font) and
    // starts the timer. Later calls change the text and the colour only.
    void textviewWithText(const std::string& text, kit::ui::Color color);
    // One step of the timer.
    void ScrollBegan() { tick(); }
};
