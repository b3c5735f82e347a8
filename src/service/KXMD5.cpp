#include "service/KXMD5.h"

#include "kit/crypto/Digest.h"

#include <string_view>

std::string KXMD5::md5(const std::string& text) {
    const std::string_view bytes = text;
    return kit::crypto::md5Hex(bytes.substr(0, bytes.find('\0')));
}
