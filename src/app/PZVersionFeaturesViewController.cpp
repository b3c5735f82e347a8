/*
 * Lays the intro pages side by side in a paging scroll view. As the offset changes, it turns the
 * pages together like a wheel and cross-fades them. Pages are found again by their tag, kPageTag
 * plus the page index, so scrolling does nothing until viewDidLoad has added them. The controller
 * itself is the scroll view's delegate, and the last page carries the button that presents the
 * login screen.
 */
#include "app/PZVersionFeaturesViewController.h"

#include "account/LoginViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <numbers>

using kit::ui::Color;
using kit::ui::Rect;
using kit::ui::View;

namespace {

// One picture per page, in page order; the array's size ties the count of pictures to kPageCount.
const char* const kPictures[PZVersionFeaturesViewController::kPageCount] = {"4.jpg", "5.jpg", "3.jpg", "2.jpg"};

// The opacity is clamped because the fade formulas go outside 0 to 1 when the offset bounces past
// either end. For example, at x = 3.5W page 2's formula gives (3W − 3.5W)/W = −0.5.
void setOpacity(View& page, double opacity) { page.alpha = std::clamp(opacity, 0.0, 1.0); }

}  // namespace

void PZVersionFeaturesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const double W = kit::ui::mainScreenBounds().size.width;
    const double H = kit::ui::mainScreenBounds().size.height;

    view()->backgroundColor = Color::rgb255(140, 255, 255);
    auto scrollView = std::make_shared<kit::ui::ScrollView>(Rect{0, 0, W, H});
    scrollView->pagingEnabled = true;
    scrollView->bounces = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->contentSize = {kPageCount * W, H};
    scrollView->setDelegate(std::static_pointer_cast<kit::ui::ScrollViewDelegate>(kit::ui::sharedFrom(this)));
    view()->addSubview(scrollView);

    std::shared_ptr<View> firstPage;
    for (int i = 0; i < kPageCount; ++i) {
        // Each page is twice the screen's height, with its picture in the top half. Its centre
        // therefore lies on the screen's bottom edge, which is the point the wheel turns about.
        auto page = std::make_shared<View>(Rect{i * W, 0, W, 2 * H});
        page->tag = kPageTag + i;
        page->addSubview(std::make_shared<kit::ui::ImageView>(Rect{0, 0, W, H}, kit::ui::Image::named(kPictures[i])));
        scrollView->addSubview(page);
        // Only the first page is visible before any scroll; the others start fully transparent.
        if (i != 0) page->alpha = 0;
        if (i == 0) firstPage = page;
        if (i == kPageCount - 1) {
            auto button = std::make_shared<kit::ui::Button>(Rect{(W - 130) / 2, H - 70, 130, 35});
            button->backgroundColor = Color::rgb255(7, 57, 61);
            button->titleFontSize = 15;
            button->setTitle("立即体验");
            button->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
                if (auto self = weak.lock()) self->ClickToRemove();
            });
            page->addSubview(button);
        }
    }
    // The first page was added first, so it lies under the others; this puts it on top before the
    // first scroll.
    scrollView->bringSubviewToFront(firstPage);
}

void PZVersionFeaturesViewController::scrollViewDidScroll(kit::ui::ScrollView& scrollView) {
    const double W = kit::ui::mainScreenBounds().size.width;
    const double H = kit::ui::mainScreenBounds().size.height;
    const double x = scrollView.contentOffset().x;
    std::shared_ptr<View> pages[kPageCount];
    for (int k = 0; k < kPageCount; ++k) pages[k] = scrollView.viewWithTag(kPageTag + k);
    // If any page is not found, the call does nothing.
    if (std::ranges::any_of(pages, [](const auto& page) { return page == nullptr; })) return;

    // The wheel: page k stands upright when x = k·W, all turning about the bottom centre.
    const double theta = -(x / W) * std::numbers::pi / 2;
    for (int k = 0; k < kPageCount; ++k) {
        // Each page is set a quarter turn further on than the one before. At x = W, page 1's angle
        // is −π/2 + π/2 = 0, so it stands upright, while page 0 lies at −π/2, on its side.
        pages[k]->transform = kit::ui::Transform::rotationBy(theta + k * std::numbers::pi / 2);
        // The centres follow the offset, so the wheel stays in place on the screen while the
        // content scrolls.
        pages[k]->setCenter({x + W / 2, H});
    }

    // The page nearest the offset goes on top; for example, x = 1.2W is less than 1.5W, so page 1
    // is in front.
    const int front = x < W / 2 ? 0 : x < 3 * W / 2 ? 1 : x < 5 * W / 2 ? 2 : 3;
    scrollView.bringSubviewToFront(pages[front]);

    // Cross-fading. Each page's opacity depends on x alone: a page outside the range where it
    // fades is fully transparent, as a continuous drag would have left it, so that an offset that
    // jumps (a page turned in one step) leaves no earlier page showing.
    const double a = std::min(1.5 * x, W);
    setOpacity(*pages[0], x < W ? (W - a) / W : 0);
    setOpacity(*pages[1], x <= W ? a / W : x <= 2 * W ? (2 * W - x) / W : 0);
    setOpacity(*pages[2], x <= W ? 0 : x <= 2 * W ? (x - W) / W : (3 * W - x) / W);
    setOpacity(*pages[3], x > 2 * W ? (x - 2 * W) / W : 0);
}

void PZVersionFeaturesViewController::ClickToRemove() {
    presentViewController(std::make_shared<LoginViewController>(), true);
    view()->removeFromSuperview();
}
