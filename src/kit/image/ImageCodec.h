#pragma once
// Reading and writing pictures: PNG through libpng's simplified interface (png_image_*), JPEG
// through libjpeg-turbo's TurboJPEG interface. A picture is decoded into plain RGBA pixels and
// encoded again from them, so nothing of the original file is passed on as it was.
//
// Errors never leave the libraries by a jump: both interfaces catch their codec's errors inside
// their own frames and report them by a return value, which these functions turn into nullopt and
// a message (`error`, when given). Nothing here exits or throws.
//
// Limits: at most kMaxFileBytes of input and kMaxPixels pixels (a picture that claims more is
// refused before any pixel memory is taken).
#include "kit/foundation/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kit::image {

inline constexpr std::size_t kMaxFileBytes = 32u << 20;
inline constexpr std::uint64_t kMaxPixels = 40'000'000;

// Pixels in rows from the top, four bytes each: red, green, blue, alpha (not premultiplied).
struct Bitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;
};

enum class Format { PNG, JPEG };

// The format the bytes announce by their signature, or nullopt.
std::optional<Format> sniff(std::span<const std::uint8_t> bytes);

// Decodes a PNG or a JPEG (told by its signature).
std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Reads a file of at most kMaxFileBytes and decodes it.
std::optional<Bitmap> decodeFile(const std::filesystem::path& file, std::string* error = nullptr);

// A PNG file of the bitmap (8 bits per channel, with alpha).
std::optional<Bytes> encodePNG(const Bitmap& bitmap, std::string* error = nullptr);
// A JPEG file of the bitmap at `quality` 1…100 (alpha is dropped; 4:2:0 chroma).
std::optional<Bytes> encodeJPEG(const Bitmap& bitmap, int quality, std::string* error = nullptr);

}  // namespace kit::image
