#pragma once
// The notice at the top of an order confirmation.
#include "kit/ui/View.h"

class OrderHeadView : public kit::ui::View {
public:
    explicit OrderHeadView(const kit::ui::Rect& frame = {});
};
