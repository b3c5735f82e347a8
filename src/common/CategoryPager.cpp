/*
 * Builds the title strip and the paged area, then keeps them in step through the scroll delegate
 * calls. setPages makes the pager the area's delegate, adopts the pages as children and makes one
 * tappable title per page; scrollViewDidScroll fades titles during motion, and both end-of-scroll
 * calls go through scrollViewDidEndScrollingAnimation, which settles the titles, places the
 * resting page's view and reports the page.
 */
#include "common/CategoryPager.h"

#include "kit/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

using kit::ui::Rect;
using kit::ui::ScrollView;

CategoryPager::CategoryPager(const Rect& frame) : View(frame) {
    smallScrollView = std::make_shared<ScrollView>(Rect{0, 0, frame.size.width, kStripHeight});
    smallScrollView->outletName = "smallScrollView";
    smallScrollView->showsHorizontalScrollIndicator = false;
    addSubview(smallScrollView);
    bigScrollView = std::make_shared<ScrollView>(
        Rect{0, kStripHeight, frame.size.width, std::max(0.0, frame.size.height - kStripHeight)});
    bigScrollView->outletName = "bigScrollView";
    bigScrollView->pagingEnabled = true;
    bigScrollView->bounces = false;
    bigScrollView->showsHorizontalScrollIndicator = false;
    addSubview(bigScrollView);
}

std::shared_ptr<kit::ui::ViewController> CategoryPager::page(int index) const {
    // pages_ holds the pages weakly; once the host drops one, this gives null for it.
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)].lock() : nullptr;
}

void CategoryPager::setPages(kit::ui::ViewController& host,
                             const std::vector<std::shared_ptr<kit::ui::ViewController>>& pages) {
    // shared_from_this needs the pager to be owned by a shared pointer already when this runs.
    bigScrollView->setDelegate(std::static_pointer_cast<CategoryPager>(shared_from_this()));
    const std::weak_ptr<View> weakSelf = weak_from_this();
    for (const auto& page : pages) {
        host.addChildViewController(page);
        pages_.push_back(page);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto label = std::make_shared<CategoryLabel>(
            Rect{kTitleWidth * static_cast<double>(i), 0, kTitleWidth, smallScrollView->height()});
        label->setContent(pages[i]->title);
        label->tag = static_cast<int>(i);
        // The tap handler holds the pager weakly and reads the tapped view's tag, which is the
        // page index set just above.
        label->addGestureRecognizer(std::make_shared<kit::ui::TapGestureRecognizer>([weakSelf](kit::ui::GestureRecognizer& tap) {
            auto self = std::static_pointer_cast<CategoryPager>(weakSelf.lock());
            if (self && tap.view()) self->lblClick(tap.view()->tag);
        }));
        smallScrollView->addSubview(label);
        // After the loop the strip's content is kTitleWidth times the page count wide.
        smallScrollView->contentSize = {kTitleWidth * static_cast<double>(i + 1), 0};
        labels.push_back(label);
    }
    bigScrollView->contentSize = {static_cast<double>(pages.size()) * bigScrollView->width(), 0};
    if (pages.empty()) return;
    pages.front()->view()->setFrame(bigScrollView->bounds());
    bigScrollView->addSubview(pages.front()->view());
    labels.front()->setScale(1);
}

void CategoryPager::lblClick(int tag) {
    // Example: tag 2 on a 320-wide area scrolls to x 640.
    const double x = tag * bigScrollView->width();
    bigScrollView->setContentOffset({x, bigScrollView->contentOffset().y}, true);
}

void CategoryPager::scrollViewDidScroll(ScrollView& scrollView) {
    if (scrollView.width() <= 0 || labels.empty()) return;
    // Example: offset 480 on a 320-wide area gives value 1.5, so title 1 and title 2 both get
    // scale 0.5.
    const double value = std::abs(scrollView.contentOffset().x / scrollView.width());
    const auto left = static_cast<std::size_t>(value);
    const double right = value - static_cast<double>(left);
    if (left < labels.size()) labels[left]->setScale(1 - right);
    if (left + 1 < labels.size()) labels[left + 1]->setScale(right);
}

void CategoryPager::scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {
    if (scrollView.width() <= 0 || pages_.empty()) return;
    // The index is truncated and clamped to the page range, so a rest past either end still names
    // a real page.
    const int index = std::clamp(static_cast<int>(std::max(0.0, scrollView.contentOffset().x / scrollView.width())), 0,
                                 pageCount() - 1);
    if (centresTitleOnRest) {
        const auto& title = labels[static_cast<std::size_t>(index)];
        // The farthest the strip can scroll; 0 when all its titles fit.
        const double most = std::max(0.0, smallScrollView->contentSize.width - smallScrollView->width());
        const double x = std::clamp(title->centerX() - smallScrollView->width() / 2, 0.0, most);
        smallScrollView->setContentOffset({x, smallScrollView->contentOffset().y}, true);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (static_cast<int>(i) != index) labels[i]->setScale(0);
    }
    // A page's view is placed only while it is unloaded or outside any view, so later rests on
    // that page reuse the placed view.
    if (auto page = this->page(index); page && (!page->isViewLoaded() || !page->view()->superview())) {
        page->view()->setFrame(scrollView.bounds());
        scrollView.addSubview(page->view());
    }
    if (onRest) onRest(index);
}

void CategoryPager::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    // A rest after a swipe takes the same path as a rest after an animated scroll.
    scrollViewDidEndScrollingAnimation(scrollView);
}
