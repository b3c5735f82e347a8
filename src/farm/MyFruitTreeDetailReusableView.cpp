/*
 * Draws the tree page's header: a picture and a hidden lost-tree button at construction, then the
 * food bowl and walking dog once setModel gives a record. A repeating main-loop timer moves the
 * dog. The page calls startWalk and stopWalk as it appears and disappears, and the destructor
 * stops the walk too. Tapping the bowl asks the service to feed the dog; on success an eating
 * image fades out, then the bowl switches to its second picture.
 */
#include "farm/MyFruitTreeDetailReusableView.h"

#include "farm/OrchardImages.h"

#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/foundation/Log.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Window.h"

using namespace kit::ui;

MyFruitTreeDetailReusableView::MyFruitTreeDetailReusableView() {
    const double width = mainScreenBounds().size.width;
    imageIV = std::make_shared<ImageView>(Rect{0, 0, width, kHeight}, Image::named("shanm"));
    imageIV->outletName = "imageIV";
    addSubview(imageIV);
    lostBtn = std::make_shared<Button>(Rect{width / 2 - 50, 100, 100, 30});
    lostBtn->outletName = "lostBtn";
    lostBtn->setTitle("果树丢失情况");
    lostBtn->setTitleColor(Color::black());
    addSubview(lostBtn);
}

MyFruitTreeDetailReusableView::~MyFruitTreeDetailReusableView() { stopWalk(); }

void MyFruitTreeDetailReusableView::setModel(std::shared_ptr<const MyTreeDetailModel> tree) {
    model = std::move(tree);
    // Built only for the first record; later records replace model but not the bowl's or the dog's
    // image.
    if (!foodimageIV) {
        foodimageIV = std::make_shared<ImageView>(Rect{8, 80, 30, 70});
        foodimageIV->outletName = "foodimageIV";
        foodimageIV->userInteractionEnabled = true;
        // The bowl belongs to this header, so its tap may reach the header directly.
        foodimageIV->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { foodimageBtn(); }));
        orchard::showImage(*foodimageIV, orchard::dogImageAddress(model->dogfoodimg1));
        addSubview(foodimageIV);
    }
    if (!dogimage) {
        dogimage = std::make_shared<ImageView>(Rect{0, mainScreenBounds().size.height * 0.4, 90, 55});
        dogimage->outletName = "dogimage";
        orchard::showImage(*dogimage, orchard::dogImageAddress(model->rightimg));
        addSubview(dogimage);
    }
    startWalk();
}

void MyFruitTreeDetailReusableView::startWalk() {
    if (!dogimage || mytimer) return;
    std::weak_ptr<MyFruitTreeDetailReusableView> weak = weakFrom(this);
    // The timer holds the header weakly, so a running walk does not keep the header alive.
    mytimer = kit::RunLoop::main().addTimer(0.01, true, [weak](kit::Timer&) {
        if (auto self = weak.lock()) self->moveBtn();
    });
}

void MyFruitTreeDetailReusableView::stopWalk() {
    if (mytimer) mytimer->invalidate();
    mytimer.reset();
}

void MyFruitTreeDetailReusableView::moveBtn() {
    dogimage->setCenterX(dogimage->centerX() + 1);
    const double halfWidth = dogimage->width() / 2;
    // Wraps once the left edge passes the screen's right edge. On a 375-wide screen with a 90-wide
    // dog, centerX 421 jumps to -45, entering again from the left.
    if (dogimage->centerX() - halfWidth > mainScreenBounds().size.width) dogimage->setCenterX(-halfWidth);
}

void MyFruitTreeDetailReusableView::foodimageBtn() {
    std::weak_ptr<MyFruitTreeDetailReusableView> weak = weakFrom(this);
    NetworkTool::confirmDogToeatWithOpenid(kit::textOf(model->openid), kit::textOf(model->order_id),
                                           [weak](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& msg = kit::member(answer, "msg");
        kit::log("dog food answer: msg " + kit::textOf(msg));
        // msg 1 shows the meal; -1, -2 and -3 show their reasons; any other msg shows nothing.
        if (kit::equalsLiteral(msg, "1")) {
            self->showMeal();
            return;
        }
        static constexpr std::pair<const char*, const char*> kRefusals[] = {
            {"-1", "狗粮不足"}, {"-2", "未达到喂养间隔时间"}, {"-3", "当天已达到狗喂养的次数上限"}};
        for (const auto& [code, text] : kRefusals) {
            if (!kit::equalsLiteral(msg, code)) continue;
            if (auto presenter = self->delegate.lock()) presentTipAlert(*presenter, text);
        }
    }, failureAlert(delegate));
}

void MyFruitTreeDetailReusableView::showMeal() {
    if (eatfoodIV) eatfoodIV->removeFromSuperview();
    auto eating = std::make_shared<ImageView>(Rect{50, 80, 100, 100});
    eatfoodIV = eating;
    eating->outletName = "eatfoodIV";
    orchard::showImage(*eating, orchard::dogImageAddress(model->eatimg));
    addSubview(eating);
    std::weak_ptr<MyFruitTreeDetailReusableView> weak = weakFrom(this);
    View::animate(4.0, [&eating] { eating->alpha = 0; }, [weak, eating] {
        eating->removeFromSuperview();
        auto self = weak.lock();
        // A later meal replaces eatfoodIV, so an earlier fade's end leaves the bowl and the
        // current meal alone.
        if (!self || self->eatfoodIV != eating) return;
        self->eatfoodIV.reset();
        orchard::showImage(*self->foodimageIV, orchard::dogImageAddress(self->model->dogfoodimg2));
    });
}
