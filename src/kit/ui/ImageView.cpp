/*
 * Image views ignore touches by default; setImageWithURL shows the placeholder at once and asks
 * the shared loader for the address.
 */
#include "kit/ui/ImageView.h"

namespace kit::ui {

ImageView::ImageView() { userInteractionEnabled = false; }

ImageView::ImageView(const Rect& frame, Image img) : View(frame), image(std::move(img)) {
    userInteractionEnabled = false;
}

void ImageView::setImageWithURL(const std::string& address, const std::string& placeholder,
                                ImageLoader::Completion completed) {
    url_ = address;
    image = Image::named(placeholder);
    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(shared_from_this());
    ImageLoader::shared().load(address, [weak, address, completed](std::optional<Image> loaded) {
        auto self = weak.lock();
        // Applies the image only if the view still exists, the load succeeded and no later address
        // replaced url_; completed runs in every case.
        if (self && loaded && self->url_ == address) self->image = *loaded;
        if (completed) completed(loaded);
    });
}

}  // namespace kit::ui
