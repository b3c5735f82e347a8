// The shared image loader's own transport: HTTP through the client's worker pool.
#include "kit/ui/ImageLoader.h"

#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using kit::ui::Image;
using kit::ui::ImageLoader;

class ImageLoaderHttpTest : public support::AppHarness {
protected:
    ImageLoaderHttpTest() {
        // An empty fetch function leaves the shared loader on its own HTTP transport, which is
        // what this test exercises, and the cleared cache keeps images from earlier tests from
        // answering a load.
        ImageLoader::shared().setFetch({});
        ImageLoader::shared().clearCache();
    }
    ~ImageLoaderHttpTest() override { ImageLoader::shared().clearCache(); }
};

TEST_F(ImageLoaderHttpTest, ManyImagesAtOnceLoadAndAnOversizedOneGivesNone) {
    // A body one byte past 8 MiB; the test expects this load to give no image and to leave nothing
    // in the cache.
    service.on({.path = "/img/big.png"}).replyRaw(std::string(8 * 1024 * 1024 + 1, 'x'), "image/png");
    service.on({.path = "/img/empty.png"}).replyRaw("", "image/png");
    // A route with no keys catches every other path, so each of the 60 numbered images gets this
    // same short body.
    service.on({}).replyRaw("\x89PNG", "image/png");

    std::map<std::string, std::optional<Image>> loaded;
    auto load = [&](const std::string& name) {
        const std::string address = service.baseAddress() + "/img/" + name;
        ImageLoader::shared().load(address, [&loaded, name](std::optional<Image> image) { loaded[name] = image; });
    };
    for (int i = 0; i < 60; ++i) load(std::to_string(i) + ".png");
    load("big.png");
    load("empty.png");
    ASSERT_TRUE(pumpUntilIdle(std::chrono::seconds(30)));

    // Each of the 62 loads has to call back, including the two that fail and deliver an empty
    // optional.
    ASSERT_EQ(loaded.size(), 62u);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(loaded[std::to_string(i) + ".png"]) << i;
    EXPECT_FALSE(loaded["big.png"]);
    EXPECT_FALSE(loaded["empty.png"]);
    EXPECT_FALSE(ImageLoader::shared().cachedImage(service.baseAddress() + "/img/big.png"));
    EXPECT_TRUE(ImageLoader::shared().cachedImage(service.baseAddress() + "/img/0.png"));
}

}  // namespace
