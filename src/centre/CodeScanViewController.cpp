/*
 * Sets up the scanner screen on top of kit's scanning controller. scanStyle picks the frame's look
 * from the screen height alone. viewDidLoad lets the base load first, then paints the view black,
 * turns on isNeedScanImage, builds the prompt and lifts it above the views the base made. The
 * appear and disappear hooks call the base first and then swap the navigation bar's background
 * image.
 */
#include "centre/CodeScanViewController.h"

#include "kit/ui/NavigationController.h"

kit::ui::ScanViewStyle CodeScanViewController::scanStyle(double screenHeight) {
    kit::ui::ScanViewStyle style;
    // Only the two offsets depend on height; every other field is the same on every screen.
    const bool small = screenHeight <= 480;
    style.centerUpOffset = small ? 40 : 60;
    style.xScanRetangleOffset = small ? 20 : 30;
    style.alpha_notRecoginitonArea = 0.6;
    style.photoframeAngleStyle = kit::ui::ScanAngleStyle::Inner;
    style.photoframeLineW = 2;
    style.photoframeAngleW = 16;
    style.photoframeAngleH = 16;
    style.isNeedShowRetangle = false;
    style.anmiationStyle = kit::ui::ScanAnimationStyle::NetGrid;
    style.animationImage = "qrcode_scan_full_net";
    return style;
}

void CodeScanViewController::viewDidLoad() {
    CodeScanController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::black();
    isNeedScanImage = true;
    drawTitle();
    // The base has already added its views, so the prompt would otherwise sit under them.
    view()->bringSubviewToFront(topTitle);
}

void CodeScanViewController::drawTitle() {
    // The guard keeps a second call from adding a second label.
    if (topTitle) return;
    const double width = view()->width();
    topTitle = std::make_shared<kit::ui::Label>();
    topTitle->outletName = "topTitle";
    topTitle->setBounds({0, 0, 145, 60});
    topTitle->setCenter({width / 2, 50});
    // This threshold is not scanStyle's 480: a screen 568 high keeps the large frame but gets the
    // raised, smaller prompt.
    if (view()->height() <= 568) {
        topTitle->setCenter({width / 2, 38});
        topTitle->fontSize = 14;
    }
    topTitle->textAlignment = kit::ui::TextAlignment::Center;
    topTitle->numberOfLines = 0;
    topTitle->text = "将取景框对准二维码即可自动扫描";
    topTitle->textColor = kit::ui::Color::white();
    view()->addSubview(topTitle);
}

void CodeScanViewController::viewWillAppear(bool animated) {
    CodeScanController::viewWillAppear(animated);
    // Only when the page is on a navigation controller; without one the bar is left alone.
    if (auto navigation = navigationController()) navigation->navigationBar.backgroundImage = "NAbg";
}

void CodeScanViewController::viewWillDisappear(bool animated) {
    CodeScanController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->navigationBar.backgroundImage = "NAbg_white";
}
