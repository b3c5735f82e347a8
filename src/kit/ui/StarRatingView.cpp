/*
 * Every score is clamped to 0–1. A touch becomes its share of the width rounded to two decimals: x
 * 50 on width 120 gives 0.4167, stored as 0.42.
 */
#include "kit/ui/StarRatingView.h"

#include <algorithm>
#include <cmath>

namespace kit::ui {

StarRatingView::StarRatingView(const Rect& frame, int numberOfStars) : View(frame), stars_(numberOfStars) {}

void StarRatingView::setScore(float score, bool) { score_ = std::clamp(score, 0.0f, 1.0f); }

void StarRatingView::touchAt(double x) {
    if (width() <= 0) return;
    setScore(static_cast<float>(std::round(std::clamp(x / width(), 0.0, 1.0) * 100) / 100));
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->score(*this, score_);
}

}  // namespace kit::ui
