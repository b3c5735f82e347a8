#pragma once
// Message digests (OpenSSL EVP).
#include "kit/foundation/Bytes.h"

#include <string>
#include <string_view>

namespace kit::crypto {

// The MD5 digest (RFC 1321) of the bytes of `data`: 32 lowercase hexadecimal characters.
std::string md5Hex(std::string_view data);

// The SHA-1 digest (FIPS 180-4) of the bytes of `data`: 20 bytes.
Bytes sha1(std::string_view data);

}  // namespace kit::crypto
