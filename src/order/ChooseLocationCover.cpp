/*
 * make puts the dim full-screen view on the key window at once, places the picker at its bottom
 * and routes the cover's tap to tapCover through a weak pointer. The object is also the tap's
 * delegate, so gestureRecognizerShouldBegin drops taps on the picker. The destructor takes the
 * cover off the window.
 */
#include "order/ChooseLocationCover.h"

#include "kit/ui/Window.h"

using namespace kit::ui;

std::shared_ptr<ChooseLocationCover> ChooseLocationCover::make(std::function<void()> finish) {
    std::shared_ptr<ChooseLocationCover> made(new ChooseLocationCover());
    const Rect screen = mainScreenBounds();
    made->cover_ = std::make_shared<View>(screen);
    made->cover_->outletName = "cover";
    made->cover_->backgroundColor = Color::black().withAlpha(0.2);
    // With no key window the cover is still made but sits in no window, so toggling it shows
    // nothing.
    if (auto window = Window::keyWindow()) window->addSubview(made->cover_);

    made->picker_ = ChooseLocationView::initWithFrame(
        {0, screen.size.height - kPickerHeight, screen.size.width, kPickerHeight});
    made->picker_->outletName = "chooseLocationView";
    made->cover_->addSubview(made->picker_);
    made->picker_->chooseFinish = std::move(finish);

    auto tap = std::make_shared<TapGestureRecognizer>(
        [weak = std::weak_ptr<ChooseLocationCover>(made)](GestureRecognizer&) {
            if (auto self = weak.lock()) self->tapCover();
        });
    tap->delegate = made;
    made->cover_->addGestureRecognizer(tap);
    made->cover_->hidden = true;
    return made;
}

ChooseLocationCover::~ChooseLocationCover() {
    if (cover_) cover_->removeFromSuperview();
}

void ChooseLocationCover::toggle() {
    cover_->hidden = !cover_->hidden;
    picker_->hidden = cover_->hidden;
}

bool ChooseLocationCover::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // The tap's point is taken in the cover's coordinates, the same space as the picker's frame.
    return !picker_->frame().contains(recognizer.locationInView(cover_.get()));
}

void ChooseLocationCover::tapCover() {
    if (auto finish = picker_->chooseFinish) finish();
}
