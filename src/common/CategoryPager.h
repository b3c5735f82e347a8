#pragma once
// A pager of child screens: a strip of titles (CategoryLabel, 90 points each) over a horizontally
// paged area with one page per title. The pages are child screens of the screen that shows the
// pager (kit containment), so each hears its own appearance calls; a page's view is made and placed
// the first time the area comes to rest on it (the first page's at once), which is when a list
// page sends its first request.
//
// Titles follow the area as it scrolls: at offset v pages (fraction r past page L) title L stands
// at scale 1 − r and title L + 1 at r, so halfway between two pages both stand at 0.5. When the
// area comes to rest on page p every other title drops to 0; a tap on a title scrolls the area to
// its page with animation.
//
//     pager = addOutlet<CategoryPager>(*view(), "pager", view()->bounds());
//     pager->onRest = [weak](int page) { ... NVC = ... };
//     pager->setPages(*this, {list0, list1, list2});   // titles: the pages' titles
#include "common/CategoryLabel.h"

#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

class CategoryPager : public kit::ui::View, public kit::ui::ScrollViewDelegate {
public:
    static constexpr double kTitleWidth = 90;
    static constexpr double kStripHeight = 40;

    // The strip across the top `kStripHeight` points of `frame`, the page area below it.
    explicit CategoryPager(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::ScrollView> smallScrollView;  // the title strip
    std::shared_ptr<kit::ui::ScrollView> bigScrollView;    // the page area (paging)
    std::vector<std::shared_ptr<CategoryLabel>> labels;    // the titles, in page order

    // After each rest, scroll the strip (animated) so that the title of the page is centred, as far
    // as the strip's content allows.
    bool centresTitleOnRest = false;
    // Runs after the area came to rest, with the page it rests on.
    std::function<void(int page)> onRest;

    // Makes `pages` child screens of `host` in this order, one title each (the page's title),
    // places the first page and selects its title. Call once.
    void setPages(kit::ui::ViewController& host, const std::vector<std::shared_ptr<kit::ui::ViewController>>& pages);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Page `index` (held by the host), or null.
    std::shared_ptr<kit::ui::ViewController> page(int index) const;

    // A tap on the title with this tag.
    void lblClick(int tag);
    void scrollViewDidScroll(kit::ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ui::ScrollView& scrollView) override;

private:
    std::vector<std::weak_ptr<kit::ui::ViewController>> pages_;
};
