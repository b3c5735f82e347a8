/*
 * A label ignores touches by default and measures one line of text: width from TextMetrics, height
 * 1.2 × fontSize, so the default 17-point font gives 20.4.
 */
#include "kit/ui/Label.h"

#include "kit/ui/TextMetrics.h"

namespace kit::ui {

Label::Label() { userInteractionEnabled = false; }

Label::Label(const Rect& frame, std::string t) : View(frame), text(std::move(t)) { userInteractionEnabled = false; }

double Label::textWidth() const { return kit::ui::textWidth(text, fontSize); }

Size Label::sizeThatFits() const { return {textWidth(), fontSize * 1.2}; }

}  // namespace kit::ui
