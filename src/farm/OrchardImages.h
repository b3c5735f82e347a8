#pragma once
// Where the orchard's web images live, and showing them with the local "placeholder" until they
// have loaded.
#include "kit/foundation/Json.h"
#include "kit/ui/ImageView.h"

#include <string>
#include <string_view>

namespace orchard {

// A growth-stage image: ServiceBaseAddress, "/attachment/" and the path; "" without a path.
std::string stageImageAddress(const kit::Json& path);
// A guard-dog or food-bowl image: ServiceBaseAddress, "/" and the path; "" without a path.
std::string dogImageAddress(const kit::Json& path);
// One of the care and harvest pictures of the planting add-on ("water.png", ...).
std::string plantingImageAddress(std::string_view file);

// Loads `address` into `view` behind the "placeholder"; an empty address leaves the placeholder.
void showImage(kit::ui::ImageView& view, const std::string& address);

}  // namespace orchard
