#pragma once
// The code-scanning screen: a camera preview under a scan frame with corner marks, the area outside
// the frame dimmed, and an animation inside it while scanning. Scanning starts when the screen has
// appeared and stops when it is about to disappear. Decoded codes would reach
// scanResultWithArray(), which does nothing unless a subclass handles them; there is no camera
// here, so nothing is ever decoded and the handler is never called.
//
// The look is `style`, set before the view loads. The view (outlet "scanView") fills the screen:
//  - the frame is square, `xScanRetangleOffset` from each side, its centre `centerUpOffset` above
//    the view's centre;
//  - outside it four views dim the preview (black at `alpha_notRecoginitonArea`);
//  - at each corner two arms `photoframeAngleW` by `photoframeAngleH` long and `photoframeLineW`
//    thick, inside, on or outside the frame's edge;
//  - the outline of the frame when `isNeedShowRetangle`;
//  - the animation (outlet "scanAnimation"): for a moving grid, `animationImage` over the frame.
#include "kit/ui/ImageView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

enum class ScanAngleStyle { Outer, On, Inner };
enum class ScanAnimationStyle { None, LineMove, NetGrid };

struct ScanViewStyle {
    double centerUpOffset = 44;
    double xScanRetangleOffset = 60;
    double alpha_notRecoginitonArea = 0.5;
    ScanAngleStyle photoframeAngleStyle = ScanAngleStyle::Outer;
    double photoframeLineW = 6;
    double photoframeAngleW = 24;
    double photoframeAngleH = 24;
    Color colorAngle = Color::rgb255(0, 167, 231);
    bool isNeedShowRetangle = true;
    Color colorRetangleLine = Color::white();
    ScanAnimationStyle anmiationStyle = ScanAnimationStyle::LineMove;
    std::string animationImage{};
};

// One decoded code.
struct ScanResult {
    std::string strScanned;
    std::string strBarCodeType;
    Image imgScanned{};  // the camera image, when the screen keeps it
};

class CodeScanController : public ViewController {
public:
    ScanViewStyle style;
    // Keep the camera image of each decoded code.
    bool isNeedScanImage = false;

    std::shared_ptr<View> scanView;
    std::shared_ptr<ImageView> scanAnimation;

    // The scan frame in the view's coordinates (loads the view).
    Rect scanRetangleRect();
    bool isScanning() const { return scanning_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Decoded codes; nothing by default.
    virtual void scanResultWithArray(const std::vector<ScanResult>& /*results*/) {}

protected:
    void startScan();
    void stopScan();

private:
    bool scanning_ = false;
};

}  // namespace kit::ui
