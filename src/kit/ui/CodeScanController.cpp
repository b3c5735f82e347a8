/*
 * Builds the scanning screen's overlay once the view loads, placing everything from the view's
 * bounds at that time. The overlay has a square scan area, dimmed bands around it, an optional
 * outline, corner marks and an optional animation image, and none of its pieces takes touches.
 * Appearing starts the scan and shows the animation; disappearing stops it and hides it again.
 */
#include "kit/ui/CodeScanController.h"

#include <algorithm>

namespace kit::ui {

// The side is the width minus the offset on both sides, floored at 0. Example: width 320 and
// offset 60 give side 200; height 568 and centerUpOffset 44 put the centre at 240, so the top is
// at 140.
Rect CodeScanController::scanRetangleRect() {
    const Rect bounds = view()->bounds();
    const double side = std::max(0.0, bounds.size.width - 2 * style.xScanRetangleOffset);
    const double centreY = bounds.size.height / 2 - style.centerUpOffset;
    return {style.xScanRetangleOffset, centreY - side / 2, side, side};
}

namespace {

std::shared_ptr<View> filled(const Rect& frame, Color color) {
    auto v = std::make_shared<View>(frame);
    v->backgroundColor = color;
    v->userInteractionEnabled = false;
    return v;
}

}  // namespace

void CodeScanController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Rect bounds = view()->bounds();
    scanView = std::make_shared<View>(bounds);
    scanView->outletName = "scanView";
    scanView->userInteractionEnabled = false;
    view()->addSubview(scanView);

    const Rect f = scanRetangleRect();
    const double w = bounds.size.width, h = bounds.size.height;
    const Color dim = Color::black().withAlpha(style.alpha_notRecoginitonArea);
    // The four bands tile everything outside the square: full-width strips above and below, and
    // side strips level with it. Sizes are clamped at 0 when the square reaches an edge.
    scanView->addSubview(filled({0, 0, w, std::max(0.0, f.minY())}, dim));
    scanView->addSubview(filled({0, f.maxY(), w, std::max(0.0, h - f.maxY())}, dim));
    scanView->addSubview(filled({0, f.minY(), f.minX(), f.size.height}, dim));
    scanView->addSubview(filled({f.maxX(), f.minY(), std::max(0.0, w - f.maxX()), f.size.height}, dim));

    if (style.isNeedShowRetangle) {
        const Color line = style.colorRetangleLine;
        // Each outline edge is 1 point thick and lies just inside the square.
        scanView->addSubview(filled({f.minX(), f.minY(), f.size.width, 1}, line));
        scanView->addSubview(filled({f.minX(), f.maxY() - 1, f.size.width, 1}, line));
        scanView->addSubview(filled({f.minX(), f.minY(), 1, f.size.height}, line));
        scanView->addSubview(filled({f.maxX() - 1, f.minY(), 1, f.size.height}, line));
    }

    // The corner marks: each corner an arm along x and one along y, from the corner point inward.
    const double lw = style.photoframeLineW, aw = style.photoframeAngleW, ah = style.photoframeAngleH;
    // shift moves the marks outward: Inner keeps them inside the edge, On centres the line on it,
    // and any other style puts them fully outside.
    const double shift = style.photoframeAngleStyle == ScanAngleStyle::Inner ? 0
                         : style.photoframeAngleStyle == ScanAngleStyle::On ? lw / 2
                                                                            : lw;
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            // x, armY place the horizontal arm and armX, y the vertical one, so right and bottom
            // corners start an arm length or line width back from the far edge. Example: the
            // top-left corner with Inner starts both arms at (minX, minY).
            const double x = right ? f.maxX() + shift - aw : f.minX() - shift;
            const double y = bottom ? f.maxY() + shift - ah : f.minY() - shift;
            const double armY = bottom ? f.maxY() + shift - lw : f.minY() - shift;
            const double armX = right ? f.maxX() + shift - lw : f.minX() - shift;
            scanView->addSubview(filled({x, armY, aw, lw}, style.colorAngle));
            scanView->addSubview(filled({armX, y, lw, ah}, style.colorAngle));
        }
    }

    if (style.anmiationStyle != ScanAnimationStyle::None) {
        // NetGrid covers the whole square; any other animation is a 2-point strip at its top.
        const double animationHeight = style.anmiationStyle == ScanAnimationStyle::NetGrid ? f.size.height : 2;
        scanAnimation = std::make_shared<ImageView>(Rect{f.minX(), f.minY(), f.size.width, animationHeight},
                                                    Image::named(style.animationImage));
        scanAnimation->outletName = "scanAnimation";
        scanAnimation->hidden = true;  // shown while scanning
        scanView->addSubview(scanAnimation);
    }
}

void CodeScanController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    startScan();
}

void CodeScanController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    stopScan();
}

void CodeScanController::startScan() {
    scanning_ = true;
    // scanAnimation is null when the style has no animation, so only the flag changes then.
    if (scanAnimation) scanAnimation->hidden = false;
}

void CodeScanController::stopScan() {
    scanning_ = false;
    if (scanAnimation) scanAnimation->hidden = true;
}

}  // namespace kit::ui
