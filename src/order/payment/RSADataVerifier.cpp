#include "order/payment/RSADataVerifier.h"

#include "order/payment/KeyText.h"

#include "kit/crypto/Base64.h"
#include "kit/crypto/Rsa.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Log.h"

namespace {

constexpr const char* kKeyFileName = "AlixPay-RSAPublicKey";

}  // namespace

RSADataVerifier::RSADataVerifier(std::string publicKey) : publicKey_(std::move(publicKey)) {}

bool RSADataVerifier::verifyString(const std::string& string, const std::string& sign) const {
    const std::string pem = formatPublicKey(publicKey_);
    std::string error;
    if (!kit::writeFileAtomically(kit::AppPaths::documents() / kKeyFileName, kit::Bytes(pem.begin(), pem.end()),
                                  0600, &error))
        kit::log(std::string(kKeyFileName) + " not written: " + error);

    const kit::Bytes signature = kit::crypto::base64_decode_string(sign);
    return kit::crypto::rsa_sha1_verify_with_key(reinterpret_cast<const unsigned char*>(string.data()),
                                                 string.size(), signature.data(), signature.size(), pem) == 1;
}

std::string RSADataVerifier::formatPublicKey(const std::string& publicKey) const {
    return payment::pemText(publicKey, "-----BEGIN PUBLIC KEY-----", "-----END PUBLIC KEY-----", 76, true);
}
