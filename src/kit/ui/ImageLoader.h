#pragma once
// The shared image loader: loads an image by address once, keeps it in a memory cache and reports
// it to every caller waiting for it. A cached image is reported at once; otherwise the report comes
// later on the main run loop. A failed load is not cached (the next request tries again).
//
// The transport is a seam: by default an HTTP GET (kit::net::HttpClient, so on its fixed pool of
// workers) whose non-empty answer of at most 8 MiB counts as an image; tests install their own
// fetch. Image sizes come from Image's registry. The completions run on the main loop; a view that
// may go away before its image arrives captures itself weakly (as ImageView does).
#include "kit/ui/Image.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit::ui {

class ImageLoader {
public:
    // The image, or nullopt when the address gave none.
    using Completion = std::function<void(std::optional<Image>)>;
    // Fetches one address and calls `done` on the main run loop with whether it yielded an image.
    using Fetch = std::function<void(const std::string& address, std::function<void(bool ok)> done)>;

    static ImageLoader& shared();

    void setFetch(Fetch fetch);  // an empty function restores the HTTP fetch
    void load(const std::string& address, Completion completion);
    std::optional<Image> cachedImage(const std::string& address) const;
    void clearCache();

private:
    ImageLoader();
    void finish(const std::string& address, bool ok);

    Fetch fetch_;
    std::map<std::string, Image> cache_;
    std::map<std::string, std::vector<Completion>> waiting_;
};

}  // namespace kit::ui
