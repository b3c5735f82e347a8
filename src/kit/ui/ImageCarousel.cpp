/*
 * Shows one picture of a list at a time in a full-size image view, with a page control along the
 * bottom 30 points. setImages stores the list and whether it holds addresses or names, resets the
 * index and rebuilds the timer. scrollToIndex is reached from that, from the timer, from swipes
 * and from callers; it wraps the index and updates the dots and the image. The timer exists only
 * for two or more pictures and a positive interval, and it restarts after each swipe so that a
 * person's turn gets a full interval.
 */
#include "kit/ui/ImageCarousel.h"

namespace kit::ui {

ImageCarousel::ImageCarousel(const Rect& frame, std::string placeholder)
    : View(frame),
      placeholderImage(std::move(placeholder)),
      imageView_(std::make_shared<ImageView>()),
      pageControl_(std::make_shared<PageControl>()) {
    pageControl_->hidesForSinglePage = true;
    addSubview(imageView_);
    addSubview(pageControl_);
    imageView_->image = Image::named(placeholderImage);
    setNeedsLayout();
}

ImageCarousel::~ImageCarousel() { RunLoop::main().invalidate(timer_); }

void ImageCarousel::layoutSubviews() {
    imageView_->setFrame(bounds());
    pageControl_->setFrame({0, height() - 30, width(), 30});
}

void ImageCarousel::setImageURLStringsGroup(std::vector<std::string> addresses) {
    setImages(std::move(addresses), true);
}

void ImageCarousel::setLocalizationImageNamesGroup(std::vector<std::string> names) {
    setImages(std::move(names), false);
}

void ImageCarousel::setImages(std::vector<std::string> images, bool addresses) {
    images_ = std::move(images);
    addresses_ = addresses;
    pageControl_->numberOfPages = static_cast<int>(images_.size());
    // -1 matches no wrapped index, so the following scrollToIndex(0) loads the first picture even
    // when index_ was already 0.
    index_ = -1;
    scrollToIndex(0);
    restartTimer();
}

void ImageCarousel::setAutoScrollTimeInterval(double seconds) {
    interval_ = seconds;
    restartTimer();
}

void ImageCarousel::restartTimer() {
    RunLoop::main().invalidate(timer_);
    timer_.reset();
    if (images_.size() < 2 || interval_ <= 0) return;
    // The carousel invalidates the timer when it goes, so the timer need not keep it.
    timer_ = RunLoop::main().addTimer(interval_, true, [this](Timer&) { scrollToIndex(index_ + 1); });
}

void ImageCarousel::scrollToIndex(int index) {
    const int n = static_cast<int>(images_.size());
    if (n == 0) {
        index_ = 0;
        pageControl_->currentPage = 0;
        imageView_->image = Image::named(placeholderImage);
        return;
    }
    // Wraps both ways: with n = 3, index 3 gives 0, and index -1 gives ((-1 % 3) + 3) % 3 = 2.
    index = ((index % n) + n) % n;
    // The same picture is not loaded again.
    if (index == index_) return;
    index_ = index;
    pageControl_->currentPage = index;
    if (addresses_) {
        imageView_->setImageWithURL(images_[index], placeholderImage);
    } else {
        imageView_->image = Image::named(images_[index]);
    }
}

bool ImageCarousel::swipe(int direction) {
    if (images_.size() < 2) return false;
    scrollToIndex(index_ + direction);
    restartTimer();
    return true;
}

bool ImageCarousel::handleTap() {
    if (View::handleTap()) return true;
    if (images_.empty() || !didSelectItemAtIndex) return false;
    // Holds the carousel alive while the callback runs, so the callback may drop every other
    // reference without destroying the carousel mid-call.
    auto keep = shared_from_this();
    didSelectItemAtIndex(index_);
    return true;
}

}  // namespace kit::ui
