/*
 * Hashes the bytes of a string view in one call to OpenSSL's EVP_Digest. md5Hex turns the 16
 * digest bytes into hexadecimal, two characters per byte; sha1 returns the raw bytes.
 */
#include "kit/crypto/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace kit::crypto {
namespace {

Bytes digest(const EVP_MD* type, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), out, &length, type, nullptr))
        throw std::runtime_error("message digest unavailable");
    return Bytes(out, out + length);
}

}  // namespace

std::string md5Hex(std::string_view data) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : digest(EVP_md5(), data)) {
        // High nibble first, so the byte 0x3c gives "3c".
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

Bytes sha1(std::string_view data) { return digest(EVP_sha1(), data); }

}  // namespace kit::crypto
