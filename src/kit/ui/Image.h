#pragma once
// An image is a name (a bundled resource such as "placeholder") or an address, with a size. No
// pixels are kept. Sizes come from a registry that tests and the application may fill; an image
// not in it is 100 × 100 points.
#include "kit/ui/Geometry.h"

#include <string>

namespace kit::ui {

struct Image {
    std::string name;  // resource name or address; empty means no image
    Size size;

    bool empty() const { return name.empty(); }
    // The image of that name (or address) with its registered size; an empty name gives none.
    static Image named(const std::string& name);
    static void registerSize(const std::string& name, Size size);
    static void clearRegisteredSizes();
    bool operator==(const Image&) const = default;
};

}  // namespace kit::ui
