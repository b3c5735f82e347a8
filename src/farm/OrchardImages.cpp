/*
 * Builds web addresses for the orchard's images under the configured service address, and loads
 * them into image views behind a placeholder.
 */
#include "farm/OrchardImages.h"

#include "service/Settings.h"

namespace orchard {

namespace {

std::string underService(std::string_view folder, const kit::Json& path) {
    // A missing or non-scalar path gives "", which showImage turns into the placeholder alone; a
    // stage path "a/b.png" becomes ServiceBaseAddress + "/attachment/a/b.png".
    if (!kit::isScalar(path)) return {};
    return Settings::current().ServiceBaseAddress + std::string(folder) + kit::textOf(path);
}

}  // namespace

std::string stageImageAddress(const kit::Json& path) { return underService("/attachment/", path); }

std::string dogImageAddress(const kit::Json& path) { return underService("/", path); }

std::string plantingImageAddress(std::string_view file) {
    return Settings::current().ServiceBaseAddress + "/addons/brookwren_planting/template/images/" + std::string(file);
}

void showImage(kit::ui::ImageView& view, const std::string& address) {
    if (address.empty()) {
        view.image = kit::ui::Image::named("placeholder");
    } else {
        view.setImageWithURL(address, "placeholder");
    }
}

}  // namespace orchard
