#pragma once
// The photo-library picker, presented like a screen. There is no photo library here: a person
// answers it with a picture file (the driver's `choose FILE`), which the delegate receives. The
// delegate dismisses the picker; a cancelled picker closes itself unless the delegate handles it.
#include "kit/ui/Image.h"
#include "kit/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kit::ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

struct ImagePickerInfo {
    Image originalImage{};  // named by the file's path
    Image editedImage{};    // the same picture (there is no editing here)
    std::filesystem::path filePath{};
    // The library's reference to the picture, naming its type as the library does:
    // "assets-library://asset/asset.PNG?ext=PNG" for a .png file, ".JPG" for a .jpg one.
    std::string referenceURL{};
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerInfo&) {}
    // By default the picker closes.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate;

    // Only the photo library is available (no camera here).
    static bool isSourceTypeAvailable(ImagePickerSourceType type) { return type != ImagePickerSourceType::Camera; }

    // A person choosing the picture in `file`; false when there is no such file.
    bool choose(const std::filesystem::path& file);
    // A person's cancel button.
    void cancel();
};

}  // namespace kit::ui
