// The share code and the code scanner.
#include "centre/CentreFixture.h"

#include "centre/CodeScanViewController.h"
#include "centre/ScanViewController.h"
#include "centre/ShareCodeViewController.h"

namespace centre_test {
namespace {

// The fixture adds nothing. Tests that need the running app call `start()` themselves, and the
// style and prompt tests work without it.
class ShareAndScanTest : public CentreFixture {};

// Only a non-empty string result becomes the image address. An empty string, a number, an object
// and null all leave the address empty with the placeholder image.
TEST_F(ShareAndScanTest, TheShareCodeShowsTheAnswersAddressOrThePlaceholder) {
    struct Case {
        Json result;
        std::string image;  // the address asked for; "" for the placeholder alone
    };
    const Case cases[] = {
        {"http://img/qr.png", "http://img/qr.png"},
        {"", ""},
        {12345, ""},
        {Json::object(), ""},
        {nullptr, ""},
    };
    // The app starts once. Each case replaces the route, opens row 11 and goes back, so every
    // opening fetches again.
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.dump());
        service.on(kShareCode).reply({{"status", 1}, {"result", c.result}});
        command("row 11");
        auto share = std::dynamic_pointer_cast<ShareCodeViewController>(visibleScreen());
        ASSERT_TRUE(share);
        EXPECT_EQ(share->shareimageIV->imageURL(), c.image);
        if (c.image.empty()) {
            EXPECT_EQ(share->shareimageIV->image.name, "placeholder");
        }
        command("back");
    }
}

// After a 500 the alert shows and the centre stays. The next answer has no `status` and still
// opens the share screen, so a failure does not block the row.
TEST_F(ShareAndScanTest, AFailedShareCodeRequestSaysSoAndTheRowWorksAgain) {
    start();
    service.on(kShareCode).replyStatus(500);
    command("row 11");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_EQ(visibleScreen(), centre());
    service.on(kShareCode).reply({{"result", "http://img/qr.png"}});
    command("row 11");
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareCodeViewController>(visibleScreen()));
}

// A height of 480 gives offsets 40 and 20, while 568 and 667 both give 60 and 30. Every other
// style value stays the same at each height.
TEST_F(ShareAndScanTest, TheScanFrameFollowsTheScreenHeight) {
    struct Case {
        double height;
        double above, margin;
    };
    for (const Case c : {Case{480, 40, 20}, Case{568, 60, 30}, Case{667, 60, 30}}) {
        SCOPED_TRACE(c.height);
        const auto style = CodeScanViewController::scanStyle(c.height);
        EXPECT_EQ(style.centerUpOffset, c.above);
        EXPECT_EQ(style.xScanRetangleOffset, c.margin);
        EXPECT_EQ(style.alpha_notRecoginitonArea, 0.6);
        EXPECT_EQ(style.photoframeAngleStyle, kit::ui::ScanAngleStyle::Inner);
        EXPECT_EQ(style.photoframeLineW, 2);
        EXPECT_EQ(style.photoframeAngleW, 16);
        EXPECT_EQ(style.photoframeAngleH, 16);
        EXPECT_FALSE(style.isNeedShowRetangle);
        EXPECT_EQ(style.anmiationStyle, kit::ui::ScanAnimationStyle::NetGrid);
        EXPECT_EQ(style.animationImage, "qrcode_scan_full_net");
    }
}

// A scanner on a screen of the given height.
class SizedScanner : public CodeScanViewController {
public:
    // The stored height becomes the loaded view's height, so layout can be tested at any height
    // without a window.
    explicit SizedScanner(double height) : height_(height) {}
    // The view is 320 wide, which puts the prompt's horizontal centre at 160.
    void loadView() override { setView(std::make_shared<kit::ui::View>(kit::ui::Rect{0, 0, 320, height_})); }

private:
    double height_;
};

// The prompt is 145 by 60 at each height. At 480 and 568 its centre y is 38 with font 14, and at
// 667 its centre y is 50 with the label's default font.
TEST_F(ShareAndScanTest, ThePromptIsMadeOnceAndPlacedByTheScreenHeight) {
    struct Case {
        double height;
        double centreY, font;
    };
    for (const Case c : {Case{480, 38, 14}, Case{568, 38, 14}, Case{667, 50, kit::ui::Label().fontSize}}) {
        SCOPED_TRACE(c.height);
        auto scanner = std::make_shared<SizedScanner>(c.height);
        // Asking for the view loads it, and by the check below the prompt is then already built.
        scanner->view();
        ASSERT_TRUE(scanner->topTitle);
        EXPECT_EQ(scanner->topTitle->bounds().size, (kit::ui::Size{145, 60}));
        EXPECT_EQ(scanner->topTitle->center(), (kit::ui::Point{160, c.centreY}));
        EXPECT_EQ(scanner->topTitle->fontSize, c.font);
        EXPECT_EQ(scanner->topTitle->text, "将取景框对准二维码即可自动扫描");
        EXPECT_EQ(scanner->topTitle->numberOfLines, 0);
        // Being the last subview means the prompt is drawn above the rest.
        EXPECT_EQ(scanner->view()->subviews().back(), scanner->topTitle);  // in front
        const auto prompt = scanner->topTitle;
        // A second `drawTitle` call keeps the same label and does not add it to the view again.
        scanner->drawTitle();
        EXPECT_EQ(scanner->topTitle, prompt);
        EXPECT_EQ(std::count(scanner->view()->subviews().begin(), scanner->view()->subviews().end(), prompt), 1);
    }
}

// The bar's background is preset to "something" so that both the value set on opening and the
// value set on going back are seen to overwrite it.
TEST_F(ShareAndScanTest, TheScannerScansWhileShownAndSetsTheBarBackground) {
    start();
    auto stack = centre()->navigationController();
    stack->navigationBar.backgroundImage = "something";
    tap("scanButton");
    auto scanner = std::dynamic_pointer_cast<CodeScanViewController>(visibleScreen());
    ASSERT_TRUE(scanner);
    // Opening the scanner sets the bar image "NAbg", and going back sets "NAbg_white".
    EXPECT_EQ(stack->navigationBar.backgroundImage, "NAbg");
    EXPECT_TRUE(scanner->isScanning());
    EXPECT_TRUE(scanner->isNeedScanImage);
    EXPECT_EQ(scanner->view()->backgroundColor, kit::ui::Color::black());
    const std::string text = screenText();
    EXPECT_NE(text.find("image scanAnimation \"qrcode_scan_full_net\""), std::string::npos) << text;
    EXPECT_NE(text.find("将取景框对准二维码即可自动扫描"), std::string::npos) << text;
    command("back");
    EXPECT_FALSE(scanner->isScanning());
    EXPECT_EQ(stack->navigationBar.backgroundImage, "NAbg_white");
    // The other scanning screen stands empty; nothing opens it.
    EXPECT_TRUE(std::make_shared<ScanViewController>()->view()->subviews().empty());
    // A second opening builds a new screen with a prompt of its own.
    tap("scanButton");
    // The second tap gives a new scanner instance, not the one that was shown before.
    auto again = std::dynamic_pointer_cast<CodeScanViewController>(visibleScreen());
    ASSERT_TRUE(again);
    EXPECT_NE(again, scanner);
    EXPECT_NE(again->topTitle, scanner->topTitle);
}

}  // namespace
}  // namespace centre_test
