/*
 * Sets the notice line's text and colour. The first call, found by textLabel still being null,
 * starts the marquee, which creates that label.
 */
#include "mall/ScrollTextView.h"

#include "kit/ui/Window.h"

namespace {

constexpr double kInterval = 0.08;
constexpr double kStep = 5;

}  // namespace

void ScrollTextView::textviewWithText(const std::string& text, kit::ui::Color color) {
    if (!textLabel) {
        const double w = kit::ui::mainScreenBounds().size.width;
        start({w - 5, 5, w + 90, 20}, kInterval, kStep);
        textLabel->outletName = "textLabel";
        textLabel->fontSize = 13;
    }
    textLabel->text = text;
    textLabel->textColor = color;
}
