/*
 * Makes the confirmation notice: one white 13-point line at a fixed place in the view, with no
 * layout of its own.
 */
#include "common/OrderHeadView.h"

#include "kit/ui/Label.h"

OrderHeadView::OrderHeadView(const kit::ui::Rect& frame) : View(frame) {
    auto label = std::make_shared<kit::ui::Label>(kit::ui::Rect{40, 10, 280, 30},
                                                  "确认订单后请尽快付款，过时订单将自动取消");
    label->fontSize = 13;
    label->textColor = kit::ui::Color::white();
    addSubview(label);
}
