/*
 * Decodes PNG and JPEG bytes into top-down RGBA bitmaps and encodes such bitmaps back into PNG or
 * JPEG files. decodeFile checks the file's size before reading it, and decode picks a decoder from
 * the leading signature bytes. Each decoder checks the picture's stated dimensions against
 * kMaxPixels before it sizes the pixel buffer. The encoders refuse any bitmap whose buffer is not
 * exactly width × height × 4 bytes. Every failure returns nullopt and, when an error string is
 * given, a message set through fail, while RAII wrappers release the library handles on each path.
 */
#include "kit/image/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <system_error>

namespace kit::image {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

// Returns std::nullopt_t, which converts to any std::optional, so both the Bitmap and the Bytes
// functions can return fail(...) directly.
std::nullopt_t fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

bool sizeAllowed(std::uint64_t width, std::uint64_t height) {
    // The product is taken in 64 bits, where even two 32-bit maxima cannot overflow. For example,
    // 8000 × 5000 = 40,000,000 is allowed, 8000 × 5001 is refused, and a zero side is always
    // refused.
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

bool wellFormed(const Bitmap& bitmap) {
    return sizeAllowed(bitmap.width, bitmap.height) &&
           bitmap.rgba.size() == std::size_t{bitmap.width} * bitmap.height * 4;
}

// --- PNG (libpng's simplified interface: its errors end inside png_safe_execute) ---

// Frees what libpng keeps for the image, whatever state it was left in.
struct PngImage {
    png_image image{};
    // libpng's simplified interface requires version to be set before any begin or write call.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    std::string message() const { return std::string("PNG: ") + image.message; }
};

std::optional<Bitmap> decodePNG(std::span<const std::uint8_t> bytes, std::string* error) {
    PngImage png;
    // This reads only the header, so the size check below runs before any pixel memory is
    // allocated.
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return fail(error, png.message());
    if (!sizeAllowed(png.image.width, png.image.height)) return fail(error, "PNG: the picture is too large");
    // Setting the format after the header is read asks libpng to convert any colour type or bit
    // depth to 8-bit RGBA.
    png.image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap{png.image.width, png.image.height, {}};
    // PNG_IMAGE_SIZE gives height × width × 4 here. The stride of 0 passed to finish_read means
    // tightly packed, top-down rows, which matches Bitmap.
    bitmap.rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, bitmap.rgba.data(), 0, nullptr)) return fail(error, png.message());
    return bitmap;
}

// --- JPEG (TurboJPEG: its codec's errors end inside the library, reported by -1) ---

struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

std::string tjMessage(void* handle) { return std::string("JPEG: ") + tjGetErrorStr2(handle); }

std::optional<Bitmap> decodeJPEG(std::span<const std::uint8_t> bytes, std::string* error) {
    TjHandle handle(tjInitDecompress());
    if (!handle) return fail(error, "JPEG: no decompressor");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // TurboJPEG takes a non-const pointer but only reads the bytes.
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
        return fail(error, tjMessage(handle.get()));
    // A non-positive value is rejected before it is cast to unsigned, where it would otherwise
    // turn into a huge dimension.
    if (width <= 0 || height <= 0 || !sizeAllowed(width, height)) return fail(error, "JPEG: the picture is too large");
    Bitmap bitmap{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    // Passing a pitch of 0 to tjDecompress2 means width × 4 bytes per row, the same layout as this
    // buffer.
    bitmap.rgba.resize(std::size_t{bitmap.width} * bitmap.height * 4);
    // A warning (a stray byte, a short scan) still leaves a whole picture; only errors refuse it.
    if (tjDecompress2(handle.get(), data, size, bitmap.rgba.data(), width, 0, height, TJPF_RGBA, 0) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return fail(error, tjMessage(handle.get()));
    return bitmap;
}

}  // namespace

std::optional<Format> sniff(std::span<const std::uint8_t> bytes) {
    // The length check comes first so that std::equal never reads past the end of a short input.
    if (bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        return Format::PNG;
    if (bytes.size() >= kJpegSignature.size() &&
        std::equal(kJpegSignature.begin(), kJpegSignature.end(), bytes.begin()))
        return Format::JPEG;
    return std::nullopt;
}

std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() > kMaxFileBytes) return fail(error, "the file is too large");
    const auto format = sniff(bytes);
    if (!format) return fail(error, "neither a PNG nor a JPEG file");
    // sniff yields only these two formats, so anything that is not PNG is JPEG.
    return *format == Format::PNG ? decodePNG(bytes, error) : decodeJPEG(bytes, error);
}

std::optional<Bitmap> decodeFile(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    // The error_code overloads do not throw. A missing path, or any error, gives false here.
    if (!std::filesystem::is_regular_file(file, code)) return fail(error, "no such file");
    const auto size = std::filesystem::file_size(file, code);
    if (code) return fail(error, "the file cannot be read");
    if (size > kMaxFileBytes) return fail(error, "the file is too large");
    std::ifstream in(file, std::ios::binary);
    Bytes bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return fail(error, "the file cannot be read");
    return decode(bytes, error);
}

std::optional<Bytes> encodePNG(const Bitmap& bitmap, std::string* error) {
    if (!wellFormed(bitmap)) return fail(error, "PNG: not a whole bitmap");
    PngImage png;
    png.image.width = bitmap.width;
    png.image.height = bitmap.height;
    png.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first pass computes the encoded size without writing, so out can be allocated once.
    if (!png_image_write_get_memory_size(png.image, size, 0, bitmap.rgba.data(), 0, nullptr))
        return fail(error, png.message());
    Bytes out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, bitmap.rgba.data(), 0, nullptr))
        return fail(error, png.message());
    // The bytes actually written may be fewer than the estimate, so the buffer is trimmed to the
    // size that write_to_memory reports.
    out.resize(size);
    return out;
}

std::optional<Bytes> encodeJPEG(const Bitmap& bitmap, int quality, std::string* error) {
    if (!wellFormed(bitmap)) return fail(error, "JPEG: not a whole bitmap");
    TjHandle handle(tjInitCompress());
    if (!handle) return fail(error, "JPEG: no compressor");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(handle.get(), bitmap.rgba.data(), static_cast<int>(bitmap.width), 0,
                                   static_cast<int>(bitmap.height), TJPF_RGBA, &buffer, &size, TJSAMP_420,
                                   std::clamp(quality, 1, 100), 0);
    // The library-allocated buffer is taken into ownership right after the call, so it is released
    // on the failure path as well as the success path.
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(buffer, &tjFree);
    if (result != 0) return fail(error, tjMessage(handle.get()));
    // The bytes are copied into Bytes, and tjFree then releases the library's buffer.
    return Bytes(owned.get(), owned.get() + size);
}

}  // namespace kit::image
