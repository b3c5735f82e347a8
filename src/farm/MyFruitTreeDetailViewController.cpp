/*
 * Runs the tree page: a grid of growth-stage cells under a header with the dog, and a foldable
 * information panel. One's own tree gets a hidden care tool view; another's tree gets a steal
 * button. Care, harvest and theft each send one request and look the answer's msg up among known
 * codes; an unknown code shows nothing. Care and harvest play a fading picture made by careView.
 * Harvest and a successful theft end with a confirmed alert that leaves for the screen below. The
 * page starts and stops the panel's countdown and the header's walk as it appears and disappears.
 */
#include "farm/MyFruitTreeDetailViewController.h"

#include "farm/DetailCollectionViewCell.h"
#include "farm/OrchardImages.h"
#include "farm/PayViewController.h"

#include "common/ConfirmedTip.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <numbers>

using namespace kit::ui;

namespace {

constexpr const char* kCellIdentifier = "cell";
constexpr const char* kHeaderIdentifier = "header";

// The care tools, by tag: what they send as `act`, their picture and their refusal.
struct CareTool {
    const char* act;
    const char* title;
    const char* image;
    const char* refusalCode;
    const char* refusal;
};
// Indexed by tag - 1, so tags 1 to 3 map to water, fertilizer and insects; tag 4, the harvest, has
// no entry and never reaches care.
constexpr CareTool kCareTools[] = {
    {"1", "浇水", "water.png", "-1", "已经浇过水,请明天继续"},
    {"2", "施肥", "shifei.png", "-2", "已经施过肥,请明天继续"},
    {"3", "灭虫", "miechong.png", "-3", "已经灭过虫,请明天继续"},
};

// The theft answers that show an alert, tested in this order; "%@" takes the answer's `num`.
struct TheftOutcome {
    const char* msg;
    const char* text;
    bool leaves;
};
// The first entry whose msg matches wins; leaves is set only for 44, whose alert leaves the page
// once confirmed.
constexpr TheftOutcome kTheftOutcomes[] = {
    {"-66", "已达到偷窃最高上限", false}, {"-77", "果树未成熟", false},
    {"-88", "树苗消费资金过少", false},   {"55", "偷窃被抓,倒扣%@个果实", false},
    {"-55", "已经偷过此人果实", false},   {"44", "偷窃成功,偷到%@个果实", true},
};

// The screen directly under `screen` on its navigation stack; null when it is not on one or is the
// root.
std::shared_ptr<ViewController> screenBelow(const NavigationController& nav, const ViewController& screen) {
    const auto& stack = nav.viewControllers();
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& vc) { return vc.get() == &screen; });
    // With the stack [A, B, C], C gives B; A, or a screen not on the stack, gives null.
    return it == stack.end() || it == stack.begin() ? nullptr : *(it - 1);
}

}  // namespace

TreeToolView::TreeToolView(const Rect& frame) : View(frame) {
    int tag = 1;
    // Buttons stack down by 39: tags 1 to 4 sit at y 0, 39, 78 and 117, each 37 high, so the last
    // ends at 154, the tool view's height.
    for (auto* button : {&waterBtn, &fertilizationBtn, &wormBtn, &pickBtn}) {
        *button = std::make_shared<Button>(Rect{0, 39.0 * (tag - 1), 115, 37});
        (*button)->tag = tag;
        (*button)->backgroundColor = Color::gray();
        if (tag <= 3) (*button)->setTitle(kCareTools[tag - 1].title);
        (*button)->hidden = tag == 4;  // the page offers the harvest on a ripe tree
        addSubview(*button);
        ++tag;
    }
    waterBtn->outletName = "waterBtn";
    fertilizationBtn->outletName = "fertilizationBtn";
    wormBtn->outletName = "wormBtn";
    pickBtn->outletName = "pickBtn";
}

void MyFruitTreeDetailViewController::viewDidLoad() {
    const Size screen = mainScreenBounds().size;
    // Coming from planting, a payment screen directly below is dropped: [Home, Pay, this] becomes
    // [Home, this].
    if (come == "planttopay") {
        // Going back from here leads to what stood under the plant-now page.
        if (auto nav = navigationController()) {
            auto below = screenBelow(*nav, *this);
            if (std::dynamic_pointer_cast<PayViewController>(below)) {
                auto stack = nav->viewControllers();
                std::erase(stack, below);
                nav->setViewControllers(stack, true);
            }
        }
    }
    buildGrid();

    infoBtn = std::make_shared<Button>(Rect{8, screen.height - 194, 50, 30});
    infoBtn->outletName = "infoBtn";
    infoBtn->setTitle("收起");
    infoBtn->backgroundColor = Color::purple();
    infoBtn->addTarget([this](Control&) { infoClick(); });
    view()->addSubview(infoBtn);
    informationView = std::make_shared<TreeInformationView>(Rect{30, screen.height - 164, screen.width - 40, 154});
    informationView->outletName = "informationView";
    informationView->setModel(model);
    view()->addSubview(informationView);

    // On another's tree the page returns here, before any own-tree control is set up.
    if (!model->isOwnTree()) {
        title = "他人果树";
        navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
            .title = "偷取", .style = BarButtonItem::Style::Done, .action = [this](BarButtonItem&) { thiefBtn(); }});
        return;
    }
    title = "我的果树";
    // toolView() also builds the tool view here, hidden, with its care buttons connected.
    const auto& pick = toolView()->pickBtn;
    // The harvest button is shown and connected only on a grown tree.
    if (kit::equalsLiteral(model->isgrowned, "1")) {
        pick->hidden = false;
        pick->setTitle("采摘");
        pick->addTarget([this](Control& sender) { toolbtn(static_cast<Button&>(sender)); });
    }
    // An ended cycle returns before 工具 is added, so the care tools cannot be opened from the bar.
    if (kit::equalsLiteral(model->isseedover, "1")) {
        // The cycle is over: a cover takes every touch on the page; the navigation bar stays usable.
        auto cover = std::make_shared<View>(view()->bounds());
        cover->backgroundColor = Color::gray();
        cover->alpha = 0.5;
        auto label = std::make_shared<Label>(Rect{screen.width / 2 - 100, screen.height / 2, 200, 30}, "已结期");
        cover->addSubview(label);
        view()->addSubview(cover);
        return;
    }
    navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "工具", .style = BarButtonItem::Style::Done, .action = [this](BarButtonItem&) { clickBtn(); }});
}

void MyFruitTreeDetailViewController::buildGrid() {
    const Size screen = mainScreenBounds().size;
    view()->addSubview(std::make_shared<ImageView>(view()->bounds(), Image::named("turang.jpg")));
    myCV = std::make_shared<CollectionView>(
        Rect{0, 0, screen.width, screen.height},
        CollectionViewFlowLayout{.itemSize = {screen.width / 3, screen.width / 3},
                                 .minimumLineSpacing = 0,
                                 .minimumInteritemSpacing = 0,
                                 .headerReferenceSize = {screen.width, MyFruitTreeDetailReusableView::kHeight}});
    myCV->outletName = "myCV";
    myCV->showsHorizontalScrollIndicator = false;
    myCV->registerCell(kCellIdentifier, [] { return std::make_shared<DetailCollectionViewCell>(); });
    myCV->registerSupplementaryView(CollectionView::elementKindSectionHeader, kHeaderIdentifier,
                                    [] { return std::make_shared<MyFruitTreeDetailReusableView>(); });
    myCV->setDataSource(weakFrom(this));
    myCV->setDelegate(weakFrom(this));
    view()->addSubview(myCV);
}

const std::shared_ptr<TreeToolView>& MyFruitTreeDetailViewController::toolView() {
    // Built on first use; the three care buttons are connected here, the harvest button only by
    // viewDidLoad.
    if (!tool) {
        tool = std::make_shared<TreeToolView>(Rect{mainScreenBounds().size.width - 115, 64, 115, 154});
        tool->outletName = "tool";
        tool->hidden = true;
        for (auto* button : {&tool->waterBtn, &tool->fertilizationBtn, &tool->wormBtn}) {
            (*button)->addTarget([this](Control& sender) { toolbtn(static_cast<Button&>(sender)); });
        }
        view()->addSubview(tool);
    }
    return tool;
}

void MyFruitTreeDetailViewController::viewWillAppear(bool) {
    // Hidden on each appearance; the countdown and the walk resume here and stop in
    // viewDidDisappear.
    toolView()->hidden = true;
    informationView->startCountdown();
    // header_ is weak, so nothing starts before the grid has made a header.
    if (auto header = header_.lock()) header->startWalk();
}

void MyFruitTreeDetailViewController::viewDidDisappear(bool) {
    informationView->stopCountdown();
    if (auto header = header_.lock()) header->stopWalk();
}

void MyFruitTreeDetailViewController::scrollViewWillBeginDragging(ScrollView&) {
    if (tool) tool->hidden = true;
}

void MyFruitTreeDetailViewController::clickBtn() {
    isshow = !isshow;
    // The tools show or hide by flipping isshow on each tap of 工具.
    toolView()->hidden = isshow;
}

void MyFruitTreeDetailViewController::infoClick() {
    infoShow = !infoShow;
    View::animate(0.5, [this] { informationView->hidden = infoShow; });
}

void MyFruitTreeDetailViewController::toolbtn(Button& sender) {
    // Tag 4 harvests and tags 1 to 3 care; any other tag is ignored.
    if (sender.tag == 4) {
        harvest();
    } else if (sender.tag >= 1 && sender.tag <= 3) {
        care(sender.tag);
    }
}

void MyFruitTreeDetailViewController::care(int tag) {
    // The picture is made before the request, and the answer animates that same picture.
    auto picture = careView();
    const CareTool& careTool = kCareTools[tag - 1];
    std::weak_ptr<MyFruitTreeDetailViewController> weak = weakFrom(this);
    NetworkTool::getToolBtnWithOrderid(kit::textOf(model->order_id), kit::textOf(model->openid), careTool.act,
                                       [weak, picture, &careTool](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& msg = kit::member(answer, "msg");
        // msg 2 also carries seednum, which the page keeps; 1 and 2 both play the tool's picture
        // for 4 s. For example, watering refused with -1 shows 已经浇过水,请明天继续.
        if (kit::equalsLiteral(msg, "2")) self->seednum = kit::member(answer, "seednum");
        if (kit::equalsLiteral(msg, "1") || kit::equalsLiteral(msg, "2")) {
            playCare(picture, careTool.image, 4.0);
        } else if (kit::equalsLiteral(msg, careTool.refusalCode)) {
            presentTipAlert(*self, careTool.refusal);
        }
    }, failureAlert(*this));
}

void MyFruitTreeDetailViewController::harvest() {
    auto picture = careView();
    std::weak_ptr<MyFruitTreeDetailViewController> weak = weakFrom(this);
    NetworkTool::getPickBtnWithOpenid(kit::textOf(model->openid), kit::textOf(model->order_id),
                                      [weak, picture](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& msg = kit::member(answer, "msg");
        // msg 4 plays the harvest picture for 2 s, then confirms 采摘成功 and leaves; -5 confirms
        // 果树未成熟 and leaves too.
        if (kit::equalsLiteral(msg, "4")) {
            playCare(picture, "caizhai.png", 2.0, [weak] {
                if (auto page = weak.lock()) page->showAlert("采摘成功", true);
            });
        } else if (kit::equalsLiteral(msg, "-5")) {
            self->showAlert("果树未成熟", true);
        }
    }, failureAlert(*this));
}

void MyFruitTreeDetailViewController::thiefBtn() {
    std::weak_ptr<MyFruitTreeDetailViewController> weak = weakFrom(this);
    NetworkTool::getThiefWithOpenid(kit::textOf(model->openid), kit::textOf(model->order_id),
                                    [weak](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& msg = kit::member(answer, "msg");
        for (const TheftOutcome& outcome : kTheftOutcomes) {
            if (!kit::equalsLiteral(msg, outcome.msg)) continue;
            // For example, msg 55 with num 3 shows 偷窃被抓,倒扣3个果实 and stays; msg 44 with num 3 shows
            // 偷窃成功,偷到3个果实 and leaves once confirmed.
            std::string text = outcome.text;
            if (auto at = text.find("%@"); at != std::string::npos) {
                text.replace(at, 2, kit::textOf(kit::member(answer, "num")));
            }
            self->showAlert(text, outcome.leaves);
            return;
        }
    }, failureAlert(*this));
}

void MyFruitTreeDetailViewController::lostbtn() {
    // No handler is given for the answer; only a failure is reported.
    NetworkTool::checkFruitTreelostWithOrderid(kit::textOf(model->order_id), kit::textOf(model->openid), {},
                                               failureAlert(*this));
}

std::shared_ptr<ImageView> MyFruitTreeDetailViewController::careView() {
    const Size screen = mainScreenBounds().size;
    // One care picture at a time: an earlier one is taken off the view first. At x = width / 2 -
    // 75 the 150-wide picture is centred; a 375 width gives x 112.5.
    if (careIV_) careIV_->removeFromSuperview();
    careIV_ = std::make_shared<ImageView>(Rect{screen.width / 2 - 75, screen.height / 2, 150, 150});
    careIV_->outletName = "careIV";
    view()->addSubview(careIV_);
    return careIV_;
}

void MyFruitTreeDetailViewController::playCare(const std::shared_ptr<ImageView>& picture, const char* file, double duration,
                                               std::function<void()> then) {
    orchard::showImage(*picture, orchard::plantingImageAddress(file));
    View::animate(
        duration,
        [&picture] {
            // Turns by π/4 from the current transform while fading to 0 over duration; at the end
            // the picture is removed, then `then` runs if given.
            picture->transform = picture->transform.rotated(-std::numbers::pi / 4);
            picture->alpha = 0;
        },
        [picture, then = std::move(then)] {
            picture->removeFromSuperview();
            if (then) then();
        });
}

void MyFruitTreeDetailViewController::showAlert(const std::string& message, bool leaveAfter) {
    if (!leaveAfter) {
        presentTipAlert(*this, message);
        return;
    }
    // Leaving waits for the alert's confirmation.
    presentConfirmedTip(*this, message, [weak = weakFrom(this)] {
        if (auto self = weak.lock()) self->leave();
    });
}

void MyFruitTreeDetailViewController::leave() {
    auto nav = navigationController();
    if (!nav) return;
    // Pops to the screen below, which after the planttopay drop is the one that stood under the
    // payment screen; at the root nothing happens.
    if (auto below = screenBelow(*nav, *this)) nav->popToViewController(below, true);
}

int MyFruitTreeDetailViewController::numberOfItemsInSection(CollectionView&, int) {
    return model->treeCells();
}

std::shared_ptr<CollectionViewCell> MyFruitTreeDetailViewController::cellForItemAtIndexPath(CollectionView& cv,
                                                                                           IndexPath path) {
    auto cell = std::static_pointer_cast<DetailCollectionViewCell>(cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, path));
    // Every cell shows the record's current stage; without a stage image, the cell's image is not
    // set.
    if (const kit::Json* stage = model->currentStageImage()) {
        orchard::showImage(*cell->fruitTreeIV, orchard::stageImageAddress(*stage));
    }
    return cell;
}

std::shared_ptr<CollectionReusableView> MyFruitTreeDetailViewController::viewForSupplementaryElementOfKind(
    CollectionView& cv, const std::string& kind, IndexPath path) {
    auto header = std::static_pointer_cast<MyFruitTreeDetailReusableView>(
        cv.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, path));
    // Only a tree with dog "1" gives the header its record, so only those headers get the bowl,
    // the dog and the walk.
    if (kit::equalsLiteral(model->dog, "1")) {
        header->delegate = weakFrom(static_cast<ViewController*>(this));
        header->setModel(model);
    }
    header->lostBtn->hidden = true;
    // Old targets are removed first, so a reused header calls lostbtn once per tap, not once per
    // reuse.
    header->lostBtn->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    std::weak_ptr<MyFruitTreeDetailViewController> weak = weakFrom(this);
    header->lostBtn->addTarget([weak](Control&) {
        if (auto self = weak.lock()) self->lostbtn();
    });
    // Kept weakly for viewWillAppear and viewDidDisappear to start and stop the walk.
    header_ = header;
    return header;
}
