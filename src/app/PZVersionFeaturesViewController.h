#pragma once
// The first-run intro: four full-screen pictures standing on a wheel that turns about the bottom
// centre of the screen as the person swipes, the page being left fading out while the next fades
// in. The last page's button "立即体验" opens the login screen.
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

class PZVersionFeaturesViewController : public kit::ui::ViewController, public kit::ui::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 4;
    static constexpr int kPageTag = 10000;  // page view i has the tag kPageTag + i

    void viewDidLoad() override;
    // The wheel rule, run on every change of the scroll view's offset.
    void scrollViewDidScroll(kit::ui::ScrollView& scrollView) override;
    // The button's action: presents the login screen, then takes the intro's view away.
    void ClickToRemove();
};
