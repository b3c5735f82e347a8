#pragma once
// Verifies a Base64 RSA signature (PKCS#1 v1.5 over the SHA-1 digest) of a text with a public key.
//
// The key is the Base64 body of a SubjectPublicKeyInfo public key (line breaks allowed). Each
// verification leaves the key's PEM text in the file "AlixPay-RSAPublicKey" of the Documents folder
// (replaced atomically), but checks the signature with the key held in memory, so verifications
// may overlap and a file changed meanwhile cannot take part.
#include "order/payment/DataVerifier.h"

#include <string>

class RSADataVerifier : public DataVerifier {
public:
    explicit RSADataVerifier(std::string publicKey);

    std::string algorithmName() const override { return "RSA"; }
    // True only when `sign` (Base64, as base64_decode_string reads it) is a valid signature of the
    // UTF-8 bytes of `string`; an unreadable key or undecodable signature gives false.
    bool verifyString(const std::string& string, const std::string& sign) const override;

    // The PEM text of a public key body: "-----BEGIN PUBLIC KEY-----", a line break, the body
    // without CR and LF in lines of 76 characters, a line break and "-----END PUBLIC KEY-----" with
    // a line break after it.
    std::string formatPublicKey(const std::string& publicKey) const;

private:
    std::string publicKey_;
};
