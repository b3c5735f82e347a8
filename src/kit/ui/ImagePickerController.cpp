/*
 * Turns a file chosen by a person into picker info for the delegate. Cancel goes to the delegate
 * or, when there is none, dismisses the picker itself.
 */
#include "kit/ui/ImagePickerController.h"

#include <algorithm>
#include <cctype>

namespace kit::ui {

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::choose(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::string ext = file.extension().string();
    // Drops the leading dot and upper-cases the rest; a file with no extension leaves both parts
    // of referenceURL empty.
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    ImagePickerInfo info;
    info.originalImage = info.editedImage = Image::named(file.string());
    info.filePath = file;
    info.referenceURL = "assets-library://asset/asset." + ext + "?ext=" + ext;
    // Keeps the picker alive while the delegate runs, since the delegate may dismiss it.
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->didFinishPickingMediaWithInfo(*this, info);
    return true;
}

void ImagePickerController::cancel() {
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) {
        d->imagePickerControllerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
}

}  // namespace kit::ui
