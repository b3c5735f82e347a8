#include "order/payment/RSADataSigner.h"

#include "order/payment/KeyText.h"

#include "kit/crypto/Base64.h"
#include "kit/crypto/Rsa.h"
#include "kit/net/HttpClient.h"

#include <openssl/crypto.h>

#include <mutex>
#include <optional>

struct RSADataSigner::LoadedKey {
    std::once_flag once;
    std::optional<kit::crypto::RsaSigningKey> key;
};

RSADataSigner::RSADataSigner(std::string privateKey)
    : privateKey_(std::move(privateKey)), loaded_(std::make_shared<LoadedKey>()) {}

RSADataSigner::~RSADataSigner() { OPENSSL_cleanse(privateKey_.data(), privateKey_.size()); }

RSADataSigner& RSADataSigner::operator=(const RSADataSigner& other) {
    if (this != &other) {
        OPENSSL_cleanse(privateKey_.data(), privateKey_.size());
        privateKey_ = other.privateKey_;
        loaded_ = other.loaded_;
    }
    return *this;
}

const RSADataSigner::LoadedKey& RSADataSigner::loadedKey() const {
    std::call_once(loaded_->once, [this] {
        std::string pem = formatPrivateKey(privateKey_);
        loaded_->key.emplace(pem);
        OPENSSL_cleanse(pem.data(), pem.size());
    });
    return *loaded_;
}

std::optional<std::string> RSADataSigner::signString(const std::string& string) const {
    kit::Bytes signature;
    const int signedOk =
        loadedKey().key->sign(reinterpret_cast<const unsigned char*>(string.data()), string.size(), signature);
    if (signedOk != 1) return std::nullopt;
    return urlEncodedString(kit::crypto::base64_encode_data(signature));
}

std::string RSADataSigner::formatPrivateKey(const std::string& privateKey) const {
    return payment::pemText(privateKey, "-----BEGIN PRIVATE KEY-----", "-----END PRIVATE KEY-----", 79, false);
}

std::string RSADataSigner::urlEncodedString(const std::string& string) const {
    return kit::net::HttpClient::percentEncode(string);
}
