#pragma once
// A scroll view: its bounds' origin is the content offset. Programmatic offset changes report
// did-scroll; the gestures below stand for a person's finger and report what a finger causes.
#include "kit/ui/View.h"

#include <memory>

namespace kit::ui {

class RefreshHeader;
class RefreshFooter;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize;
    EdgeInsets contentInset;
    bool pagingEnabled = false;
    bool scrollEnabled = true;
    bool bounces = true;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    Point contentOffset() const { return bounds().origin; }
    // Moves the content and reports did-scroll (when it moved); animated, it then reports
    // did-end-scrolling-animation after the animation's 0.3 s.
    void setContentOffset(Point offset, bool animated = false);
    // The largest offset that still shows content: content size plus insets minus the frame.
    Point maxContentOffset() const;

    // --- a person's finger ---
    // A drag that stops at `offset` (clamped to the content): will-begin-dragging, did-scroll,
    // did-end-dragging without deceleration. A drag to the end starts the load-more footer.
    void drag(Point offset);
    // A swipe on a paging scroll view: one page on (+1, content moves left/up) or back (-1), with
    // will-begin-dragging, did-scroll, did-end-dragging (decelerating) and did-end-decelerating.
    // Returns false when there is no page that way (the finger still drags and lets go).
    bool swipePage(int direction);
    // Pulling the content down past the top and letting go: starts the refresh header.
    void pullDown();

    // Pull-down and load-more controls (one each; setting one replaces the old one).
    void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
    void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    const std::shared_ptr<RefreshFooter>& refreshFooter() const { return footer_; }

protected:
    // `p` moved inside the range of offsets the content allows.
    Point clamped(Point p) const;

private:
    bool horizontal() const;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<RefreshHeader> header_;
    std::shared_ptr<RefreshFooter> footer_;
};

}  // namespace kit::ui
