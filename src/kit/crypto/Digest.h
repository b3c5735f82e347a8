#pragma once
// Message digests (OpenSSL EVP), written as lowercase hexadecimal.
#include <string>
#include <string_view>

namespace kit::crypto {

// The MD5 digest (RFC 1321) of the bytes of `data`: 32 lowercase hexadecimal characters.
std::string md5Hex(std::string_view data);

}  // namespace kit::crypto
