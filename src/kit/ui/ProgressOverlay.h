#pragma once
// The progress overlay: a spinner with a text over a view (it covers the view's bounds and takes
// its touches while shown), or, in text mode, a short message (a toast). Hiding with animation
// fades it at once and takes it away 0.3 s later.
//
//   hud = ProgressOverlay::show(*view(), "Loading...");
//   ... hud->hide(true);
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit::ui {

enum class ProgressOverlayMode { Indeterminate, Text };

class ProgressOverlay : public View {
public:
    explicit ProgressOverlay(const Rect& frame) : View(frame) {}

    // Adds a new overlay over `view` and shows it.
    static std::shared_ptr<ProgressOverlay> show(View& view, std::string text = {},
                                                 ProgressOverlayMode mode = ProgressOverlayMode::Indeterminate);

    std::string text;
    std::string detailsText;
    ProgressOverlayMode mode = ProgressOverlayMode::Indeterminate;

    bool isShowing() const { return superview() && !hidden && alpha > 0.01; }
    void hide(bool animated);
    // Hides after `delay` seconds on the run loop's clock (unless hidden before).
    void hideAfterDelay(bool animated, double delay);
};

}  // namespace kit::ui
