/*
 * Draws a pager title whose text and underline turn red with its selection degree.
 */
#include "common/CategoryLabel.h"

#include <cmath>

using kit::ui::Color;

CategoryLabel::CategoryLabel(const kit::ui::Rect& frame) : Label(frame) {
    textAlignment = kit::ui::TextAlignment::Center;
    fontSize = 15;
    userInteractionEnabled = true;
    setScale(0.0);
    lineView = std::make_shared<kit::ui::View>();
    lineView->backgroundColor = Color::clear();
    addSubview(lineView);
}

void CategoryLabel::setScale(double scale) {
    scale_ = scale;
    textColor = {scale, 0, 0, 1};
    // The underline is the last subview.
    if (!subviews().empty()) subviews().back()->backgroundColor = {scale, 0, 0, scale};
    // The transform is reset to scale 1 on every call, so the selection degree never resizes the
    // title.
    transform = kit::ui::Transform::scaleBy(1.0);
}

void CategoryLabel::setContent(const std::string& content) {
    text = content;
    const double w = textWidth();
    // Example: text 50 points wide gives x (90 − 50) / 2 = 20, at y 39, the bottom point of a
    // 40-high title.
    lineView->setFrame({std::abs(90 - w) / 2, 39, w, 1});
}
