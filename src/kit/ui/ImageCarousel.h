#pragma once
// An image carousel (a banner): pictures by address or by name, one shown at a time, page dots,
// turning to the next picture every autoScrollTimeInterval seconds on a run-loop timer, wrapping
// round at the end. A tap reports the index of the picture on show.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Switch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

class ImageCarousel : public View {
public:
    explicit ImageCarousel(const Rect& frame, std::string placeholder = {});
    ~ImageCarousel() override;

    std::string placeholderImage;
    std::string currentPageDotImage;
    std::string pageDotImage;
    std::function<void(int index)> didSelectItemAtIndex;

    // Pictures loaded by address (through the shared ImageLoader), or bundled pictures by name.
    void setImageURLStringsGroup(std::vector<std::string> addresses);
    void setLocalizationImageNamesGroup(std::vector<std::string> names);
    const std::vector<std::string>& images() const { return images_; }

    // Turning: every `seconds` (2 by default) while there is more than one picture.
    void setAutoScrollTimeInterval(double seconds);
    double autoScrollTimeInterval() const { return interval_; }

    int currentIndex() const { return index_; }
    void scrollToIndex(int index);
    // A person's swipe: the next (+1) or previous (-1) picture, wrapping round.
    bool swipe(int direction);
    // The image view of the picture on show.
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PageControl>& pageControl() const { return pageControl_; }

    bool handleTap() override;
    void layoutSubviews() override;

private:
    void setImages(std::vector<std::string> images, bool addresses);
    void restartTimer();

    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<PageControl> pageControl_;
    std::vector<std::string> images_;
    bool addresses_ = false;
    double interval_ = 2.0;
    int index_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace kit::ui
