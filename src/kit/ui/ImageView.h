#pragma once
// An image view: shows a named image, or loads one by address through the shared ImageLoader
// showing a placeholder until it arrives. Takes no touches unless told to.
#include "kit/ui/Image.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/View.h"

#include <string>

namespace kit::ui {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame, Image image = {});

    Image image;

    // Shows `placeholder` now and the image at `address` once loaded; a failed load keeps the
    // placeholder. Only the latest address asked for is shown. `completed` gets the loaded image
    // (with its size) or nullopt.
    void setImageWithURL(const std::string& address, const std::string& placeholder = {},
                         ImageLoader::Completion completed = {});
    // The address last asked for (empty after a named image was set this way).
    const std::string& imageURL() const { return url_; }

    Size sizeThatFits() const override { return image.size; }

private:
    std::string url_;
};

}  // namespace kit::ui
