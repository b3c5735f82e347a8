#pragma once
// The code scanner the owner's-centre header opens: kit's scanning screen on black with the prompt
// "将取景框对准二维码即可自动扫描" (topTitle, made once) above the frame; the navigation bar's
// background is "NAbg" while it shows and "NAbg_white" after it. Decoded codes are not handled.
#include "kit/ui/CodeScanController.h"
#include "kit/ui/Label.h"

#include <memory>

class CodeScanViewController : public kit::ui::CodeScanController {
public:
    std::shared_ptr<kit::ui::Label> topTitle;

    // The frame's look for a screen this high: the frame's centre 60 points above the view's
    // centre with 30-point side margins (40 and 20 on screens at most 480 high), the rest dimmed
    // at 0.6, corner arms 16 by 16 of width 2 inside the frame, no outline, the moving grid
    // "qrcode_scan_full_net".
    static kit::ui::ScanViewStyle scanStyle(double screenHeight);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The prompt, 145 by 60, centred at half the width and 50 from the top (38 and the font of
    // size 14 on screens at most 568 high); nothing when it exists.
    void drawTitle();
};
