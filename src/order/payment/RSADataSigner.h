#pragma once
// Signs a text with RSA over its SHA-1 digest (PKCS#1 v1.5) and gives the signature as
// percent-encoded Base64, ready to stand as the `sign` value of an order string.
//
// The key is the Base64 body of an unencrypted PKCS#8 private key (line breaks allowed). It lives
// only in memory: it is never written to storage or to the log, and the copies this signer holds
// are wiped when they are let go.
//
// The key is read and checked once, at the first signString; later calls sign with the key read
// then. Copies of a signer share it.
#include "order/payment/DataSigner.h"

#include <memory>
#include <string>

class RSADataSigner : public DataSigner {
public:
    explicit RSADataSigner(std::string privateKey);
    ~RSADataSigner() override;
    RSADataSigner(const RSADataSigner&) = default;
    RSADataSigner& operator=(const RSADataSigner& other);

    std::string algorithmName() const override { return "RSA"; }
    // The signature of the UTF-8 bytes of `string`: Base64 (no line breaks), then percent-encoded.
    // nullopt when the key cannot be read ("rsa_private read error : private key is NULL" in the
    // log), fails the RSA key check, or the signing fails.
    std::optional<std::string> signString(const std::string& string) const override;

    // The PEM text of a private key body: "-----BEGIN PRIVATE KEY-----", a line break, the body
    // without CR and LF in lines of 79 characters, a line break and "-----END PRIVATE KEY-----"
    // (no line break after it). An empty body gives the two marker lines around an empty line.
    std::string formatPrivateKey(const std::string& privateKey) const;
    // Percent-encoding of the UTF-8 bytes: only letters, digits and "-._~" stay as they are.
    std::string urlEncodedString(const std::string& string) const;

private:
    struct LoadedKey;
    // The key read from privateKey_ (once, by whichever signString comes first).
    const LoadedKey& loadedKey() const;

    std::string privateKey_;
    std::shared_ptr<LoadedKey> loaded_;
};
