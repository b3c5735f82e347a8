#pragma once
// Base64 (RFC 4648, standard alphabet "A-Za-z0-9+/", "=" padding) in three flavours: OpenSSL's
// block codec, a strict line-aware decoder (`Base64`) and a lenient codec with optional line breaks
// (`NSDataBase64Additions`).
#include "kit/foundation/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit::crypto {

// The Base64 text of `length` bytes at `data`: a short last group filled up with "=", no line
// breaks.
std::string base64_encode_data(const unsigned char* data, std::size_t length);
std::string base64_encode_data(const Bytes& data);

// Block decoding of a Base64 text. White space before and after the text is ignored; the result is
// one byte shorter for each "=" at its end (at most two). Anything else that is not Base64 (a
// character outside the alphabet, white space inside, an "=" before the end, a length that is not
// a multiple of four) gives empty bytes.
Bytes base64_decode_string(std::string_view text);

class Base64 {
public:
    // Decodes the bytes of `text` in two passes (first the size, then the bytes). Every LF and a CR
    // directly before an LF are skipped; at most two "=" may stand, and only after all data
    // characters. Any other character outside the alphabet (a blank, a lone CR, a byte of 128 or
    // more) gives empty bytes, and so does an empty text. A short last group of two or three data
    // characters, with or without its "=", gives its one or two bytes; a last group of one data
    // character, or more "=" than the last group lacks, gives empty bytes (never fewer bytes).
    static Bytes decodeString(std::string_view text);
};

// A lenient codec, for texts that may carry line breaks or other noise.
struct NSDataBase64Additions {
    // No text gives empty bytes. Otherwise characters of the alphabet are collected and every other
    // character except "=" is skipped; each complete group of four gives three bytes. An "=" ends
    // the decoding: with one or two characters pending one more byte is added, with three pending
    // two bytes (the missing characters count as zero bits). Characters still pending at the end of
    // the text without an "=" are dropped.
    static Bytes initWithBase64EncodedString(std::optional<std::string_view> text);
    // The same as initWithBase64EncodedString.
    static Bytes dataWithBase64EncodedString(std::optional<std::string_view> text);

    // Standard Base64 without line breaks.
    static std::string base64Encoding(const Bytes& data);
    // Standard Base64 written four characters at a time; when `lineLength` is not 0, "\n" follows
    // each group of four that brings the current line to `lineLength` characters or more (so lines
    // hold the smallest multiple of four not below it), the last group included.
    static std::string base64EncodingWithLineLength(const Bytes& data, unsigned int lineLength);
};

}  // namespace kit::crypto
