/*
 * Checks several widgets: ImageView loading, the auto-turning ImageCarousel, PickerView, WebView
 * loads, ProgressOverlay, CollectionView flow layout and reuse, ImagePickerController,
 * StarRatingView scores, and the code scanner's drawing and scanning state. The fixture replaces
 * ImageLoader's fetch with one that counts requests per address and parks their completions, so
 * each test decides when and how a load ends by calling finish. The image cache and registered
 * sizes are cleared around each test so they do not leak between tests. Clock-driven behaviour
 * moves only on advance, and queued tasks run only on pump.
 */
#include "UiFixture.h"

#include "kit/ui/CodeScanController.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/StarRatingView.h"
#include "kit/ui/WebView.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace uitest {
namespace {

using namespace kit::ui;

// Image loads answered by hand: `finish(address, ok)` completes the fetch of `address`.
class WidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The cache is cleared before the fetch is set, so every address starts uncached.
        ImageLoader::shared().clearCache();
        // Records the completion instead of running it; a second request for the same address
        // replaces the stored completion.
        ImageLoader::shared().setFetch([this](const std::string& address, std::function<void(bool)> done) {
            ++fetches[address];
            pending[address] = std::move(done);
        });
    }
    void TearDown() override {
        // Setting an empty fetch unhooks the lambda that captures this before the fixture is
        // destroyed.
        ImageLoader::shared().setFetch({});
        ImageLoader::shared().clearCache();
        Image::clearRegisteredSizes();
        UiTest::TearDown();
    }
    // The completion is moved out and erased before it runs, so a new fetch it starts for the same
    // address is not erased. at throws std::out_of_range if nothing is pending for the address.
    void finish(const std::string& address, bool ok) {
        auto done = std::move(pending.at(address));
        pending.erase(address);
        done(ok);
    }

    std::map<std::string, int> fetches;
    std::map<std::string, std::function<void(bool)>> pending;
};

TEST_F(WidgetsTest, ImageViewShowsThePlaceholderUntilItsLatestImageLoads) {
    // A loaded image reports this registered size, which is checked below as 640 by 320.
    Image::registerSize("http://h/a.png", {640, 320});
    auto view = std::make_shared<ImageView>();
    std::optional<Image> reported;
    view->setImageWithURL("http://h/a.png", "placeholder", [&](std::optional<Image> image) { reported = image; });
    EXPECT_EQ(view->image.name, "placeholder");
    view->setImageWithURL("http://h/b.png", "placeholder");  // reused for another address
    finish("http://h/a.png", true);
    EXPECT_EQ(view->image.name, "placeholder");  // a stale load does not show
    // The first request's callback still receives the loaded image, even though the view no longer
    // shows it.
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->size, (Size{640, 320}));
    finish("http://h/b.png", false);
    EXPECT_EQ(view->image.name, "placeholder");  // a failed load keeps the placeholder

    view->setImageWithURL("http://h/a.png", "placeholder");  // cached: at once, no fetch
    EXPECT_EQ(view->image.name, "http://h/a.png");
    // The count stays at 1 because the successful load was cached.
    EXPECT_EQ(fetches["http://h/a.png"], 1);
    view->setImageWithURL("http://h/b.png", "placeholder");  // failures are tried again
    EXPECT_EQ(fetches["http://h/b.png"], 2);
}

TEST_F(WidgetsTest, CarouselTurnsOnTheClockAndReportsTaps) {
    auto carousel = std::make_shared<ImageCarousel>(Rect{0, 0, 375, 250}, "placeholder");
    // Three local images; the first shows at once.
    carousel->setLocalizationImageNamesGroup({"4.jpg", "5.jpg", "3.jpg"});
    carousel->setAutoScrollTimeInterval(3.0);
    EXPECT_EQ(carousel->imageView()->image.name, "4.jpg");
    // With 3 s between turns, 5.9 s gives one turn and 6.1 s gives two, and the page control
    // follows the index. The turn at 9.1 s wraps from 2 back to 0.
    advance(5.9);
    EXPECT_EQ(carousel->currentIndex(), 1);
    advance(0.2);
    EXPECT_EQ(carousel->currentIndex(), 2);
    EXPECT_EQ(carousel->pageControl()->currentPage, 2);
    advance(3);
    EXPECT_EQ(carousel->currentIndex(), 0);  // wraps round

    int tapped = -1;
    carousel->didSelectItemAtIndex = [&](int index) { tapped = index; };
    // Swiping back from index 0 wraps to the last image, 2, which the tap then reports.
    EXPECT_TRUE(carousel->swipe(-1));
    EXPECT_TRUE(carousel->handleTap());
    EXPECT_EQ(tapped, 2);

    carousel.reset();  // its timer goes with it
    EXPECT_EQ(kit::RunLoop::main().activeTimers(), 0u);
}

TEST_F(WidgetsTest, PickerSelectsFromCodeSilentlyAndTellsAPersonsPick) {
    struct Reasons : PickerViewDataSource, PickerViewDelegate {
        std::vector<std::string> picked;
        int numberOfComponentsInPickerView(PickerView&) override { return 1; }
        int numberOfRowsInComponent(PickerView&, int) override { return 3; }
        std::shared_ptr<View> viewForRow(PickerView&, int row, int, std::shared_ptr<View> reusing) override {
            // Reuses the given view when there is one, so that view must be a Label for the cast
            // below.
            auto label = reusing ? reusing : std::make_shared<Label>(Rect{0, 0, 100, 30});
            std::static_pointer_cast<Label>(label)->text = "理由" + std::to_string(row);
            return label;
        }
        void didSelectRow(PickerView& p, int row, int) override { picked.push_back(p.textForRow(row, 0)); }
    };
    auto reasons = std::make_shared<Reasons>();
    auto picker = std::make_shared<PickerView>(Rect{0, 467, 375, 200});
    picker->setDataSource(reasons);
    picker->setDelegate(reasons);
    // selectRow from code changes the selection but calls no delegate method.
    picker->selectRow(2, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_TRUE(reasons->picked.empty());
    // A person's pick of row 1 is reported with the text viewForRow gave that row. Row 3 lies past
    // the three rows and is refused.
    EXPECT_TRUE(picker->userSelectRow(1, 0));
    EXPECT_FALSE(picker->userSelectRow(3, 0));
    EXPECT_EQ(reasons->picked, std::vector<std::string>{"理由1"});
}

TEST_F(WidgetsTest, WebViewReportsTheLatestLoadAsATask) {
    struct Finish : WebViewDelegate {
        std::vector<std::string> loaded;
        void webViewDidFinishLoad(WebView& w) override { loaded.push_back(w.address()); }
    };
    auto finished = std::make_shared<Finish>();
    auto web = std::make_shared<WebView>(Rect{0, 0, 375, 667});
    web->delegate = finished;
    // Two loads are made back to back. Only the latest is reported when pump runs the queued task,
    // and isLoading stays true until then.
    web->loadRequest("http://h/one");
    web->loadRequest("http://h/two");
    EXPECT_TRUE(web->isLoading());
    pump();
    EXPECT_EQ(finished->loaded, std::vector<std::string>{"http://h/two"});
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WidgetsTest, OverlayCoversItsViewUntilHidden) {
    auto page = std::make_shared<View>(Rect{0, 0, 375, 667});
    auto hud = ProgressOverlay::show(*page, "Loading...");
    // The overlay covers the whole bounds of the page it is shown on.
    EXPECT_EQ(hud->frame(), page->bounds());
    EXPECT_TRUE(hud->isShowing());
    // An animated hide stops showing at once, but the overlay leaves the page only after the fade,
    // which 0.3 s covers.
    hud->hide(true);
    EXPECT_FALSE(hud->isShowing());  // faded at once
    EXPECT_EQ(hud->superview(), page.get());
    advance(0.3);
    EXPECT_EQ(hud->superview(), nullptr);

    auto toast = ProgressOverlay::show(*page, "已复制", ProgressOverlayMode::Text);
    // Without animation the toast hides exactly at 1.5 s: it is still showing at 1.4 and gone at
    // 1.5.
    toast->hideAfterDelay(false, 1.5);
    advance(1.4);
    EXPECT_TRUE(toast->isShowing());
    advance(0.1);
    EXPECT_FALSE(toast->isShowing());
}

TEST_F(WidgetsTest, GridFlowsItemsTwoToALineUnderItsHeader) {
    struct Goods : CollectionViewDataSource {
        int numberOfItemsInSection(CollectionView&, int) override { return 5; }
        std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, IndexPath p) override {
            return c.dequeueReusableCellWithReuseIdentifier("cell", p);
        }
        std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& c,
                                                                                  const std::string& kind,
                                                                                  IndexPath p) override {
            return c.dequeueReusableSupplementaryViewOfKind(kind, "header", p);
        }
    };
    CollectionViewFlowLayout layout;
    // Items are 375 * 0.5 - 15 = 172.5 wide, so two fit between the 10 insets with 5 between them,
    // at x = 10 and x = 10 + 172.5 + 5 = 187.5.
    layout.itemSize = {375 * 0.5 - 15, 250};
    layout.sectionInset = {10, 10, 10, 10};
    layout.minimumLineSpacing = 5;
    layout.minimumInteritemSpacing = 5;
    layout.headerReferenceSize = {375, 300};
    auto grid = std::make_shared<CollectionView>(Rect{0, 0, 375, 667}, layout);
    auto goods = std::make_shared<Goods>();
    int headersMade = 0;
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
    grid->registerSupplementaryView(CollectionView::elementKindSectionHeader, "header", [&] {
        ++headersMade;
        return std::make_shared<CollectionReusableView>();
    });
    grid->setDataSource(goods);
    // Item 1 is on the first line at y = 300 (header) + 10 (inset) = 310. Item 2 starts the second
    // line at 310 + 250 + 5 = 565.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}), (Rect{10 + 172.5 + 5, 310, 172.5, 250}));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), (Rect{10, 565, 172.5, 250}));
    // Five items make three lines: 300 + 10 + 750 + 10 of spacing + 10 = 1080.
    EXPECT_EQ(grid->contentSize.height, 300 + 10 + 3 * 250 + 2 * 5 + 10);
    EXPECT_EQ(grid->visibleCells().size(), 4u);  // the fifth item lies below the frame
    EXPECT_EQ(headersMade, 1);
    grid->drag({0, 800});  // the header scrolls away, then comes back: the same one is reused
    grid->layoutIfNeeded();
    grid->drag({0, 0});
    grid->layoutIfNeeded();
    EXPECT_EQ(headersMade, 1);
}

TEST_F(WidgetsTest, GridReusesTheCellsOfItemsScrolledAway) {
    struct Items : CollectionViewDataSource {
        int numberOfItemsInSection(CollectionView&, int) override { return 10; }
        std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, IndexPath p) override {
            return c.dequeueReusableCellWithReuseIdentifier("cell", p);
        }
    };
    CollectionViewFlowLayout layout;  // two items a line, five lines of 100
    layout.itemSize = {175, 100};
    layout.minimumLineSpacing = 0;
    // Items 175 wide fit two to a 375 line, and lines are 100 high, so the 200-high frame shows
    // two lines, four items.
    auto grid = std::make_shared<CollectionView>(Rect{0, 0, 375, 200}, layout);
    auto items = std::make_shared<Items>();
    int made = 0;
    grid->registerCell("cell", [&] {
        ++made;
        return std::make_shared<CollectionViewCell>();
    });
    grid->setDataSource(items);
    EXPECT_EQ(grid->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    // At offset 300 the frame covers y 300..500, the lines holding items 6..9. The first four
    // cells are reused for them, so made stays at 4.
    grid->drag({0, 300});
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 6}, {0, 7}, {0, 8}, {0, 9}}));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(grid->subviews().size(), 4u);  // the cells given back left the grid
}

TEST_F(WidgetsTest, ImagePickerHandsTheChosenFileToItsDelegate) {
    struct Chooser : ImagePickerControllerDelegate {
        ImagePickerInfo info;
        void didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo& i) override {
            info = i;
            picker.dismissViewController(true);
        }
    };
    // A real file is written to the temp directory, because choose refuses a path with no file
    // behind it, as the .missing case shows.
    const auto file = std::filesystem::temp_directory_path() / "kit-ui-avatar.png";
    std::ofstream(file) << "png";
    auto chooser = std::make_shared<Chooser>();
    auto picker = std::make_shared<ImagePickerController>();
    picker->delegate = chooser;
    EXPECT_FALSE(picker->choose(file.string() + ".missing"));
    // The delegate receives the file path, an image named after the file and a fixed reference
    // URL, and dismisses the picker itself.
    EXPECT_TRUE(picker->choose(file));
    EXPECT_EQ(chooser->info.filePath, file);
    EXPECT_EQ(chooser->info.originalImage.name, file.string());
    EXPECT_EQ(chooser->info.referenceURL, "assets-library://asset/asset.PNG?ext=PNG");
    std::filesystem::remove(file);
}

TEST_F(WidgetsTest, RatingReportsATouchAsAShareOfTheRowToTwoDecimals) {
    struct Grade : StarRatingViewDelegate {
        std::vector<float> scores;
        void score(StarRatingView&, float s) override { scores.push_back(s); }
    };
    auto grade = std::make_shared<Grade>();
    auto stars = std::make_shared<StarRatingView>(Rect{8, 8, 150, 35});
    stars->delegate = grade;
    // Setting the score from code reports nothing, so only the three touches appear in the log.
    stars->setScore(0, true);
    // Touches are measured from the row's own left edge across its width of 150. 120 / 150 = 0.8,
    // 118.4 / 150 = 0.7893 rounds to 0.79, and 400 past the end is capped at 1.0.
    stars->touchAt(120);
    stars->touchAt(118.4);
    stars->touchAt(400);
    EXPECT_EQ(grade->scores, (std::vector<float>{0.8f, 0.79f, 1.0f}));
    EXPECT_GT(static_cast<double>(grade->scores[0]), 0.8);  // widened, the single-precision 0.8 lies above 0.8
}

// The scanner draws its frame from the style, dims the rest and scans only while on screen.
TEST_F(WidgetsTest, ScannerDrawsItsFrameAndScansWhileOnScreen) {
    auto scanner = std::make_shared<CodeScanController>();
    scanner->style.centerUpOffset = 60;
    scanner->style.xScanRetangleOffset = 30;
    scanner->style.alpha_notRecoginitonArea = 0.6;
    scanner->style.photoframeAngleStyle = ScanAngleStyle::Inner;
    scanner->style.photoframeLineW = 2;
    scanner->style.photoframeAngleW = scanner->style.photoframeAngleH = 16;
    scanner->style.isNeedShowRetangle = false;
    scanner->style.anmiationStyle = ScanAnimationStyle::NetGrid;
    scanner->style.animationImage = "grid";
    const Rect frame = scanner->scanRetangleRect();
    // The square's side is 375 - 2 * 30 = 315. Its top is the screen's middle, 333.5, less the 60
    // upward offset, less half the side, 157.5.
    EXPECT_EQ(frame, (Rect{30, 333.5 - 60 - 157.5, 315, 315}));
    // four dimming views, eight arms inside the frame, the grid over it
    const auto& parts = scanner->scanView->subviews();
    // Dimming views come first, then the eight inner arms, then the animation view; the index
    // ranges below rely on that order.
    ASSERT_EQ(parts.size(), 4u + 8u + 1u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(parts[i]->backgroundColor, Color::black().withAlpha(0.6));
    for (std::size_t i = 4; i < 12; ++i) {
        const Rect arm = parts[i]->frame();
        // Each inner arm is 2 by 16 and lies wholly inside the frame.
        EXPECT_TRUE(frame.contains(arm.origin) && arm.maxX() <= frame.maxX() && arm.maxY() <= frame.maxY());
        EXPECT_EQ(std::min(arm.size.width, arm.size.height), 2);
        EXPECT_EQ(std::max(arm.size.width, arm.size.height), 16);
    }
    EXPECT_EQ(scanner->scanAnimation->image.name, "grid");
    EXPECT_EQ(scanner->scanAnimation->frame(), frame);

    auto window = std::make_shared<Window>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Pushing the scanner does not start scanning at once; scanning starts when pump runs the
    // queued task. Popping stops scanning and hides the animation straight away.
    nav->pushViewController(scanner, true);
    EXPECT_FALSE(scanner->isScanning());
    pump();
    EXPECT_TRUE(scanner->isScanning());
    EXPECT_FALSE(scanner->scanAnimation->hidden);
    nav->popViewController(true);
    EXPECT_FALSE(scanner->isScanning());
    EXPECT_TRUE(scanner->scanAnimation->hidden);
}

}  // namespace
}  // namespace uitest
