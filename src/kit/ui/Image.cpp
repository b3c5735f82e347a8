/*
 * Keeps one process-wide registry of image sizes by name, created on first use; named() looks a
 * name up there and falls back to 100 × 100.
 */
#include "kit/ui/Image.h"

#include <map>

namespace kit::ui {
namespace {
std::map<std::string, Size>& sizes() {
    static std::map<std::string, Size> registry;
    return registry;
}
}  // namespace

Image Image::named(const std::string& name) {
    if (name.empty()) return {};
    auto it = sizes().find(name);
    return {name, it != sizes().end() ? it->second : Size{100, 100}};
}

void Image::registerSize(const std::string& name, Size size) { sizes()[name] = size; }

void Image::clearRegisteredSizes() { sizes().clear(); }

}  // namespace kit::ui
