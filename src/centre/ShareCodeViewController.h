#pragma once
// The owner's share code: the image the service made, at `url` (the image "placeholder" until it
// arrives, and for an empty or unusable address).
#include "kit/ui/ImageView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class ShareCodeViewController : public kit::ui::ViewController {
public:
    std::string url;  // set by the opener
    std::shared_ptr<kit::ui::ImageView> shareimageIV;

    void viewDidLoad() override;
};
