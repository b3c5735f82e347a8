/*
 * Moves the content by setting the bounds origin and reports each move to the weakly held
 * delegate. The finger gestures wrap those moves in the drag callbacks a touch would send and
 * start the refresh controls, whose back pointers are set and cleared here.
 */
#include "kit/ui/ScrollView.h"

#include "kit/ui/RefreshControl.h"

#include <algorithm>
#include <cmath>

namespace kit::ui {
namespace {
constexpr double kScrollAnimation = 0.3;
constexpr double kPullDistance = 60;
}  // namespace

// Clips subviews to the bounds, so content scrolled outside the window is not drawn.
ScrollView::ScrollView() { layer.masksToBounds = true; }

ScrollView::ScrollView(const Rect& frame) : View(frame) { layer.masksToBounds = true; }

ScrollView::~ScrollView() {
    // Clears the back pointers, since the controls can outlive this view through their other
    // shared owners.
    if (header_) header_->scrollView_ = nullptr;
    if (footer_) footer_->scrollView_ = nullptr;
}

Point ScrollView::maxContentOffset() const {
    // Example: content height 1000 with no insets and height 400 gives a maximum y of 600. Content
    // shorter than the frame gives minus the top inset, so the clamp range never inverts.
    return {std::max(contentSize.width + contentInset.right - width(), -contentInset.left),
            std::max(contentSize.height + contentInset.bottom - height(), -contentInset.top)};
}

Point ScrollView::clamped(Point p) const {
    const Point max = maxContentOffset();
    return {std::clamp(p.x, -contentInset.left, max.x), std::clamp(p.y, -contentInset.top, max.y)};
}

bool ScrollView::horizontal() const { return contentSize.width > width(); }

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (offset == contentOffset()) return;
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    // A strong reference keeps the view alive if a delegate callback drops the last owner; this
    // requires the view to be owned by a shared_ptr.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    if (!animated) return;
    std::weak_ptr<View> weak = keep;
    // The completion holds only a weak pointer, so a view freed during the animation gets no
    // callback.
    View::animate(kScrollAnimation, {}, [weak] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (auto d = self ? self->delegate() : nullptr) d->scrollViewDidEndScrollingAnimation(*self);
    });
}

void ScrollView::drag(Point offset) {
    if (!scrollEnabled) return;
    auto keep = shared_from_this();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    setContentOffset(clamped(offset));
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, false);
    // Ending within one point of the bottom counts as reaching the end; the footer itself refuses
    // while loading, hidden or out of data.
    if (footer_ && contentOffset().y >= maxContentOffset().y - 1) footer_->beginRefreshing();
}

bool ScrollView::swipePage(int direction) {
    if (!scrollEnabled) return false;
    auto keep = shared_from_this();
    const bool across = horizontal();
    const double page = across ? width() : height();
    const double offset = across ? contentOffset().x : contentOffset().y;
    const double max = across ? maxContentOffset().x : maxContentOffset().y;
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    // Rounds to the nearest page, then steps: page 500, offset 1000 and direction +1 give a target
    // of 1500.
    const double target = page > 0 ? (std::round(offset / page) + direction) * page : offset;
    // When there is no page that way, the offset stays put and the finger lifts without
    // deceleration; half a point of slack absorbs rounding at the last page.
    if (page <= 0 || target < 0 || target > max + 0.5) {
        if (auto d = delegate()) d->scrollViewDidEndDragging(*this, false);
        return false;
    }
    setContentOffset(across ? Point{target, contentOffset().y} : Point{contentOffset().x, target});
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, true);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    return true;
}

void ScrollView::pullDown() {
    if (!scrollEnabled) return;
    auto keep = shared_from_this();
    const Point start = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    // Overshoots 60 points above the top inset and snaps back after starting the header, so the
    // delegate sees both moves.
    setContentOffset({start.x, -contentInset.top - kPullDistance});
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, true);
    if (header_) header_->beginRefreshing();
    setContentOffset({start.x, -contentInset.top});
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
    if (header_) header_->scrollView_ = nullptr;
    header_ = std::move(header);
    if (header_) header_->scrollView_ = this;
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer) {
    if (footer_) footer_->scrollView_ = nullptr;
    footer_ = std::move(footer);
    if (footer_) footer_->scrollView_ = this;
}

}  // namespace kit::ui
