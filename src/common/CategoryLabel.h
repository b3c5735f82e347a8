#pragma once
// A pager title: a label whose colour and underline follow how far it is selected.
#include "kit/ui/Label.h"

#include <memory>
#include <string>

class CategoryLabel : public kit::ui::Label {
public:
    explicit CategoryLabel(const kit::ui::Rect& frame = {});

    // The selection degree, 0 (not selected) to 1 (selected).
    double scale() const { return scale_; }
    // Text red by `scale` (black at 0), the underline red with alpha `scale`; the size stays.
    void setScale(double scale);
    // Shows `content` and centres the underline (1 point high, as wide as the text) under it,
    // for a title 90 points wide and 40 high.
    void setContent(const std::string& content);

    std::shared_ptr<kit::ui::View> lineView;

private:
    double scale_ = 0;
};
