#pragma once
// An on/off switch. Setting it from code sends nothing; a person's flip (a tap) changes it and
// sends value-changed.
#include "kit/ui/Control.h"

namespace kit::ui {

class Switch : public Control {
public:
    using Control::Control;

    bool isOn() const { return on_; }
    void setOn(bool on, bool /*animated*/ = false) { on_ = on; }

    bool handleTap() override;

private:
    bool on_ = false;
};

class PageControl : public View {
public:
    PageControl() { userInteractionEnabled = false; }
    explicit PageControl(const Rect& frame) : View(frame) { userInteractionEnabled = false; }

    int numberOfPages = 0;
    int currentPage = 0;
    bool hidesForSinglePage = false;
    std::string pageIndicatorImage;
    std::string currentPageIndicatorImage;
};

}  // namespace kit::ui
