/*
 * Checks the image codec with a small synthetic bitmap. It covers a lossless PNG round trip, a
 * lossy JPEG round trip and format sniffing. It also covers refusal of empty, truncated, corrupted
 * and oversized input with an error text, refusal to encode inconsistent bitmaps, and decodeFile
 * on a file, a missing path and a folder.
 */
#include "kit/image/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using kit::Bytes;
using kit::image::Bitmap;

// A 16 × 8 picture: a red/green gradient, blue on the right half, alpha falling down the rows.
Bitmap sample() {
    // Pixels are appended row by row, four bytes each (red, green, blue, alpha), so rgba ends at
    // 16 × 8 × 4 = 512 bytes. For example, the pixel at x 10, y 3 is 160, 96, 255, 207. Every
    // product stays within a byte: 15 × 16 = 240 and 7 × 32 = 224.
    Bitmap b{16, 8, {}};
    for (std::uint32_t y = 0; y < b.height; ++y)
        for (std::uint32_t x = 0; x < b.width; ++x) {
            b.rgba.push_back(static_cast<std::uint8_t>(x * 16));
            b.rgba.push_back(static_cast<std::uint8_t>(y * 32));
            b.rgba.push_back(x < 8 ? 0 : 255);
            b.rgba.push_back(static_cast<std::uint8_t>(255 - y * 16));
        }
    return b;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
    const auto png = kit::image::encodePNG(sample());
    ASSERT_TRUE(png);
    EXPECT_EQ(kit::image::sniff(*png), kit::image::Format::PNG);
    const auto back = kit::image::decode(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 16u);
    EXPECT_EQ(back->height, 8u);
    // PNG is lossless and keeps alpha, so every byte must match.
    EXPECT_EQ(back->rgba, sample().rgba);
}

TEST(ImageCodecTest, JpegRoundTripKeepsTheSizeAndRoughlyTheColours) {
    // A uniform grey of 128 in every channel survives lossy compression within a small error. The
    // quality-95 encode of the gradient only has to succeed.
    Bitmap grey{32, 16, Bytes(32 * 16 * 4, 128)};
    const auto low = kit::image::encodeJPEG(grey, 50);
    const auto high = kit::image::encodeJPEG(sample(), 95);
    ASSERT_TRUE(low && high);
    EXPECT_EQ(kit::image::sniff(*low), kit::image::Format::JPEG);
    const auto back = kit::image::decode(*low);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 32u);
    EXPECT_EQ(back->height, 16u);
    // Stepping by four visits each pixel, and only the red and alpha bytes are checked.
    for (std::size_t i = 0; i < back->rgba.size(); i += 4) {
        EXPECT_NEAR(back->rgba[i], 128, 3);
        EXPECT_EQ(back->rgba[i + 3], 255);  // JPEG has no alpha
    }
}

// Broken input ends in a message, never in an exit or a jump out of the codec.
TEST(ImageCodecTest, BrokenInputIsRefusedWithAMessage) {
    const Bytes png = *kit::image::encodePNG(sample());
    const Bytes jpeg = *kit::image::encodeJPEG(sample(), 50);
    Bytes jpegSignatureOnly{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
    // The eight-byte PNG signature followed by 64 bytes of 0x5A, so the signature passes but no
    // chunk after it is valid.
    Bytes pngBadChunks(png.begin(), png.begin() + 8);
    pngBadChunks.insert(pngBadChunks.end(), 64, 0x5A);
    Bytes pngFlipped = png;
    pngFlipped[png.size() / 2] ^= 0xFF;  // a data byte: the chunk's checksum no longer holds
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"png cut after its header", Bytes(png.begin(), png.begin() + 40)},
        {"png with junk chunks", pngBadChunks},
        {"png with a flipped byte", pngFlipped},
        {"jpeg signature only", jpegSignatureOnly},
        {"jpeg cut in its header", Bytes(jpeg.begin(), jpeg.begin() + 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(kit::image::decode(c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // A 4 × 4 bitmap needs 64 bytes of RGBA but gets 10, and the zero-size bitmap below has no
    // pixels to encode. Both encodes must fail.
    EXPECT_FALSE(kit::image::encodePNG(Bitmap{4, 4, Bytes(10)}, &error));
    EXPECT_FALSE(kit::image::encodeJPEG(Bitmap{0, 0, {}}, 50, &error));
}

// A JPEG whose frame header claims 60000 × 60000 pixels is refused before its pixels are made.
TEST(ImageCodecTest, APictureClaimingTooManyPixelsIsRefused) {
    Bytes jpeg = *kit::image::encodeJPEG(sample(), 50);
    bool patched = false;
    // The scan starts after the two start-of-image bytes and runs only while i + 8 is inside the
    // buffer, so the four writes below stay in range. In a frame header the marker is followed by
    // a two-byte length and a one-byte precision. That puts the big-endian height at i + 5 and the
    // width at i + 7, and 0xEA60 is 60000.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {  // start of frame
            jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60;                            // height 60000
            jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;                            // width 60000
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    std::string error;
    EXPECT_FALSE(kit::image::decode(jpeg, &error));
    EXPECT_EQ(error, "JPEG: the picture is too large");
}

TEST(ImageCodecTest, FilesAreReadWhole) {
    // The process id keeps this folder apart from other runs going on at the same time.
    const auto dir = std::filesystem::temp_directory_path() / ("mivo-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bytes png = *kit::image::encodePNG(sample());
    std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    EXPECT_TRUE(kit::image::decodeFile(dir / "a.png"));
    std::string error;
    EXPECT_FALSE(kit::image::decodeFile(dir / "missing.png", &error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(kit::image::decodeFile(dir, &error));  // a folder
    std::filesystem::remove_all(dir);
}

}  // namespace
