/*
 * Fetches each address at most once at a time. load answers from the cache at once; otherwise it
 * queues the completion under the address and starts a fetch only for the first waiter. finish is
 * called from the fetch's done; it caches a success as Image::named(address) and hands the result
 * to every queued completion. The fetch is the HTTP one unless setFetch installed another.
 */
#include "kit/ui/ImageLoader.h"

#include "kit/net/HttpClient.h"

namespace kit::ui {
namespace {

// No image the screens show comes near this; a larger answer is not an image of ours.
constexpr std::size_t kMaximumImageBytes = 8 * 1024 * 1024;

void httpFetch(const std::string& address, std::function<void(bool)> done) {
    auto client = net::HttpClient::create();
    client->setMaximumBodySize(kMaximumImageBytes);
    // An empty body counts as failure, the same as a transport error.
    client->GET(
        address, {}, [done](const net::Response& answer) { done(!answer.body.empty()); },
        [done](const net::HttpError&) { done(false); });
}

}  // namespace

ImageLoader::ImageLoader() : fetch_(httpFetch) {}

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

void ImageLoader::setFetch(Fetch fetch) { fetch_ = fetch ? std::move(fetch) : Fetch(httpFetch); }

std::optional<Image> ImageLoader::cachedImage(const std::string& address) const {
    auto it = cache_.find(address);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void ImageLoader::clearCache() { cache_.clear(); }

void ImageLoader::load(const std::string& address, Completion completion) {
    if (auto cached = cachedImage(address)) {
        if (completion) completion(cached);
        return;
    }
    if (address.empty()) {
        if (completion) completion(std::nullopt);
        return;
    }
    auto& waiting = waiting_[address];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1) return;  // a fetch is already under way
    fetch_(address, [this, address](bool ok) { finish(address, ok); });
}

void ImageLoader::finish(const std::string& address, bool ok) {
    std::optional<Image> image;
    if (ok) image = cache_[address] = Image::named(address);
    // The queue is taken out of the map before the completions run, so a completion that loads the
    // same address again starts a new queue and fetch instead of joining this one.
    auto node = waiting_.extract(address);
    if (node.empty()) return;
    for (auto& completion : node.mapped()) {
        if (completion) completion(image);
    }
}

}  // namespace kit::ui
