#include "kit/crypto/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace kit::crypto {
namespace {

std::string hexDigest(const EVP_MD* type, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &length, type, nullptr))
        throw std::runtime_error("message digest unavailable");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view data) { return hexDigest(EVP_md5(), data); }

}  // namespace kit::crypto
