#pragma once
// A row of stars rating something from 0 to 1. A person's touch at a point along the row sets the
// score to that point's share of the row's width, to two decimals, and reports it to the delegate;
// setting the score from code reports nothing.
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit::ui {

class StarRatingView;

class StarRatingViewDelegate {
public:
    virtual ~StarRatingViewDelegate() = default;
    virtual void score(StarRatingView&, float /*score*/) {}
};

class StarRatingView : public View {
public:
    explicit StarRatingView(const Rect& frame, int numberOfStars = 5);

    int numberOfStars() const { return stars_; }
    std::string foregroundImage = "star";
    std::string backgroundImage = "star_unselect";
    std::weak_ptr<StarRatingViewDelegate> delegate;

    float score() const { return score_; }
    void setScore(float score, bool /*animated*/ = false);

    // A person's touch `x` points from the row's left edge.
    void touchAt(double x);

private:
    int stars_;
    float score_ = 0;
};

}  // namespace kit::ui
