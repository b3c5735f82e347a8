/*
 * Builds the share-code screen: a white view holding one 300-point square image loaded from url.
 */
#include "centre/ShareCodeViewController.h"

#include "common/Outlets.h"

void ShareCodeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    shareimageIV = addOutlet<kit::ui::ImageView>(*view(), "shareimageIV", {37.5, 80, 300, 300});
    shareimageIV->setImageWithURL(url, "placeholder");
}
