#include "order/payment/RSADataSigner.h"

#include "order/payment/KeyText.h"

#include "kit/crypto/Base64.h"
#include "kit/crypto/Rsa.h"
#include "kit/net/HttpClient.h"

#include <openssl/crypto.h>

RSADataSigner::RSADataSigner(std::string privateKey) : privateKey_(std::move(privateKey)) {}

RSADataSigner::~RSADataSigner() { OPENSSL_cleanse(privateKey_.data(), privateKey_.size()); }

RSADataSigner& RSADataSigner::operator=(const RSADataSigner& other) {
    if (this != &other) {
        OPENSSL_cleanse(privateKey_.data(), privateKey_.size());
        privateKey_ = other.privateKey_;
    }
    return *this;
}

std::optional<std::string> RSADataSigner::signString(const std::string& string) const {
    std::string pem = formatPrivateKey(privateKey_);
    kit::Bytes signature;
    const int signedOk = kit::crypto::rsa_sha1_sign_with_key(reinterpret_cast<const unsigned char*>(string.data()),
                                                             string.size(), signature, pem);
    OPENSSL_cleanse(pem.data(), pem.size());
    if (signedOk != 1) return std::nullopt;
    return urlEncodedString(kit::crypto::base64_encode_data(signature));
}

std::string RSADataSigner::formatPrivateKey(const std::string& privateKey) const {
    return payment::pemText(privateKey, "-----BEGIN PRIVATE KEY-----", "-----END PRIVATE KEY-----", 79, false);
}

std::string RSADataSigner::urlEncodedString(const std::string& string) const {
    return kit::net::HttpClient::percentEncode(string);
}
