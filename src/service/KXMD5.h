#pragma once
// MD5 digest of a text, as the service's request signatures use it.
#include <string>

class KXMD5 {
public:
    // 32 lowercase hexadecimal characters: the digest of the text's UTF-8 bytes up to the first
    // zero byte, if any.
    static std::string md5(const std::string& text);
};
